// A page's request to the shell and the command arguments it carries, read
// as the dispatcher reads them: the request's members, then every kind of
// argument under the names the commands use.
#include "bridge/bridge_text.h"
#include "desktop/command_args.h"
#include "fuzz_support.h"

using namespace velmora;

namespace {

void read_every_kind(const CommandArgs& args) {
  static constexpr std::string_view kKeys[] = {"id",    "ids", "query", "filters", "settings", "bytes",   "offset",
                                               "limit", "dir", "paths", "name",    "value",    "enabled", "x"};
  for (std::string_view key : kKeys) {
    (void)args.integer(key);
    (void)args.i32(key);
    (void)args.u32(key);
    (void)args.u64(key);
    (void)args.boolean(key);
    (void)args.text(key);
    (void)args.texts(key);
    (void)args.integers(key);
    (void)args.bytes(key);
    (void)args.filters(key);
    (void)args.settings(key);
    (void)args.integer_or(key, 5);
    (void)args.opt_text(key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzzing::text_of(data, size);
  // The request as a page sends it.
  if (auto request = bridge::parse_bridge_request(text)) {
    read_every_kind(CommandArgs(request->cmd, CommandPayload::json(request->args)));
  }
  // The same bytes as a command's arguments on their own, as text and as
  // the raw body a page may send for a picture.
  read_every_kind(CommandArgs("fuzzed", CommandPayload::json(std::string(text))));
  read_every_kind(CommandArgs("fuzzed", CommandPayload::raw(std::string(text))));
  return 0;
}
