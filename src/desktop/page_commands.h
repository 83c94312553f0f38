// The page commands' adapter: the one place where the page request road
// meets the back end. A page's request goes page -> transport (the GTK
// shell's views, or the page test host's HTTP) -> bridge (admission, grant,
// order, envelope) -> this adapter -> dispatcher -> the command, and its
// answer comes back the same way. The transports hand the bridge and their
// own hooks these member functions; they hold no page behaviour of their own.
//
// What the adapter decides:
//  - which document is one of the program's own pages (own_page_of_url
//    under the pages' origin), kept per URL;
//  - where a view may navigate (navigation_allowed under that origin);
//  - what a path of the pages' origin serves (serve_request);
//  - a program command: the dispatcher runs it, and its outcome becomes the
//    bridge's reply as it is (CommandReply::of): the value as compact JSON,
//    an error as its plain text, which the envelope alone writes as JSON.
//    A name that is none of the table's answers "Command NAME not found".
//
// Thread contract: every member function is safe from any thread once the
// services are attached. run() runs on the bridge's executor, as every
// command does, and answers exactly once, before it returns or later from
// the thread of a command that answers late.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "bridge/bridge_core.h"
#include "desktop/dispatcher.h"
#include "platform/asset_scope.h"
#include "platform/shell.h"
#include "serving/asset_provider.h"
#include "serving/page_serving.h"

namespace velmora {

// What the adapter reads. Every reference outlives the adapter.
struct PageCommandsParts {
  const AssetProvider& assets;
  // The pages' own origin: "scheme://host[:port]", no path.
  std::string origin;
  const AssetScope& scope;
  const CommandTable& table;
  const ManagedState& managed;
};

class PageCommands {
 public:
  explicit PageCommands(PageCommandsParts parts) : parts_(std::move(parts)) {}
  PageCommands(const PageCommands&) = delete;
  PageCommands& operator=(const PageCommands&) = delete;

  // The services the commands run with. They are attached apart from the
  // other parts because the commands' broadcaster is the bridge, which
  // takes its commands from this adapter.
  // REQUIRES: called once, before the first request reaches run(); the
  // services outlive the adapter.
  void attach(const ShellServices& services) { services_ = &services; }

  // Whether `url`, a view's document, is one of the program's own pages.
  // The answer per URL is kept (the pages are few; a bounded map, emptied
  // when it holds more than 64).
  bool is_own_page(std::string_view url) const;

  // Whether a view that shows `own_page` may navigate to `url`.
  bool may_navigate(std::string_view own_page, std::string_view url) const;

  // The response to a request for `path` on the pages' origin.
  ServedResponse serve(std::string_view path) const;

  // One program command from `page` (BridgeOptions::program).
  // REQUIRES: attach() was called.
  void run(const bridge::PageRef& page, std::string_view name, const std::string& args,
           std::function<void(bridge::CommandReply)> answer) const;

 private:
  PageCommandsParts parts_;
  const ShellServices* services_ = nullptr;
  mutable std::mutex known_mu_;
  mutable std::map<std::string, bool, std::less<>> known_;
};

}  // namespace velmora
