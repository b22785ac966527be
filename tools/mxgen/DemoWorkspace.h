#pragma once
// The built-in demo workspace: a small controller project (a main loop that
// reads a sensor, filters the value, decides and actuates, and a timer
// interrupt on a second core) with one test environment and two recorded
// runs. Run #2 is run #1 with a changed decision in one pass, a safe branch
// it never takes (run #1 takes it in its first passes), a missing interrupt, slower filtering in a few passes and a sensor read that is
// slower throughout by a few percent; the sensor read and the actuation
// jitter in both runs.

#include <string>

namespace mxgen {

struct DemoWorkspace {
    std::string projectFile;
    std::string environmentName;    // "controller"
    std::string environmentFolder;
    std::string report1Folder;      // "run1"
    std::string report2Folder;      // "run2"
    uint64_t report1Records = 0;
    uint64_t report2Records = 0;
};

DemoWorkspace WriteDemoWorkspace(const std::string& folder);

}  // namespace mxgen
