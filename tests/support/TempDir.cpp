/*
 * Creates and removes temporary folders for tests, reads and writes whole files as raw bytes,
 * finds fixture paths, and scans this process's open descriptors for files whose names were
 * removed.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lumo::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "mxlumo-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of pattern's buffer in place, so pattern then holds the created
    // folder's name.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing; if removal fails, the folder is
    // left behind.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> UnnamedOpenFiles(const std::string& folder)
{
    const std::string deleted = " (deleted)";
    std::vector<std::string> names;
    std::error_code error;
    // Each entry is a link to a file this process has open; a removed file reads as its old path
    // with " (deleted)" added.
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        // Only targets under folder + "/" that end in " (deleted)" are kept; for example, folder
        // "/t" and target "/t/w (deleted)" give "w".
        if (error || target.rfind(folder + "/", 0) != 0 || target.size() < folder.size() + 1 + deleted.size() ||
            target.compare(target.size() - deleted.size(), deleted.size(), deleted) != 0)
            continue;
        names.push_back(target.substr(folder.size() + 1, target.size() - folder.size() - 1 - deleted.size()));
    }
    return names;
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TestDataPath(const std::string& name)
{
    const char* root = std::getenv("LUMO_TEST_DATA");
    // LUMO_TEST_DATA overrides the default; otherwise the path is relative to the current working
    // directory.
    return std::string(root ? root : "tests/data") + "/" + name;
}

}  // namespace lumo::test
