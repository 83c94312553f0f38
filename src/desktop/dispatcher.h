// The command dispatcher: one pure entry point from a page request (command
// name and payload) to exactly one answer, the command's own outcome (a JSON
// result or an error). Nothing here writes the answer for the page: the page
// commands' adapter (page_commands.h) hands it to the bridge, whose envelope
// is the one place an error text is written as JSON. The adapter calls
// invoke_handler_async; the tests and the page test host's control requests
// call invoke_handler.
//
// Thread contract: invoke_handler runs the command on the calling thread (the
// program's one command thread) to completion; commands take AppState's
// locks themselves.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/command_args.h"
#include "intake/app_state.h"
#include "library/json.h"
#include "library/result.h"
#include "platform/shell.h"

namespace velmora {

// What a command body receives besides its JSON arguments. `state` is the
// placed AppState; commands that declare they need it only run once it is.
struct CommandContext {
  const ShellServices& app;
  AppState* state;  // never null inside a command that needs state
  // The label of the window whose page asked ("" when the caller is no
  // window): the window the command's dialogs belong to.
  std::string_view window = {};
};

// A command body: reads its arguments in table order (the first refusal is
// its answer), runs, and returns its result as JSON or one error text.
using CommandFn = std::function<Result<Json>(CommandContext&, const CommandArgs&)>;

// Takes a command's answer. Called exactly once, from any thread.
using AnswerFn = std::function<void(Result<Json>)>;

// The body of a command whose answer needs a walk over the whole library:
// it reads its arguments before it returns (they do not outlive the call),
// starts the thread its work runs on anyway, and that thread answers once
// the walk is done. So the command holds none of the commands queued behind
// it for the length of the walk.
using LateCommandFn = std::function<void(CommandContext&, const CommandArgs&, AnswerFn answer)>;

struct CommandSpec {
  bool needs_state = true;
  CommandFn body;  // empty for a command that answers late
  LateCommandFn late;
};

class CommandTable {
 public:
  void add(std::string name, bool needs_state, CommandFn body);
  void add_late(std::string name, bool needs_state, LateCommandFn body);
  const CommandSpec* find(std::string_view name) const;
  size_t size() const { return commands_.size(); }

 private:
  std::map<std::string, CommandSpec, std::less<>> commands_;
};

// The shell's managed state: AppState, placed once by the set-up.
class ManagedState {
 public:
  void place(AppState* state) { state_.store(state, std::memory_order_release); }
  AppState* get() const { return state_.load(std::memory_order_acquire); }

 private:
  std::atomic<AppState*> state_{nullptr};
};

// Runs the named command and returns its outcome. Answers nothing (nullopt)
// when the name is none of the table's, matched exactly; the shell then
// answers "Command NAME not found". Waits for the answer of a command that
// answers late. `window` is the label of the asking page's window ("" for
// none). A command that needs the state, asked before the set-up placed it,
// fails with "state `state` is not available yet for command `NAME`: the
// application is still starting" and runs nothing.
std::optional<Result<Json>> invoke_handler(const CommandTable& table, const ShellServices& app,
                                           const ManagedState& managed, std::string_view name,
                                           const CommandPayload& payload, std::string_view window = {});

// Runs the named command and hands its answer to `done`: before returning,
// or later from the command's own thread for one that answers late. Returns
// false, without calling `done`, when the name is none of the table's.
bool invoke_handler_async(const CommandTable& table, const ShellServices& app, const ManagedState& managed,
                          std::string_view name, const CommandPayload& payload, AnswerFn done,
                          std::string_view window = {});

// The shell's answer for an unknown command.
std::string command_not_found(std::string_view name);

// The table of every page command.
const CommandTable& command_table();

// Helpers for command bodies: results in their answer forms.
Json rows_json(const std::vector<CaptureRow>& rows);
Json strings_json(const std::vector<std::string>& values);

}  // namespace velmora
