#include "mxgen/ScaleWorkspace.h"

#include "mxgen/ProjectBuilder.h"

#include <filesystem>
#include <map>

namespace mxgen {
namespace {

constexpr uint16_t kFunctionEntry = 0x0020;
constexpr uint16_t kFunctionExit = 0x0040;
constexpr uint16_t kBodyStep = 0x0100;
constexpr uint16_t kVariableStep = 0x0200;
constexpr uint16_t kWriteVariableStep = 0x2000;
constexpr int kLinesPerFunction = 12;

// The source text: one function of twelve lines per generated function,
// with a line per step.
std::string SourceText(const std::vector<const ScaleFunction*>& functions)
{
    std::string text;
    for (const ScaleFunction* function : functions) {
        text += "void " + function->name + "(void)\n{\n";
        text += "    /* entry */\n";
        for (int body = 0; body < ScaleFunction::kBodySteps; ++body)
            text += "    work(" + std::to_string(body) + ");\n";
        text += "    value = read_input();\n";
        text += "    /* exit */\n";
        text += "    output = value;\n";
        text += "}\n\n";
    }
    return text;
}

}  // namespace

ScaleWorkspace WriteScaleWorkspace(const std::string& folder, const ScaleOptions& options)
{
    namespace fs = std::filesystem;
    const std::vector<ScaleFunction> functions = ScaleFunctions(options);
    std::map<uint32_t, std::vector<const ScaleFunction*>> bySource;
    for (const ScaleFunction& function : functions)
        bySource[function.sourceNumber].push_back(&function);

    ProjectBuilder builder;
    EnvBuilder& env = builder.AddEnvironment("Scale");
    for (const auto& [sourceNumber, list] : bySource) {
        SourceBuilder& source = env.AddSource("src\\scale_" + std::to_string(sourceNumber) + ".c", SourceText(list));
        int32_t line = 1;
        // Step numbers run on through the source: 8 per function, as the generator numbers them.
        for (const ScaleFunction* function : list) {
            FunctionBuilder& f = source.AddFunction(function->name, line);
            f.AddStep(kFunctionEntry, 2);
            for (int body = 0; body < ScaleFunction::kBodySteps; ++body)
                f.AddStep(kBodyStep, 3 + body);
            f.AddStep(kVariableStep, 7).variableName = "value";
            f.AddStep(kFunctionExit, 8);
            f.AddStep(kWriteVariableStep, 9).variableName = "output";
            line += kLinesPerFunction;
        }
    }
    env.AddReport("Run1", options.startTime, "scale report");
    bool derived = options.diffRate > 0.0;
    if (derived)
        env.AddReport("Run2", options.startTime, "scale report with differences");

    ProjectBuilder::Output output = builder.Write(folder);
    ScaleWorkspace workspace;
    workspace.projectFile = output.projectFile;
    workspace.environmentFolder = output.environmentFolders.at(0);
    workspace.reportFolders.push_back((fs::path(workspace.environmentFolder) / "Run1").string());
    ScaleOptions reportOptions = options;
    if (derived) {
        workspace.reportFolders.push_back((fs::path(workspace.environmentFolder) / "Run2").string());
        reportOptions.derivedFolder = workspace.reportFolders[1];
    } else {
        reportOptions.derivedFolder.clear();
    }
    workspace.report = WriteScaleReport(workspace.reportFolders[0], reportOptions);
    return workspace;
}

}  // namespace mxgen
