#include "support/ToolRun.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace lumo::test {

std::string BuiltTool(const std::string& name)
{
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
    output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

}  // namespace lumo::test
