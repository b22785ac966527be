#pragma once
// Report projects for the step attacher and comparison list tests, written
// with the mxgen project builder and read back as a report's own project.
//
// A source is given by its lines: a line "int NAME(...)" starts function NAME
// there, and every later line holding a test-point call is one of its steps.

#include "mxgen/ProjectBuilder.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "project/ProjectPaths.h"

#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumo::test {

struct SourceLines {
    std::string storedPath;
    std::vector<std::string> lines;
};

struct LoadedProject {
    CRAProject startup;
    CRAProject report;
    std::string envFolder;

    CRASourceProp* Source(const std::string& fileName) const
    {
        for (const auto& source : report.FirstTestEnv()->Sources())
            if (LastPathComponent(source->StoredPath()) == fileName)
                return source.get();
        return nullptr;
    }
};

inline void AddSourceLines(mxgen::EnvBuilder& env, const SourceLines& source)
{
    std::string text;
    for (const std::string& line : source.lines)
        text += line + "\r\n";
    mxgen::SourceBuilder& builder = env.AddSource(source.storedPath, text);
    static const std::regex functionHead(R"(^\w+ (\w+)\()");
    mxgen::FunctionBuilder* function = nullptr;
    for (size_t i = 0; i < source.lines.size(); ++i) {
        const auto line = static_cast<int32_t>(i + 1);
        std::smatch match;
        if (std::regex_search(source.lines[i], match, functionHead))
            function = &builder.AddFunction(match[1].str(), line);
        else if (function != nullptr && source.lines[i].find("MxTestPoint") != std::string::npos)
            function->AddStep(0x0010, line - function->Data().firstLine);
    }
}

// Writes a project with one environment "envA" holding the sources into
// folder and reads it as a report's project.
inline std::unique_ptr<LoadedProject> LoadProject(const std::string& folder, const std::vector<SourceLines>& sources)
{
    mxgen::ProjectBuilder builder;
    mxgen::EnvBuilder& env = builder.AddEnvironment("envA");
    for (const SourceLines& source : sources)
        AddSourceLines(env, source);
    const mxgen::ProjectBuilder::Output files = builder.Write(folder);
    auto loaded = std::make_unique<LoadedProject>();
    ReadProjectFile(files.projectFile, loaded->startup);
    loaded->envFolder = files.environmentFolders.at(0);
    const EnvLoadResult result = LoadReportProject(loaded->startup, loaded->envFolder, "envA", loaded->report);
    if (!result.Ok())
        throw std::runtime_error(result.message);
    return loaded;
}

// The steps of a source in function and step order.
inline std::vector<CRAStepSimple*> StepsOf(const CRASourceProp& source)
{
    std::vector<CRAStepSimple*> steps;
    for (const CRAFuncProp* function : source.Functions())
        for (CRAStepSimple* step : function->Steps())
            steps.push_back(step);
    return steps;
}

// "line>line" for each step of the source: its line and its matched step's
// line ("-" when unpaired), blank-separated. Also checks that the link goes
// both ways.
inline std::string MatchedLines(const CRASourceProp& source)
{
    std::string text;
    for (const CRAStepSimple* step : StepsOf(source)) {
        text += text.empty() ? "" : " ";
        text += std::to_string(step->Line()) + ">";
        const CRAStepSimple* matched = step->MatchedStep();
        if (matched == nullptr)
            text += "-";
        else if (matched->MatchedStep() != step)
            text += "one-way";
        else
            text += std::to_string(matched->Line());
    }
    return text;
}

}  // namespace lumo::test
