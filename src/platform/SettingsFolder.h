#pragma once
// The per-user settings folder and the files the program keeps in it:
// $XDG_CONFIG_HOME (else ~/.config) + "/plkc" + subfolder + "/" + file name,
// where the subfolder is "/MX-Lumo" unless a host edition's folder is named.

#include <optional>
#include <string>

namespace lumo {

inline constexpr const char* kLumoSubfolder = "\\MX-Lumo";

// $XDG_CONFIG_HOME, else $HOME/.config (not created).
std::string SettingsRoot();
// The program's own folder: root + "/plkc/MX-Lumo" (not created).
std::string SettingsFolderPath();

// The path of a settings file. The subfolder is given in the stored form
// ("\\MX70EV"); each folder level is created when missing, and the file name
// itself too when createLastAsFolder is set. Empty when a folder cannot be made.
std::optional<std::string> SettingsPath(const std::string& fileName,
                                        const std::string& subfolder = kLumoSubfolder,
                                        bool createLastAsFolder = false);

// The path of a settings file for reading: as SettingsPath, but nothing is
// created (a file in a folder that does not exist is simply absent).
std::string SettingsFilePath(const std::string& fileName, const std::string& subfolder = kLumoSubfolder);

// Creates a new work file "<prefix>_MX70_WORK_<n><suffix>" in the folder with the
// smallest free n from 0, exclusively (an existing name or a symlink is never
// reused or followed). Returns the path; throws FileException when none can be made.
std::string CreateWorkFile(const std::string& folder, const std::string& prefix, const std::string& suffix);

// A work file that leaves nothing behind: created as CreateWorkFile does,
// opened for reading and writing, and its name removed at once, so that the
// file lives exactly as long as its descriptor, however the process ends.
struct OpenedWorkFile {
    int fd = -1;
    std::string name;  // the path it was created under, for messages
};
// Throws FileException when it cannot be made.
OpenedWorkFile OpenWorkFile(const std::string& folder, const std::string& prefix, const std::string& suffix);

// Where temporary index and work files go: the program's settings folder
// (subfolder empty) or a folder in it ("LocalTemp"), created when missing;
// nullopt when it cannot be made. A process that leaves the user's settings
// folder as it finds it (the command-line tool) uses the system's temporary
// folder instead wherever the settings folder does not have that folder yet.
std::optional<std::string> TemporaryFilesFolder(const std::string& subfolder);
void LeaveSettingsFolderUntouched(bool untouched);

// Deletes every file of the folder and every subfolder with its contents; the
// folder itself stays. Symlinks are removed, never followed. Stops at the first
// entry that cannot be deleted; returns false then.
bool EmptyFolder(const std::string& folder);

}  // namespace lumo
