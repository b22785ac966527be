/*
 * Builds a project for the generated scale functions in which the body steps are statements.
 * Functions are grouped by source number, with one source file per number in ascending order. Each
 * function gets an entry step, kBodySteps statement steps, a variable step, an exit step and a
 * write step, all with the same active flag. The project is written once every source and report
 * has been added.
 */
#include "support/StatementProject.h"

#include "mxgen/ProjectBuilder.h"
#include "mxgen/ScaleReport.h"

#include <map>

namespace lumo::bench {
namespace {

constexpr uint16_t kEntry = 0x0020;
constexpr uint16_t kExit = 0x0040;
constexpr uint16_t kStatement = 0x0010;
constexpr uint16_t kVariable = 0x0200;
constexpr uint16_t kWrite = 0x2000;

}  // namespace

void WriteStatementProject(const std::string& folder, bool everyStepPeriod, const std::vector<std::string>& reports)
{
    const mxgen::ScaleOptions options;  // the functions do not depend on the size
    const std::vector<mxgen::ScaleFunction> functions = mxgen::ScaleFunctions(options);
    // The map orders the sources by number; within a source the functions keep the generator's
    // order.
    std::map<uint32_t, std::vector<const mxgen::ScaleFunction*>> bySource;
    for (const mxgen::ScaleFunction& function : functions)
        bySource[function.sourceNumber].push_back(&function);
    mxgen::ProjectBuilder builder;
    mxgen::EnvBuilder& env = builder.AddEnvironment("Scale");
    for (const auto& [number, list] : bySource) {
        mxgen::SourceBuilder& source = env.AddSource("src\\scale_" + std::to_string(number) + ".c");
        int32_t line = 1;
        for (const mxgen::ScaleFunction* function : list) {
            mxgen::FunctionBuilder& f = source.AddFunction(function->name, line);
            std::vector<mxgen::GenStep*> steps;
            steps.push_back(&f.AddStep(kEntry, 2));
            for (int body = 0; body < mxgen::ScaleFunction::kBodySteps; ++body)
                steps.push_back(&f.AddStep(kStatement, 3 + body));
            steps.push_back(&f.AddStep(kVariable, 7));
            steps.back()->variableName = "value";
            steps.push_back(&f.AddStep(kExit, 8));
            steps.push_back(&f.AddStep(kWrite, 9));
            steps.back()->variableName = "output";
            for (mxgen::GenStep* step : steps)
                step->activeFlag = everyStepPeriod;
            line += 12;
        }
    }
    for (const std::string& report : reports)
        env.AddReport(report, options.startTime, "scale benchmark", false);
    builder.Write(folder);
}

}  // namespace lumo::bench
