// The host edition's settings file, read at start-up as the program reads it
// (with the compare settings beside it), then the record list columns built
// from it.

#include "FuzzSupport.h"

#include "app/ActMode.h"
#include "app/CRAEnvDataEx.h"
#include "app/SettingsLoader.h"
#include "compare/CLumoCompareSettings.h"
#include "platform/SettingsFolder.h"

using namespace lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ScratchFolder();  // the settings folder lies in the scratch folder
    static const std::string path = *SettingsPath(HostEditionSettingsFile(ActMode::EV), HostEditionFolder(ActMode::EV));
    fuzz::WriteInput(path, data, size);
    CRAEnvDataEx environment;
    CLumoCompareSettings compare;
    ReadStartupSettings(ActMode::EV, environment, compare);
    for (const CRepoWndColorCol& column : environment.ColorColumns())
        (void)column.title.size();
    return 0;
}
