#pragma once
// The program's command line: exactly two parameters, the project file path
// and the act mode. A leading '-' marks a switch ('/' cannot: it starts
// absolute paths here); the mode used here
// ignores that mark, so a switch counts as a plain parameter without it.

#include <string>
#include <vector>

namespace lumo {

class CMXCommandLine {
public:
    static constexpr int kModeProjectAndActMode = 5;

    void SetParseMode(int mode) { m_parseMode = mode; }
    // Parses argv-style parameters (without the program name).
    void Parse(const std::vector<std::string>& parameters);
    // Receives one parameter (the lead character of a switch already stripped).
    void ParseParam(const std::string& parameter, bool isSwitch);

    const std::string& ProjectPath() const { return m_projectPath; }
    const std::string& ActModeText() const { return m_actModeText; }
    bool TooManyParameters() const { return m_tooManyParameters; }

private:
    int m_parseMode = kModeProjectAndActMode;
    std::string m_projectPath;
    std::string m_actModeText;
    bool m_tooManyParameters = false;
};

// The checks of the parsed command line, in their order: 0 when it is fine,
// else the resource text number of the failure (29018, 29020 or 29019).
int CheckCommandLine(const CMXCommandLine& commandLine);

}  // namespace lumo
