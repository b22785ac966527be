#pragma once
// The insert marker of the auto-insert settings and the test point info it
// carries: named entries, each a test point parameter or a variable test point
// parameter, kept ordered by name.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace lumo {
class ArchiveReader;

// Parameters of a plain test point entry; read with the version of the info
// record that holds it.
struct CIMTPParam {
    uint16_t kind = 0x10;
    int32_t value1 = 1;
    int32_t value2 = 1;

    void Read(ArchiveReader& ar, int32_t infoVersion);
    bool operator==(const CIMTPParam&) const = default;
};

struct CIMVarTPParam {
    CIMTPParam param;
    std::string text;
    std::array<int32_t, 2> words1{};
    std::array<uint8_t, 128> block128{};
    std::array<int32_t, 4> words2{};
    std::array<uint8_t, 256> block256{};

    void Read(ArchiveReader& ar, int32_t infoVersion);
};

class CIMTPInfo {
public:
    static constexpr int32_t kNewestVersion = 101;
    static constexpr uint16_t kParamKind = 0x10;
    static constexpr uint16_t kVarParamKind = 0x200;

    using Entry = std::variant<CIMTPParam, CIMVarTPParam>;

    void Read(ArchiveReader& ar);
    void Clear() { entries.clear(); }

    int32_t version = kNewestVersion;
    std::map<std::string, Entry> entries;
};

class CMXInsertMarker {
public:
    static constexpr int32_t kNewestVersion = 102;

    void Read(ArchiveReader& ar);
    void Reset();

    int32_t version = kNewestVersion;
    CIMTPInfo info;
    std::array<int32_t, 4> words{};  // the fourth from version 101
};

}  // namespace lumo
