#pragma once
// Stored files name other files by Windows paths ("C:\prj\a.c"). Every path
// algorithm of the core treats '\' and '/' alike and keeps stored texts as
// they are; only when a file is opened is the stored path mapped to a local one:
// separators become '/', a drive "X:" goes through the drive map (the variable
// MXLUMO_DRIVE_X, else the line "X: /some/dir" of drives.conf in the settings
// folder), and a component that does not exist exactly is looked up without
// regard to case (files copied from Windows).

#include <map>
#include <string>

namespace lumo {

class HostPathMap {
public:
    // Reads drives.conf from the settings folder and the MXLUMO_DRIVE_* variables.
    static HostPathMap FromEnvironment();

    void SetDrive(char letter, const std::string& folder);
    // The local path of a stored path; empty when its drive is not mapped, it
    // names a network share or it holds a NUL character.
    std::string ToLocal(const std::string& stored) const;

private:
    std::map<char, std::string> m_drives;  // upper-case letter -> local folder
};

// The process's map, built from the environment on first use.
const HostPathMap& HostPaths();
// HostPaths().ToLocal(stored)
std::string LocalPath(const std::string& stored);
// True when the stored path maps to an existing file or folder.
bool HostPathExists(const std::string& stored);

// The stored path with '\' made '/' (no drive mapping); for relative paths.
std::string WithForwardSlashes(const std::string& path);

}  // namespace lumo
