#include "desktop/dispatcher.h"

#include "desktop/commands/registry.h"

namespace velmora {

void CommandTable::add(std::string name, bool needs_state, CommandFn body) {
  commands_[std::move(name)] = CommandSpec{needs_state, std::move(body)};
}

const CommandSpec* CommandTable::find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::string command_not_found(std::string_view name) { return "Command " + std::string(name) + " not found"; }

std::optional<CommandAnswer> invoke_handler(const CommandTable& table, const ShellServices& app,
                                            const ManagedState& managed, std::string_view name,
                                            const CommandPayload& payload) {
  const CommandSpec* spec = table.find(name);
  if (!spec) return std::nullopt;
  AppState* state = managed.get();
  if (spec->needs_state && !state) {
    return CommandAnswer{false, dump_compact(Json("state `state` is not available yet for command `" +
                                                  std::string(name) + "`: the application is still starting"))};
  }
  const CommandArgs args{std::string(name), payload};
  CommandContext context{app, state};
  Result<Json> outcome = spec->body(context, args);
  if (!outcome) return CommandAnswer{false, dump_compact(Json(outcome.error().message))};
  return CommandAnswer{true, dump_compact(*outcome)};
}

const CommandTable& command_table() {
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
