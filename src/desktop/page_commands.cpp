/*
 * Adapts page requests to the back end: answers about which URLs are own pages are cached per URL
 * under a mutex, navigation checks and serving go to the serving functions with the pages' origin
 * and assets, and commands go to the dispatcher with the attached services.
 */
#include "desktop/page_commands.h"

#include "serving/page_admission.h"

namespace velmora {

namespace {

// More URLs than the pages have: something is making up addresses, so the
// kept answers are dropped rather than grown.
constexpr size_t kKeptUrls = 64;

}  // namespace

bool PageCommands::is_own_page(std::string_view url) const {
  std::lock_guard lock(known_mu_);
  // std::less<> lets find take the string_view without building a string.
  auto it = known_.find(url);
  if (it == known_.end()) {
    // Once the cache holds more than 64 entries it is emptied rather than trimmed by one, which
    // bounds its size.
    if (known_.size() > kKeptUrls) known_.clear();
    it = known_.emplace(std::string(url), own_page_of_url(parts_.assets, parts_.origin, url).has_value()).first;
  }
  return it->second;
}

bool PageCommands::may_navigate(std::string_view own_page, std::string_view url) const {
  return navigation_allowed(parts_.assets, parts_.origin, own_page, url);
}

ServedResponse PageCommands::serve(std::string_view path) const {
  return serve_request(parts_.assets, parts_.scope, path);
}

void PageCommands::run(const bridge::PageRef& page, std::string_view name, const std::string& args,
                       std::function<void(bridge::CommandReply)> answer) const {
  const bool known = invoke_handler_async(
      parts_.table, *services_, parts_.managed, name, CommandPayload::json(args),
      [answer](Result<Json> outcome) { answer(bridge::CommandReply::of(outcome)); }, page.window_label);
  // A false result means the table has no command of that name, so the reply is sent here.
  if (!known) answer(bridge::CommandReply::error(command_not_found(name)));
}

}  // namespace velmora
