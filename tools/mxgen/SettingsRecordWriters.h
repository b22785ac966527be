#pragma once
// Writers of the settings records the project file and the test environment
// file carry (net settings, variable input history, analog configuration,
// source file settings, write-variable history, auto-insert settings, analog
// monitor data set) and of the source analysis database record.
//
// The two-argument forms write the newest record version with the values of
// a new object; the forms with options write what a test needs, including
// older record versions laid out as those versions stored them.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumo {
class ArchiveWriter;
}

namespace mxgen {

void WriteNetSettings(lumo::ArchiveWriter& ar, int fileVersion);
void WriteVarInputHistory(lumo::ArchiveWriter& ar, int fileVersion);
void WriteAnalogConfig(lumo::ArchiveWriter& ar, int fileVersion);
void WriteSourcefileSettings(lumo::ArchiveWriter& ar, int fileVersion);
void WriteWriteVarHistory(lumo::ArchiveWriter& ar, int fileVersion);
void WriteAutoInsertSettings(lumo::ArchiveWriter& ar, int fileVersion);
void WriteAnalogMonitorDataSet(lumo::ArchiveWriter& ar, int fileVersion);
void WriteSourceAnalysisDb(lumo::ArchiveWriter& ar, int fileVersion);

struct NetSettingsOptions {
    int recordVersion = 116;
    // words[n - 1] is word n
    std::array<int32_t, 19> words{0, 0, 0, 0, -1, 3000, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    int32_t tableRows = 2;
    int32_t tableColumns = 6;
    uint16_t valueA = 0xFFFF;
    uint16_t valueB = 63;
    std::string modelText = "MX70";
};
void WriteNetSettings(lumo::ArchiveWriter& ar, const NetSettingsOptions& options);

struct VarInputEntryOptions {
    std::string name;
    std::string secondText;
    std::array<int32_t, 2> head{};
    std::array<int32_t, 4> middle{};
    std::array<int32_t, 3> entryWords{0, 0, 3};  // from version 104
    uint8_t modeByte = 0;                        // version 103 only
};
struct VarInputHistoryOptions {
    int recordVersion = 104;
    std::vector<VarInputEntryOptions> entries;
};
void WriteVarInputHistory(lumo::ArchiveWriter& ar, const VarInputHistoryOptions& options);

struct AnalogConfigOptions {
    int recordVersion = 110;
    uint16_t valueA = 0;
    std::array<int32_t, 18> words{1, 0, 0, 0, 0, 0, 0, 128, 0, 128, 0, 128, 0, 128, 128, 128, 128, 128};
};
void WriteAnalogConfig(lumo::ArchiveWriter& ar, const AnalogConfigOptions& options);

struct SourcefileSettingsOptions {
    int recordVersion = 105;
    bool switchA = true;
    bool switchB = false;
    std::array<std::string, 10> texts{"", "", "", "", "", "", "", "int", "1", "0"};  // texts A to J
    std::array<int32_t, 13> words{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 32};
};
void WriteSourcefileSettings(lumo::ArchiveWriter& ar, const SourcefileSettingsOptions& options);

struct WriteVarParamOptions {
    std::vector<uint64_t> values;
    std::vector<std::string> texts;
};
struct WriteVarHistoryOptions {
    int recordVersion = 100;
    int paramVersion = 100;
    std::vector<std::string> names;
    std::vector<std::string> secondTexts;
    std::vector<WriteVarParamOptions> params;
};
void WriteWriteVarHistory(lumo::ArchiveWriter& ar, const WriteVarHistoryOptions& options);

struct TestPointEntryOptions {
    std::string name;
    uint16_t kind = 0x10;  // 0x10 parameter, 0x200 variable parameter, else nothing follows
    int32_t value1 = 1;
    int32_t value2 = 1;
    std::string varText;  // variable parameters only
};
struct AutoInsertOptions {
    int recordVersion = 105;
    std::array<int32_t, 15> words{};  // words[n - 1] is word n
    std::vector<int32_t> wordList;
    int markerVersion = 102;
    int tpInfoVersion = 101;
    std::vector<TestPointEntryOptions> testPoints;
    std::string olderMarkerName;  // markers before 102 store a name instead
    // Pre-process settings (the older, unversioned form for auto-insert 101)
    int preProcessVersion = 105;
    int32_t inactiveCodeSwitch = 0;   // pre-process word 1
    int32_t preProcessWord13 = 0;     // bit 0: the source's own switch is used
    std::vector<std::pair<int32_t, int32_t>> predefined{
        {1, 1}, {1, 1}, {199901, 1}, {1, 1}, {1, 1}, {199712, 1}, {199711, 1}};
    int coverageVersion = 106;
    std::vector<std::string> coverageTexts;
    int stepAttrVersion = 100;
    std::vector<std::string> stepAttrMarkerTexts;
};
void WriteAutoInsertSettings(lumo::ArchiveWriter& ar, const AutoInsertOptions& options);

struct AnalogMonitorOptions {
    int recordVersion = 104;
    int32_t word1 = 0;
    std::vector<int32_t> values;
    // Per channel (as many as the version stores): (source key, step number).
    std::vector<std::vector<std::pair<uint32_t, uint16_t>>> channelSteps;
    int stopConditionVersion = 104;
    std::vector<uint32_t> stopConditions;
};
void WriteAnalogMonitorDataSet(lumo::ArchiveWriter& ar, const AnalogMonitorOptions& options);

struct SourceAnalysisGroupOptions {
    std::string name;
    std::vector<std::pair<std::string, int32_t>> items;
};
struct SourceAnalysisEntryOptions {
    std::vector<std::string> texts;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::array<int32_t, 4> encoding{};
    int32_t word = 0;
    std::vector<SourceAnalysisGroupOptions> groups;
};
struct SourceAnalysisDbOptions {
    int recordVersion = 102;
    std::string databaseText;
    std::vector<SourceAnalysisEntryOptions> entries;
};
void WriteSourceAnalysisDb(lumo::ArchiveWriter& ar, const SourceAnalysisDbOptions& options);

}  // namespace mxgen
