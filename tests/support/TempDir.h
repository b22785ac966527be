#pragma once
// A fresh folder under the system's temporary folder, removed with its contents.

#include <string>
#include <vector>

namespace lumo::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + name
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Bytes of a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// The names (in the folder) of the files this process holds open whose
// names were removed: work files live so, nameless while they are used.
std::vector<std::string> UnnamedOpenFiles(const std::string& folder);
// The folder of the hand-built byte fixtures (tests/data).
std::string TestDataPath(const std::string& name);

}  // namespace lumo::test
