// Each group of page commands registers its entries in the one table.
#pragma once

#include "desktop/dispatcher.h"

namespace velmora {

class CommandTable;

// Defined in commands/registry.cpp; calls every group's registration.
void register_all_commands(CommandTable& table);

}  // namespace velmora
