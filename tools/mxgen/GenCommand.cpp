/*
 * Keeps the subcommand list as a function-local static, built on first use, so registrars running
 * during static initialization in other files find it ready.
 */
#include "mxgen/GenCommand.h"

namespace mxgen {

std::vector<GenCommand>& GenCommands()
{
    static std::vector<GenCommand> commands;
    return commands;
}

}  // namespace mxgen
