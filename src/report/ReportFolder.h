#pragma once
// The files of a test report folder: numbered data files "AS%08d.DAT", the
// time index "<folder name>.ttd" and the side files named after the folder.

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

// "AS00000012.DAT" for number 12.
std::string DataFileName(uint32_t number);

// The last component of a folder path ('\' and '/' alike, trailing
// separators ignored).
std::string ReportFolderName(const std::string& folder);

// "<folder>/<name>.ttd", where the name keeps its extension part (a folder
// Run.01 gives Run.01.ttd).
std::string TimeIndexFilePath(const std::string& localFolder);

// "<folder>/<name without extension><extension>" for the side files
// (".tps", ".mk2", ".mrk"): a folder Run.01 gives Run.tps.
std::string SideFilePath(const std::string& localFolder, const std::string& extension);

// The data files of a local report folder: every "AS????????.DAT" (names
// compared without regard to case, as the recording host does) that is at
// least a header long, in ascending name order. Empty when the folder cannot
// be read.
std::vector<std::string> ListDataFiles(const std::string& localFolder);

}  // namespace lumo
