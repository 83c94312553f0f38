/*
 * Keeps the commands in a map keyed by name. A found command is run in one of two ways: its body
 * is called and the result goes to the answer function, or that function is handed to a late body.
 * The blocking invoke_handler is built on the asynchronous one by waiting on a shared slot.
 */
#include "desktop/dispatcher.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include "desktop/commands/registry.h"

namespace velmora {

void CommandTable::add(std::string name, bool needs_state, CommandFn body) {
  // A second add under the same name replaces the first; each spec holds only one of body and
  // late.
  commands_[std::move(name)] = CommandSpec{needs_state, std::move(body), {}};
}

void CommandTable::add_late(std::string name, bool needs_state, LateCommandFn body) {
  commands_[std::move(name)] = CommandSpec{needs_state, {}, std::move(body)};
}

const CommandSpec* CommandTable::find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::string command_not_found(std::string_view name) { return "Command " + std::string(name) + " not found"; }

bool invoke_handler_async(const CommandTable& table, const ShellServices& app, const ManagedState& managed,
                          std::string_view name, const CommandPayload& payload, AnswerFn done,
                          std::string_view window) {
  const CommandSpec* spec = table.find(name);
  if (!spec) return false;
  AppState* state = managed.get();
  // This check runs before any argument is read, so a command asked during start-up fails without
  // running.
  if (spec->needs_state && !state) {
    done(fail("state `state` is not available yet for command `" + std::string(name) +
              "`: the application is still starting"));
    return true;
  }
  const CommandArgs args{std::string(name), payload};
  CommandContext context{app, state, window};
  if (spec->late) {
    spec->late(context, args, std::move(done));
    return true;
  }
  done(spec->body(context, args));
  return true;
}

std::optional<Result<Json>> invoke_handler(const CommandTable& table, const ShellServices& app,
                                           const ManagedState& managed, std::string_view name,
                                           const CommandPayload& payload, std::string_view window) {
  struct Slot {
    std::mutex mu;
    std::condition_variable cv;
    std::optional<Result<Json>> answer;
  };
  // The slot is shared with the callback, so the copy held by a late command's thread keeps it
  // alive for as long as that thread holds it.
  auto slot = std::make_shared<Slot>();
  const bool known = invoke_handler_async(
      table, app, managed, name, payload,
      [slot](Result<Json> answer) {
        std::lock_guard lock(slot->mu);
        slot->answer = std::move(answer);
        slot->cv.notify_all();
      },
      window);
  // An unknown name never calls the callback, so returning here avoids waiting forever.
  if (!known) return std::nullopt;
  std::unique_lock lock(slot->mu);
  // The predicate covers spurious wakeups and also an answer stored before the wait begins, as
  // with any body that answers synchronously.
  slot->cv.wait(lock, [&] { return slot->answer.has_value(); });
  return std::move(slot->answer);
}

const CommandTable& command_table() {
  // Initialised once, on first use; every later call returns the same table.
  static const CommandTable table = [] {
    CommandTable t;
    register_all_commands(t);
    return t;
  }();
  return table;
}

Json rows_json(const std::vector<CaptureRow>& rows) {
  Json arr = Json::array();
  for (const auto& row : rows) arr.push_back(capture_row_json(row));
  return arr;
}

Json strings_json(const std::vector<std::string>& values) {
  Json arr = Json::array();
  for (const auto& v : values) arr.push_back(v);
  return arr;
}

}  // namespace velmora
