/*
 * Runs Updater calls on detached threads and keeps each offered Update under a numeric resource
 * id. check stores the update and answers with its rid and fields. download_and_install looks the
 * update up by rid and removes it after a successful install, and close drops it. All state lives
 * in a Shared held by shared_ptr, so running threads keep it alive after the service is destroyed.
 * The map and the id counter are guarded by its mutex.
 */
#include "platform/updater_service.h"

#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace velmora {

struct UpdateService::Shared {
  std::shared_ptr<Updater> updater;
  std::mutex mutex;
  std::map<std::uint32_t, Update> updates;  // guarded by mutex
  std::uint32_t next_rid = 1;               // guarded by mutex
};

namespace {

// Runs `work` on a detached thread that shares ownership of the service's
// state, so it may outlive the service object. A thread that cannot start
// is answered at once.
template <class Work>
void run_detached(const UpdateService::Done& done, Work work) {
  try {
    std::thread(std::move(work)).detach();
  } catch (const std::system_error& e) {
    // When no thread can start, done runs on the calling thread before the call returns.
    done(fail(std::string("cannot start the update thread: ") + e.what()));
  }
}

}  // namespace

UpdateService::UpdateService(std::shared_ptr<Updater> updater) : shared_(std::make_shared<Shared>()) {
  shared_->updater = std::move(updater);
}

UpdateService::~UpdateService() = default;

void UpdateService::check(Done done) {
  run_detached(done, [shared = shared_, done] {
    auto found = shared->updater->check();
    if (!found) return done(std::unexpected(found.error()));
    // With no newer version the answer is null and nothing is stored.
    if (!*found) return done(Json(nullptr));
    Json answer = Json::object();
    {
      std::lock_guard lock(shared->mutex);
      // Ids start at 1 and grow by one per offered update, so an update found twice gets two ids.
      const std::uint32_t rid = shared->next_rid++;
      answer["rid"] = rid;
      shared->updates.emplace(rid, **found);
    }
    const Json fields = update_to_json(**found);
    // The update's fields are merged beside "rid", giving {"rid", "version", "currentVersion",
    // "date", "body"}.
    for (const auto& [key, value] : fields.items()) answer[key] = value;
    done(std::move(answer));
  });
}

void UpdateService::download_and_install(std::uint32_t rid, OnMessage on_message, Done done) {
  run_detached(done, [shared = shared_, rid, on_message = std::move(on_message), done] {
    Update update;
    {
      std::lock_guard lock(shared->mutex);
      const auto it = shared->updates.find(rid);
      if (it == shared->updates.end()) return done(fail("unknown update resource id " + std::to_string(rid)));
      // The update is copied so the lock is not held during the network install.
      update = it->second;
    }
    auto installed = shared->updater->download_and_install(update, [&](const DownloadEvent& event) {
      if (on_message) on_message(download_event_to_json(event));
    });
    if (!installed) return done(std::unexpected(installed.error()));
    {
      std::lock_guard lock(shared->mutex);
      // A failed install keeps the entry, so the same rid can be tried again.
      shared->updates.erase(rid);
    }
    done(Json(nullptr));
  });
}

bool UpdateService::close(std::uint32_t rid) {
  std::lock_guard lock(shared_->mutex);
  return shared_->updates.erase(rid) > 0;
}

void UpdateService::invoke(std::string_view command, const Json& args, const OpenChannel& open_channel, Done done) {
  if (command == "check") return check(std::move(done));
  if (command != "download_and_install")
    return done(fail("the update command " + std::string(command) + " is not supported"));
  if (!args.is_object()) return done(fail("invalid arguments for download_and_install: not an object"));
  const auto rid = args.find("rid");
  // The id must be an unsigned JSON number no larger than UINT32_MAX. Both -1 and 4294967296 are
  // refused.
  if (rid == args.end() || !rid->is_number_unsigned() || rid->get<std::uint64_t>() > UINT32_MAX)
    return done(fail("invalid arguments for download_and_install: `rid` is not a resource id"));
  OnMessage on_message;
  const auto channel = args.find("onEvent");
  // A missing or null onEvent means no progress messages.
  if (channel != args.end() && !channel->is_null()) {
    const auto id = channel->is_object() ? channel->find("__channel__") : channel->end();
    if (!channel->is_object() || id == channel->end() || !id->is_number_unsigned())
      return done(fail("invalid arguments for download_and_install: `onEvent` is not a channel"));
    // Without open_channel, a valid channel is accepted but its events are dropped.
    if (open_channel) on_message = open_channel(id->get<std::uint64_t>());
  }
  download_and_install(static_cast<std::uint32_t>(rid->get<std::uint64_t>()), std::move(on_message), std::move(done));
}

}  // namespace velmora
