/*
 * Sets up the scratch area the fuzz targets share and the demo report they read against. The
 * scratch folder is made on the first ScratchFolder call, which also points XDG_CONFIG_HOME into
 * it and arranges its removal at exit. ScratchSubfolder and TheDemo build on it, so either may be
 * the call that creates it. TheDemo writes the demo workspace, reads its project and loads report
 * #1 once; later calls return that same object.
 */
#include "FuzzSupport.h"

#include "app/CLumoReport.h"
#include "app/CMXLumoApp.h"
#include "mxgen/DemoWorkspace.h"
#include "platform/ResourceTexts.h"
#include "project/CRAProject.h"
#include "project/ProjectFileReader.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace lumo::fuzz {
namespace {

std::string MakeScratchFolder()
{
    // mkdtemp replaces the trailing XXXXXX inside the buffer, which is why the writable
    // pattern.data() is passed; afterwards pattern holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "mxlumo-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("no scratch folder can be made");
    // Nothing a target does may reach the user's own settings.
    std::filesystem::create_directories(pattern + "/config");
    ::setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
    ResourceTexts::LoadBesideExecutable();
    return pattern;
}

void RemoveScratchFolder()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing while the process exits.
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

}  // namespace

const std::string& ScratchFolder()
{
    // Never destroyed: the removal at exit runs after the statics are gone
    // and still needs the name.
    static const std::string* folder = [] {
        auto* made = new std::string(MakeScratchFolder());
        std::atexit(RemoveScratchFolder);
        return made;
    }();
    return *folder;
}

std::string ScratchSubfolder(const std::string& name)
{
    std::string folder = ScratchFolder() + "/" + name;
    std::filesystem::create_directories(folder);
    return folder;
}

std::string WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error(path + ": the input cannot be written");
    // Skipping fwrite on zero size leaves an empty file and never reads data.
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}

Demo& TheDemo()
{
    // If the lambda throws, the static stays uninitialised, so the next call tries again.
    static Demo demo = [] {
        Demo made;
        mxgen::DemoWorkspace workspace = mxgen::WriteDemoWorkspace(ScratchSubfolder("demo"));
        made.projectFile = workspace.projectFile;
        made.environmentFolder = workspace.environmentFolder;
        made.environmentName = workspace.environmentName;
        made.reportFolder = workspace.report1Folder;
        made.startup = std::make_unique<CRAProject>();
        ReadProjectFile(made.projectFile, *made.startup);
        made.report = std::make_unique<CLumoReport>();
        ReportChoice choice;
        choice.environmentName = made.environmentName;
        choice.reportFolder = made.reportFolder;
        made.report->SetChoice(choice);
        made.report->SetEnvironmentFolder(made.environmentFolder);
        // OpenReportData runs only when Load returns kReportOk, and Load sees the choice and
        // environment folder only because they are set first.
        if (made.report->Load(*made.startup) != kReportOk || !made.report->OpenReportData())
            throw std::runtime_error("the demo report cannot be prepared: " + made.report->ErrorText());
        return made;
    }();
    return demo;
}

const std::vector<int>& AllColumnKinds()
{
    static const std::vector<int> kinds = [] {
        std::vector<int> all;
        // Kinds 0 through 90 inclusive, so the vector holds 91 values.
        for (int kind = 0; kind <= 90; ++kind)
            all.push_back(kind);
        return all;
    }();
    return kinds;
}

}  // namespace lumo::fuzz
