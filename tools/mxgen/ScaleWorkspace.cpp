/*
 * Writes a project whose sources and steps line up with the step numbers that ScaleFunctions
 * assigns, then writes the scale report into that project's environment folder. WriteProject
 * groups the functions by source, builds each source's text and adds each function's eight steps
 * in the order of that numbering. WriteScaleWorkspace lists the report names in the catalogue
 * first, then generates the records into Run1, and into Run2 as well when a diff rate is set.
 */
#include "mxgen/ScaleWorkspace.h"

#include "mxgen/ProjectBuilder.h"

#include <filesystem>
#include <map>
#include <vector>

namespace mxgen {
namespace {

constexpr uint16_t kFunctionEntry = 0x0020;
constexpr uint16_t kFunctionExit = 0x0040;
constexpr uint16_t kBodyStep = 0x0010;  // a statement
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

ProjectBuilder::Output WriteProject(const std::string& folder, const ScaleOptions& options,
                                    const std::vector<ScaleCatalogueEntry>& reports)
{
    const std::vector<ScaleFunction> functions = ScaleFunctions(options);
    // std::map orders sources by number, so they are added as 1, 2, 3 and so on. The stored
    // pointers refer into functions, which stays unchanged while they are in use.
    std::map<uint32_t, std::vector<const ScaleFunction*>> bySource;
    for (const ScaleFunction& function : functions)
        bySource[function.sourceNumber].push_back(&function);

    ProjectBuilder builder;
    EnvBuilder& env = builder.AddEnvironment("Scale");
    for (const auto& [sourceNumber, list] : bySource) {
        SourceBuilder& source = env.AddSource("src\\scale_" + std::to_string(sourceNumber) + ".c", SourceText(list));
        int32_t line = 1;
        // Step numbers run on through the source: 8 per function, as the generator numbers them.
        // Every record names a code step, so the function analysis reads the
        // whole report; functions measure their periods and execution times,
        // steps not their own periods (a measurement row per hit).
        for (const ScaleFunction* function : list) {
            FunctionBuilder& f = source.AddFunction(function->name, line);
            std::vector<GenStep*> steps;
            // Steps are added in the order ScaleFunctions numbers them (entry, four body steps,
            // variable, exit, write-variable), so the last step added for a function matches its
            // writeVariableStep.
            steps.push_back(&f.AddStep(kFunctionEntry, 2));
            for (int body = 0; body < ScaleFunction::kBodySteps; ++body)
                steps.push_back(&f.AddStep(kBodyStep, 3 + body));
            steps.push_back(&f.AddStep(kVariableStep, 7));
            steps.back()->variableName = "value";
            steps.push_back(&f.AddStep(kFunctionExit, 8));
            steps.push_back(&f.AddStep(kWriteVariableStep, 9));
            steps.back()->variableName = "output";
            for (GenStep* step : steps)
                step->activeFlag = false;
            line += kLinesPerFunction;
        }
    }
    for (const ScaleCatalogueEntry& report : reports)
        env.AddReport(report.name, options.startTime, report.comment);
    return builder.Write(folder);
}

}  // namespace

std::string WriteScaleProject(const std::string& folder, const ScaleOptions& options,
                              const std::vector<ScaleCatalogueEntry>& reports)
{
    return WriteProject(folder, options, reports).projectFile;
}

ScaleWorkspace WriteScaleWorkspace(const std::string& folder, const ScaleOptions& options)
{
    namespace fs = std::filesystem;
    std::vector<ScaleCatalogueEntry> reports{{"Run1", "scale report"}};
    // A derived report is written only for a positive diff rate; at 0 the catalogue lists Run1
    // alone.
    bool derived = options.diffRate > 0.0;
    if (derived)
        reports.push_back({"Run2", "scale report with differences"});
    ProjectBuilder::Output output = WriteProject(folder, options, reports);
    ScaleWorkspace workspace;
    workspace.projectFile = output.projectFile;
    // Report folders sit inside the first environment folder; at throws if the builder returned
    // none.
    workspace.environmentFolder = output.environmentFolders.at(0);
    workspace.reportFolders.push_back((fs::path(workspace.environmentFolder) / "Run1").string());
    ScaleOptions reportOptions = options;
    if (derived) {
        workspace.reportFolders.push_back((fs::path(workspace.environmentFolder) / "Run2").string());
        reportOptions.derivedFolder = workspace.reportFolders[1];
    } else {
        // Cleared so that a derivedFolder already set in the caller's options cannot add a second
        // report elsewhere.
        reportOptions.derivedFolder.clear();
    }
    workspace.report = WriteScaleReport(workspace.reportFolders[0], reportOptions);
    return workspace;
}

}  // namespace mxgen
