/*
 * Builds the shared project of the report command tests with the generator: one environment "Env"
 * and one source whose four functions get their step numbers in the order main, a, b, unused,
 * matching the enum in CallsProject.h. It also adds one report folder for each name passed in, and
 * returns what the builder wrote.
 */
#include "cli/CallsProject.h"

namespace lumo::test {

mxgen::ProjectBuilder::Output WriteCallsProject(const std::string& folder, const std::vector<std::string>& reports)
{
    mxgen::ProjectBuilder builder;
    mxgen::EnvBuilder& env = builder.AddEnvironment("Env");
    mxgen::SourceBuilder& source = env.AddSource("src\\calls.c", "void main(void) {}\n");
    mxgen::FunctionBuilder& main = source.AddFunction("main", 1);
    main.AddStep(0x0020);
    main.AddStep(0x0040, 5);
    mxgen::FunctionBuilder& a = source.AddFunction("a", 10);
    a.AddStep(0x0020);
    a.AddStep(0x0010, 1);
    a.AddStep(0x0040, 2);
    mxgen::FunctionBuilder& b = source.AddFunction("b", 20);
    b.AddStep(0x0020);
    b.AddStep(0x0040, 1);
    mxgen::FunctionBuilder& unused = source.AddFunction("unused", 30);
    unused.AddStep(0x0020);
    unused.AddStep(0x0040, 1);
    // Reports are added in the order given; an empty list leaves the environment without reports.
    for (const std::string& name : reports)
        env.AddReport(name, 1700000000);
    return builder.Write(folder);
}

}  // namespace lumo::test
