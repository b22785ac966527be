#pragma once
// The write-variable history of the project: variables the user last wrote
// to the target through the host, each with its parameters.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
class ArchiveReader;

class CWriteVarParam {
public:
    static constexpr int32_t kNewestVersion = 100;

    void Read(ArchiveReader& ar);

    int32_t version = kNewestVersion;
    std::array<int32_t, 3> headWords{0, 1, 1};
    bool switch1 = true;
    std::array<int32_t, 4> middleWords{};
    bool switch2 = true;
    std::vector<uint64_t> values;
    std::vector<std::string> texts;
};

class CWriteVarHistory {
public:
    static constexpr int32_t kNewestVersion = 100;

    void Read(ArchiveReader& ar, int fileVersion);
    void Reset();

    int32_t version = kNewestVersion;
    std::vector<std::string> names;
    std::vector<std::string> secondTexts;
    std::vector<CWriteVarParam> params;
};

}  // namespace lumo
