// mxgen settings ROOT: a host settings file of the chosen edition and the
// program's compare settings under ROOT/plkc, the layout of the per-user
// settings folder (point XDG_CONFIG_HOME at ROOT to use them).

#include "mxgen/GenCommand.h"
#include "mxgen/HostSettingsWriter.h"
#include "mxgen/LumoSettingsWriter.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <strings.h>

namespace mxgen {
namespace {

// Writes a host settings file for the chosen edition and the compare settings file into ROOT/plkc.
// RunSettings picks the edition folder and file name from actMode, creates both folders, and fills
// HostSettingsOptions from these options plus fixed values. The registrar binds each option to a
// shared SettingsGenOptions instance and returns a closure that runs RunSettings on it once
// parsing is done.
struct SettingsGenOptions {
    std::string root;
    std::string actMode = "EV";
    int32_t version = 162;
    int32_t tabSize = 8;
    int32_t fontSizeIndex = 5;
    int32_t colorMode = 2;
};

int RunSettings(const SettingsGenOptions& o)
{
    namespace fs = std::filesystem;
    std::string folder = "MX70";
    std::string file = "MX70Settings.prf";
    // The match ignores case, so "ev" gives MX70EV/MX70Settings.prf and "Desk" gives
    // MX-Desk/MX-DeskSettings.prf. Any other value keeps MX70/MX70Settings.prf.
    if (::strcasecmp(o.actMode.c_str(), "EV") == 0) {
        folder = "MX70EV";
    } else if (::strcasecmp(o.actMode.c_str(), "desk") == 0) {
        folder = "MX-Desk";
        file = "MX-DeskSettings.prf";
    }
    const fs::path plkc = fs::path(o.root) / "plkc";
    // create_directories also makes a missing ROOT and plkc, and accepts folders that already
    // exist. A filesystem error throws, and main reports it with exit code 2.
    fs::create_directories(plkc / folder);
    fs::create_directories(plkc / "MX-Lumo");

    HostSettingsOptions host;
    host.version = o.version;
    host.tabSize = o.tabSize;
    host.lineNumbers = 1;
    host.fontSizeIndex = o.fontSizeIndex;
    host.fontFace = "DejaVu Sans Mono";
    host.colorScheme.mode = o.colorMode;
    host.analyzer = 1;
    // The default columns with the hidden source folder shown.
    host.columns = {{0, 80, true, 21390},  {77, 42, true, 20612},  {85, 250, true, 20616}, {1, 160, true, 21395},
                    {2, 200, true, 21374}, {3, 60, true, 21398},   {50, 100, true, 21368}, {78, 100, true, 21369},
                    {4, 50, true, 21386},  {5, 80, true, 21405},   {6, 120, true, 21403},  {7, 60, true, 21364},
                    {8, 80, true, 21388},  {9, 60, true, 21402},   {51, 60, true, 21365},  {52, 100, true, 21366},
                    {27, 50, true, 21378}, {28, 50, true, 21379},  {29, 50, true, 21380},  {30, 50, true, 21381},
                    {31, 50, true, 21354}, {32, 50, true, 21355},  {62, 50, true, 21384},  {10, 300, true, 21383},
                    {63, 80, true, 20559}, {64, 80, true, 20552},  {65, 80, true, 20564},  {66, 80, true, 20563},
                    {67, 80, true, 20572}, {68, 80, true, 20571}};
    WriteHostSettingsFile((plkc / folder / file).string(), host);

    CompareSettingsOptions compare;
    compare.markSmall = true;
    compare.markLarge = true;
    WriteCompareSettingsFile((plkc / "MX-Lumo" / "MX-LumoSettings.prf").string(), compare);
    // The paths are built again here, so they must stay the same as those passed to the two
    // writers above.
    std::cout << "wrote " << (plkc / folder / file).string() << " and "
              << (plkc / "MX-Lumo" / "MX-LumoSettings.prf").string() << '\n';
    return 0;
}

const GenCommandRegistrar s_settings{GenCommand{
    "settings", "write a host settings file and compare settings under ROOT/plkc",
    [](CLI::App& app) -> std::function<int()> {
        // The options live in a shared_ptr because add_option keeps references into them. The
        // returned closure holds a copy of the pointer, so the options outlive this setup lambda
        // until the command runs.
        auto options = std::make_shared<SettingsGenOptions>();
        app.add_option("ROOT", options->root, "settings root (XDG_CONFIG_HOME)")->required();
        // default_str only sets the default shown in help. The real defaults are the
        // SettingsGenOptions initializers, so both must be kept in step.
        app.add_option("--act-mode", options->actMode, "EV, desk or any other edition")->default_str("EV");
        app.add_option("--version", options->version, "host settings version (158, 159, 160, 162)")
            ->default_str("162");
        app.add_option("--tab-size", options->tabSize, "tab size of the source views")->default_str("8");
        app.add_option("--font-size-index", options->fontSizeIndex, "font size index")->default_str("5");
        app.add_option("--color-mode", options->colorMode, "colour scheme mode")->default_str("2");
        return [options] { return RunSettings(*options); };
    }}};

}  // namespace
}  // namespace mxgen
