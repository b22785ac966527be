#pragma once
// The environment settings with the extension's own fields: a 64-bit value
// and the extension's column sets. The extension has a second record of its
// own, apart from the host's settings file.

#include "app/CRAColSetting.h"
#include "app/CRAEnvData.h"

#include <array>
#include <cstdint>

namespace lumo {
class ArchiveReader;
class ArchiveWriter;

class CRAEnvDataEx : public CRAEnvData {
public:
    // The extension record is read only below this version; from it on the
    // extension takes its defaults.
    static constexpr int32_t kFirstUnknownExtensionVersion = 262;
    static constexpr int32_t kExtensionVersion = 261;
    static constexpr int64_t kDefaultExtensionValue = 100000;
    // The record must hold exactly this many column sets.
    static constexpr int32_t kExtensionColumnSetCount = 7;
    // The first four column sets carry the extension's own column lists.
    static constexpr int kDefaultColumnSetsWithVersion = 4;
    static constexpr int32_t kDefaultColumnSetVersion = 100;

    CRAEnvDataEx() { ResetExtendedDefaults(); }

    // The extension's own defaults; the host's settings stay as they are.
    void ResetExtendedDefaults();

    // Version word; below 262: the 64-bit value, a column-set count (exactly
    // 7, anything else is bad data) and the column sets.
    void ReadExtension(ArchiveReader& ar);
    void WriteExtension(ArchiveWriter& ar) const;

    int64_t ExtensionValue() const { return m_extensionValue; }
    const RepoColumnSet& ExtensionColumnSet(int index) const
    {
        return m_extensionColumnSets.at(static_cast<size_t>(index));
    }

private:
    int64_t m_extensionValue = kDefaultExtensionValue;
    std::array<RepoColumnSet, kExtensionColumnSetCount> m_extensionColumnSets;
};

}  // namespace lumo
