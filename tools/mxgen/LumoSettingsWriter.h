#pragma once
// Writers of the files in the program's own settings folder: the compare
// settings ("MX-LumoSettings.prf") and the host's import setting
// ("MX70RepoImpSetting.prf").

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {
class ArchiveWriter;
}

namespace mxgen {

struct CompareSettingsOptions {
    int32_t version = 100;
    bool markSmall = false;
    int32_t smallLimit = 100;
    uint32_t smallColor = 0xFCFFBB;  // RGB(187, 255, 252)
    bool markLarge = false;
    int32_t largeLimit = 1000;
    uint32_t largeColor = 0xBFCAFB;  // RGB(251, 202, 191)
};
void WriteCompareSettings(lumo::ArchiveWriter& ar, const CompareSettingsOptions& options);
void WriteCompareSettingsFile(const std::string& path, const CompareSettingsOptions& options);

struct SourceDataFormatOptions {
    int32_t version = 201;
    std::array<int32_t, 3> words{16, 3, 8};
    int32_t droppedWord = 0;  // below version 200 in place of words 4 and 5 and the switch
    int32_t word4 = 0;
    int32_t word5 = 0;
    bool flag = false;
    int32_t word7 = 1;       // above version 200, with the text
    std::string text;
};

struct ImportSettingOptions {
    int32_t version = 100;
    std::array<int32_t, 8> words{};
    std::vector<std::string> texts;
    SourceDataFormatOptions format;
};
void WriteImportSetting(lumo::ArchiveWriter& ar, const ImportSettingOptions& options);
void WriteImportSettingFile(const std::string& path, const ImportSettingOptions& options);

}  // namespace mxgen
