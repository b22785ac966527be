#pragma once
// Running a program of a benchmark as a child process: its wall time, CPU
// time and peak memory, and the "name=value" fields of its first line.

#include <string>
#include <vector>

namespace lumo::bench {

struct ChildFigure {
    bool ok = false;      // exited with status 0
    double seconds = 0;   // wall time
    double cpu = 0;       // user + system time
    long maxrssKb = 0;    // the child's peak resident memory
    std::string line;     // first line of its standard output (when captured)
};

// Runs args[0] (looked up on PATH) with standard output to the file (or
// /dev/null), with the extra "NAME=value" variables in its environment. The
// child is started without copying this process (posix_spawn), so its peak
// memory is its own.
ChildFigure RunChild(const std::vector<std::string>& args, const std::string& output,
                     const std::vector<std::string>& environment = {});

// The value of "name=value" in a line of such fields; empty when absent.
std::string Field(const std::string& line, const std::string& name);

}  // namespace lumo::bench
