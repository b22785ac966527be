#pragma once
// Subcommands of the mxgen tool register themselves here, one file each.

#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace mxgen {

struct GenCommand {
    std::string name;
    std::string description;
    // Adds the subcommand's options; returns the function that runs it.
    std::function<std::function<int()>(CLI::App&)> setup;
};

std::vector<GenCommand>& GenCommands();

struct GenCommandRegistrar {
    explicit GenCommandRegistrar(GenCommand command) { GenCommands().push_back(std::move(command)); }
};

}  // namespace mxgen
