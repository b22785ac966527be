// Saved step states (".tps") applied to the demo report's project.

#include "FuzzSupport.h"

#include "app/CLumoReport.h"
#include "report/StepStateFile.h"

using namespace lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Demo& demo = fuzz::TheDemo();
    static const std::string folder = fuzz::ScratchSubfolder("states/Run");
    fuzz::WriteInput(folder + "/Run.tps", data, size);
    std::string problem;
    ReadStepStateFile(folder, demo.report->Project(), problem);
    return 0;
}
