// The tool catalogue that velmora-mcp sends for "tools/list": twelve fixed
// definitions, each with the tool's name, a one-sentence description and the
// JSON Schema of its arguments. It describes only; the tools judge their
// arguments themselves (tool_args.h), and the names here are exactly the
// names "tools/call" accepts.
//
// Thread contract: pure functions, safe for concurrent use.
#pragma once

#include <string>
#include <vector>

#include "mcp/wire_json.h"

namespace velmora::mcp {

// One definition: {"name", "description", "inputSchema": {"type": "object",
// "properties", "required"}}; `required` keeps the order given.
WireJson tool_def(const std::string& name, const std::string& description, WireJson properties,
                  const std::vector<std::string>& required);

// {"tools": [the twelve definitions in catalogue order]}, built anew on each
// call; it does not depend on the library.
WireJson tools_list();

}  // namespace velmora::mcp
