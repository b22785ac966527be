// The project file, read as the start-up reads it.

#include "FuzzSupport.h"

#include "platform/Exceptions.h"
#include "project/CRAProject.h"
#include "project/ProjectFileReader.h"

using namespace lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz::ScratchSubfolder("project") + "/fuzz.prj";
    fuzz::WriteInput(path, data, size);
    CRAProject project;
    try {
        ReadProjectFile(path, project);
    } catch (const PlatformException&) {
        // A refused file is an answer; a crash or another exception is a finding.
    }
    return 0;
}
