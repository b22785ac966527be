#pragma once
// What the fuzz targets share: a scratch folder of this process (removed at
// exit) that stands in for the user's settings folder too, input bytes
// written to a file there for readers that open paths, and the demo
// workspace read once as the context readers of side files need.
//
// Every target defines LLVMFuzzerTestOneInput. Built with clang and
// -fsanitize=fuzzer it is a libFuzzer target (scripts/fuzz); built with the
// replay driver it runs the files of corpus folders (the seed regression
// tests of scripts/test).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace lumo {
class CLumoReport;
class CRAProject;
}

namespace lumo::fuzz {

// The process's scratch folder (created on first use).
const std::string& ScratchFolder();
// A folder below the scratch folder, created when missing.
std::string ScratchSubfolder(const std::string& name);
// Writes the bytes to the file (replacing it) and returns its path.
std::string WriteInput(const std::string& path, const uint8_t* data, size_t size);

// The demo workspace written into the scratch folder, with its project read
// and report #1 prepared as the program prepares it (project copy with its
// test environment, report data opened).
struct Demo {
    std::string projectFile;
    std::string environmentFolder;
    std::string environmentName;
    std::string reportFolder;
    std::unique_ptr<CRAProject> startup;
    std::unique_ptr<CLumoReport> report;
};
Demo& TheDemo();

// The column kinds a record list or a step tracer list can show.
const std::vector<int>& AllColumnKinds();

// Reads little pieces of the input front to back; zero past the end.
class InputBytes {
public:
    InputBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    const uint8_t* Rest() const { return m_data + m_pos; }
    size_t RestSize() const { return m_size - m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

}  // namespace lumo::fuzz
