/*
 * Tests UpdateService, the layer between the page's commands and an Updater, here a
 * ScriptedUpdater that answers from fields the test sets. check hands out a new resource id
 * ("rid") for each update found and answers away from the caller's thread. download_and_install
 * and invoke look the rid up, forward download events to the channel the page named, and answer
 * through a Done callback. Answer turns each callback into a future with a 30-second limit, and
 * Sent records what reached each channel.
 */
#include "platform/updater_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora {
namespace {

// An updater that answers from a script and records what it was given.
class ScriptedUpdater final : public Updater {
 public:
  std::mutex mutex;
  std::optional<Update> offer;
  std::string check_error;
  std::string install_error;
  std::vector<std::string> installed_versions;
  std::thread::id check_thread;
  // Shared, so every held install waits on the same release.
  std::shared_future<void> hold_install;  // when set, installs wait for it

  // Records which thread ran the check, so a test can show it was not the caller's. A set
  // check_error wins over `offer`.
  Result<std::optional<Update>> check() override {
    std::lock_guard lock(mutex);
    check_thread = std::this_thread::get_id();
    if (!check_error.empty()) return fail(check_error);
    return offer;
  }

  Status download_and_install(const Update& update,
                              const std::function<void(const DownloadEvent&)>& on_event) override {
    // The future is copied under the lock but waited on outside it, so the test can still reach
    // the other fields while an install is held.
    std::shared_future<void> hold;
    {
      std::lock_guard lock(mutex);
      hold = hold_install;
    }
    if (hold.valid()) hold.wait();
    // Always sends the same three events before deciding the result: a start with content length
    // 10, one progress piece of 10 bytes, and the end.
    on_event({DownloadEvent::Kind::Started, 10, 0});
    on_event({DownloadEvent::Kind::Progress, std::nullopt, 10});
    on_event({DownloadEvent::Kind::Finished, std::nullopt, 0});
    std::lock_guard lock(mutex);
    if (!install_error.empty()) return fail(install_error);
    installed_versions.push_back(update.version);
    return ok();
  }
};

Update update(const std::string& version) {
  Update u;
  u.version = version;
  u.current_version = "0.3.0";
  u.body = "notes";
  u.url = "https://e.invalid/velmora";
  u.signature = "c2ln";
  return u;
}

// Collects the answer of one call.
struct Answer {
  // `promise` must be declared before `future`, whose initializer calls get_future on it.
  std::promise<Result<Json>> promise;
  std::future<Result<Json>> future = promise.get_future();
  UpdateService::Done done() {
    return [this](Result<Json> r) { promise.set_value(std::move(r)); };
  }
  Result<Json> get() {
    // A call that never answers fails after 30 seconds instead of hanging the test.
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return fail("no answer");
    return future.get();
  }
};

struct Sent {
  std::mutex mutex;
  std::vector<std::pair<std::uint64_t, std::string>> messages;
  int opened = 0;
  // The opener counts each channel it opens. Its sink stores every message with its channel id as
  // compact JSON, under the mutex, because messages arrive from another thread.
  UpdateService::OpenChannel open() {
    return [this](std::uint64_t channel) -> UpdateService::OnMessage {
      ++opened;
      return [this, channel](const Json& m) {
        std::lock_guard lock(mutex);
        messages.emplace_back(channel, dump_compact(m));
      };
    };
  }
};

TEST(UpdateService, CheckAnswersNullOrTheUpdateWithARidOffTheCallersThread) {
  auto updater = std::make_shared<ScriptedUpdater>();
  UpdateService service(updater);

  Answer none;
  service.check(none.done());
  auto r = none.get();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(r->is_null());
  // The check must have run on a thread other than the test's.
  EXPECT_NE(updater->check_thread, std::this_thread::get_id());

  // Rids count up per check: the first offered update gets 1 and the next 2. The rid comes first
  // in the answer, before the update's fields.
  updater->offer = update("0.4.0");
  Answer first, second;
  service.check(first.done());
  auto a = first.get();
  service.check(second.done());
  auto b = second.get();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(dump_compact(*a), R"({"rid":1,"version":"0.4.0","currentVersion":"0.3.0","date":null,"body":"notes"})");
  EXPECT_EQ((*b)["rid"], 2) << "each check keeps its own update";

  // The updater's error must reach the caller unchanged.
  updater->check_error = "could not fetch the update manifest: timeout";
  Answer failed;
  service.check(failed.done());
  auto f = failed.get();
  ASSERT_FALSE(f);
  EXPECT_EQ(f.error().message, "could not fetch the update manifest: timeout");
}

TEST(UpdateService, InstallSendsProgressOnThePagesChannelAndUsesUpTheRid) {
  auto updater = std::make_shared<ScriptedUpdater>();
  updater->offer = update("0.4.0");
  UpdateService service(updater);
  Answer checked;
  service.check(checked.done());
  const auto rid = (*checked.get())["rid"].get<std::uint64_t>();

  Sent sent;
  Answer installed;
  // As the page sends it: a channel object and the rid.
  const Json args = Json::parse(R"({"onEvent":{"__channel__":77},"rid":)" + std::to_string(rid) + "}");
  // The service opens channel 77 once, sends all three events there in order, and answers null.
  service.invoke("download_and_install", args, sent.open(), installed.done());
  auto r = installed.get();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_TRUE(r->is_null());
  EXPECT_EQ(updater->installed_versions, std::vector<std::string>{"0.4.0"});
  const std::vector<std::pair<std::uint64_t, std::string>> expected = {
      {77, R"({"event":"Started","data":{"contentLength":10}})"},
      {77, R"({"event":"Progress","data":{"chunkLength":10}})"},
      {77, R"({"event":"Finished"})"},
  };
  EXPECT_EQ(sent.messages, expected);
  EXPECT_EQ(sent.opened, 1) << "one channel per call";

  // A successful install uses up its rid, so the same rid is then unknown.
  Answer again;
  service.invoke("download_and_install", Json{{"rid", rid}}, sent.open(), again.done());
  auto a = again.get();
  ASSERT_FALSE(a);
  EXPECT_EQ(a.error().message, "unknown update resource id " + std::to_string(rid));
}

TEST(UpdateService, AFailedInstallKeepsTheRidForAnotherTry) {
  auto updater = std::make_shared<ScriptedUpdater>();
  updater->offer = update("0.4.0");
  updater->install_error = "the update was not installed: the signature does not match the package";
  UpdateService service(updater);
  Answer checked;
  service.check(checked.done());
  const auto rid = static_cast<std::uint32_t>((*checked.get())["rid"].get<std::uint64_t>());

  Answer failed;
  // Called directly with a rid and no channel. The updater's error passes through, and the rid
  // stays usable for the retry.
  service.download_and_install(rid, nullptr, failed.done());
  auto f = failed.get();
  ASSERT_FALSE(f);
  EXPECT_EQ(f.error().message, updater->install_error);

  updater->install_error.clear();
  Answer retried;
  service.download_and_install(rid, nullptr, retried.done());
  EXPECT_TRUE(retried.get());

  // close() forgets a kept update.
  Answer next;
  // A new check gives a new rid. close removes it and answers true once, then false.
  service.check(next.done());
  const auto other = static_cast<std::uint32_t>((*next.get())["rid"].get<std::uint64_t>());
  EXPECT_TRUE(service.close(other));
  EXPECT_FALSE(service.close(other));
  Answer closed;
  service.download_and_install(other, nullptr, closed.done());
  EXPECT_FALSE(closed.get());
}

TEST(UpdateService, BadPageArgumentsAreAnsweredAtOnce) {
  auto updater = std::make_shared<ScriptedUpdater>();
  UpdateService service(updater);
  // Each case is malformed in one way: rid missing, rid not a whole non-negative number, onEvent
  // not an object with a channel id, or arguments that are not an object.
  const std::pair<const char*, Json> cases[] = {
      {"no rid", Json::object()},
      {"rid a text", Json{{"rid", "1"}}},
      {"rid negative", Json{{"rid", -1}}},
      {"rid a fraction", Json{{"rid", 1.5}}},
      {"onEvent not a channel", Json{{"rid", 1}, {"onEvent", 5}}},
      {"onEvent without id", Json{{"rid", 1}, {"onEvent", Json::object()}}},
      {"arguments not an object", Json::array()},
  };
  for (const auto& [name, args] : cases) {
    std::optional<Result<Json>> answer;
    // The callback writes a local optional without a lock, and it must have been called by the
    // time invoke returns.
    service.invoke("download_and_install", args, nullptr, [&](Result<Json> r) { answer = std::move(r); });
    ASSERT_TRUE(answer) << name << ": not answered on the calling thread";
    ASSERT_FALSE(*answer) << name;
    EXPECT_NE(answer->error().message.find("invalid arguments for download_and_install"), std::string::npos)
        << answer->error().message;
  }
  std::optional<Result<Json>> answer;
  // An unknown command is refused, with its name in the message.
  service.invoke("install", Json::object(), nullptr, [&](Result<Json> r) { answer = std::move(r); });
  ASSERT_TRUE(answer && !*answer);
  EXPECT_EQ(answer->error().message, "the update command install is not supported");
}

TEST(UpdateService, ACallStillAnswersAfterTheServiceIsGone) {
  auto updater = std::make_shared<ScriptedUpdater>();
  updater->offer = update("0.4.0");
  std::promise<void> release;
  Answer installed;
  {
    UpdateService service(updater);
    Answer checked;
    service.check(checked.done());
    const auto rid = static_cast<std::uint32_t>((*checked.get())["rid"].get<std::uint64_t>());
    updater->hold_install = release.get_future().share();
    service.download_and_install(rid, nullptr, installed.done());
  }
  release.set_value();
  auto r = installed.get();
  ASSERT_TRUE(r) << r.error().message;
  EXPECT_EQ(updater->installed_versions, std::vector<std::string>{"0.4.0"});
}

}  // namespace
}  // namespace velmora
