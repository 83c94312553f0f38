// The self-update as the pages reach it ("plugin:updater|check" and
// "plugin:updater|download_and_install"): each call runs on a thread of its
// own, so the network never blocks the caller (the UI thread), and answers
// through a callback. Updates that a check offered are kept under resource
// ids (rids) until an install or close() uses them up.
//
// Thread contract: safe for concurrent use from any thread. Callbacks run on
// the worker thread, never on the caller's; a shell posts them to its main
// loop. The service may be destroyed while calls run: they finish on their
// own and still answer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "library/json.h"
#include "library/result.h"
#include "platform/updater.h"

namespace velmora {

class UpdateService {
 public:
  // The answer of one call: the JSON value for the page, or an error text.
  using Done = std::function<void(Result<Json>)>;
  // One progress message for the page's channel.
  using OnMessage = std::function<void(const Json& message)>;
  // Opens the page's channel `channel` (its callback id) for one call: the
  // sender it returns gets that call's messages in order.
  using OpenChannel = std::function<OnMessage(std::uint64_t channel)>;

  explicit UpdateService(std::shared_ptr<Updater> updater);
  UpdateService(const UpdateService&) = delete;
  UpdateService& operator=(const UpdateService&) = delete;
  ~UpdateService();

  // Runs Updater::check. Answers null when no newer version is offered, or
  // {"rid": n, "version", "currentVersion", "date", "body"} with the rid
  // that download_and_install takes, or the check's error.
  void check(Done done);

  // Runs Updater::download_and_install for the update kept under `rid`,
  // sending each progress event as its channel message (see
  // download_event_to_json). Answers null once the new program is in place,
  // or an error ("unknown update resource id" for a rid that check never
  // gave or that was closed). A failed install keeps the rid, so the page
  // may try again; a successful one releases it.
  void download_and_install(std::uint32_t rid, OnMessage on_message, Done done);

  // Forgets the update kept under `rid`. Returns false when there is none.
  bool close(std::uint32_t rid);

  // The page command form: `command` is the part after "plugin:updater|";
  // "check" takes {}, "download_and_install" takes {"rid": n, "onEvent":
  // {"__channel__": id}} and sends progress to open_channel(id), opened once
  // before the call starts. Other commands, and bad arguments, answer an
  // error at once (on the calling thread).
  void invoke(std::string_view command, const Json& args, const OpenChannel& open_channel, Done done);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace velmora
