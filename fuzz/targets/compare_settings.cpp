// The program's own settings: the compare settings ("MX-LumoSettings.prf")
// read at start-up, and the significance settings of the comparison list
// (the same bytes as "MX-LumoSignificance.json").

#include "FuzzSupport.h"

#include "app/ActMode.h"
#include "app/CRAEnvDataEx.h"
#include "app/SettingsLoader.h"
#include "compare/CLumoCompareSettings.h"
#include "compare/SignificanceSettingsFile.h"
#include "platform/SettingsFolder.h"

using namespace lumo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ScratchFolder();  // the settings folder lies in the scratch folder
    static const std::string compare = *SettingsPath(kLumoSettingsFile);
    static const std::string significance = *SettingsPath(kSignificanceSettingsFile);
    fuzz::WriteInput(compare, data, size);
    fuzz::WriteInput(significance, data, size);
    CRAEnvDataEx environment;
    CLumoCompareSettings settings;
    ReadStartupSettings(ActMode::EV, environment, settings);
    ReadSignificanceSettings();
    return 0;
}
