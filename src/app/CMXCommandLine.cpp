/*
 * Splits the argument list into a project path and an act mode, and flags any third parameter.
 * CheckCommandLine then returns the first failing check as a resource text number.
 */
#include "app/CMXCommandLine.h"

#include <sys/stat.h>

namespace lumo {

void CMXCommandLine::Parse(const std::vector<std::string>& parameters)
{
    for (const std::string& parameter : parameters) {
        // Only '-' marks a switch here: '/' starts every absolute path on this system.
        bool isSwitch = !parameter.empty() && parameter[0] == '-';
        ParseParam(isSwitch ? parameter.substr(1) : parameter, isSwitch);
    }
}

void CMXCommandLine::ParseParam(const std::string& parameter, bool /*isSwitch*/)
{
    // In any other parse mode, every parameter is ignored.
    if (m_parseMode != kModeProjectAndActMode)
        return;
    if (m_projectPath.empty())
        m_projectPath = parameter;
    else if (m_actModeText.empty())
        m_actModeText = parameter;
    else
        m_tooManyParameters = true;
}

int CheckCommandLine(const CMXCommandLine& commandLine)
{
    // The checks run in this order. For example, with no parameters the path is empty, so stat is
    // skipped, and the empty act mode yields 29019.
    if (commandLine.TooManyParameters())
        return 29018;
    struct stat st;
    // Any stat failure counts, whether the file is missing or inaccessible.
    if (!commandLine.ProjectPath().empty() && ::stat(commandLine.ProjectPath().c_str(), &st) != 0)
        return 29020;
    if (commandLine.ActModeText().empty())
        return 29019;
    return 0;
}

}  // namespace lumo
