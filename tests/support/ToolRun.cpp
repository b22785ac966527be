/*
 * Lets tests run shell commands through popen and get back the exit status and standard output,
 * and provides the path of a tool beside the test executable, shell quoting and splitting into
 * lines.
 */
#include "support/ToolRun.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>

namespace lumo::test {

std::string BuiltTool(const std::string& name)
{
    // canonical resolves the /proc/self/exe link to the executable's real path, and its folder
    // holds the built tools.
    return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string();
}

ToolOutput RunCommand(const std::string& command)
{
    ToolOutput output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    std::array<char, 65536> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.text.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // A command that did not exit normally, such as one killed by a signal, gives -1.
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace lumo::test
