#pragma once
// Running the built command-line tools from tests: the tool's path beside the
// test executable, and a shell command's exit status and standard output.

#include <string>

namespace lumo::test {

struct ToolOutput {
    int status = -1;  // exit status; -1 when the command did not run or ended by a signal
    std::string text; // standard output
};

// A tool built into the same folder as the running test executable.
std::string BuiltTool(const std::string& name);

// Runs the command through the shell and collects its standard output.
ToolOutput RunCommand(const std::string& command);

}  // namespace lumo::test
