// A test environment file, read into a copy of the demo project as a report
// is prepared.

#include "FuzzSupport.h"

#include "platform/Exceptions.h"
#include "project/CRAProject.h"
#include "project/ProjectFileReader.h"

using namespace lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Demo& demo = fuzz::TheDemo();
    static const std::string folder = fuzz::ScratchSubfolder("environment");
    fuzz::WriteInput(EnvironmentFilePath(folder, "fuzz", demo.startup->KindTag()), data, size);
    CRAProject project;
    try {
        LoadReportProject(*demo.startup, folder, "fuzz", project);
    } catch (const PlatformException&) {
    }
    return 0;
}
