#pragma once
// Running the built command-line tools from tests: the tool's path beside the
// test executable, a shell command's exit status and standard output, and
// the helpers around them.

#include <string>
#include <vector>

namespace lumo::test {

struct ToolOutput {
    int status = -1;  // exit status; -1 when the command did not run or ended by a signal
    std::string text; // standard output
};

// A tool built into the same folder as the running test executable.
std::string BuiltTool(const std::string& name);

// Runs the command through the shell and collects its standard output.
ToolOutput RunCommand(const std::string& command);

// The text as one shell word (in single quotes).
std::string ShellQuoted(const std::string& text);
// The lines of a tool's output, without their line breaks.
std::vector<std::string> Lines(const std::string& text);

}  // namespace lumo::test
