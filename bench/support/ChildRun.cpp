/*
 * Starts a program with posix_spawnp and reports its wall time, CPU time, peak memory and first
 * output line. RunChild passes the extra variables ahead of the inherited environment, sends
 * standard output to a file and waits with wait4, whose usage figures cover that child alone.
 * Field then picks one value out of the captured line.
 */
#include "support/ChildRun.h"

#include "support/ScaleBench.h"

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace lumo::bench {

ChildFigure RunChild(const std::vector<std::string>& args, const std::string& output,
                     const std::vector<std::string>& environment)
{
    ChildFigure figure;
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables(environment);
    for (char** e = environ; *e != nullptr; ++e)
        variables.emplace_back(*e);
    std::vector<char*> envp;
    // argv and envp point into args and variables, which must outlive the spawn call.
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn returns a figure with ok false and zero times.
    if (error != 0)
        return figure;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    figure.seconds = Seconds(start);
    figure.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    figure.maxrssKb = usage.ru_maxrss;
    figure.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (output != "/dev/null") {
        std::ifstream in(output);
        std::getline(in, figure.line);
    }
    return figure;
}

std::string Field(const std::string& line, const std::string& name)
{
    const size_t at = line.find(name + "=");
    if (at == std::string::npos)
        return {};
    const size_t from = at + name.size() + 1;
    // When no space follows the value, find gives npos and substr stops at the line's end:
    // "seconds=1.2 cpu=0.9" with "cpu" yields "0.9".
    return line.substr(from, line.find(' ', from) - from);
}

}  // namespace lumo::bench
