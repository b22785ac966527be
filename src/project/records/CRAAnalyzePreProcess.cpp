/*
 * Reads the pre-process settings in two layouts: the versioned Read and ReadOlderForm, which is
 * stored without a version. Both start from Reset, fill the words in a fixed order with the text
 * and the six string lists between them, and read the predefined value pairs near the end. The
 * name and default tables below are parallel: entry i of one belongs to entry i of the other.
 */
#include "project/records/CRAAnalyzePreProcess.h"

#include "platform/ArchiveReader.h"
#include "project/records/RecordReading.h"

namespace lumo {

namespace {

constexpr std::array<const char*, CRAAnalyzePreProcess::kPredefinedCount> kPredefinedNames = {
    "__STDC__",        "__STDC_HOSTED__",         "__STDC_VERSION__",      "__STDC_IEC_559__",
    "__STDC_IEC_559_COMPLEX__", "__STDC_IEC_559_10646__", "__cplusplus"};
constexpr std::array<int32_t, CRAAnalyzePreProcess::kPredefinedCount> kPredefinedDefaults = {
    1, 1, 199901, 1, 1, 199712, 199711};

}  // namespace

std::string CRAAnalyzePreProcess::PredefinedName(size_t index)
{
    // Index 7 and above give an empty name.
    return index < kPredefinedNames.size() ? kPredefinedNames[index] : std::string();
}

void CRAAnalyzePreProcess::Reset()
{
    version = kNewestVersion;
    words = {0, 2, 2, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    text.clear();
    for (auto& list : textLists)
        list.clear();
    predefinedValues.clear();
    // Seven defaults, each enabled.
    for (int32_t value : kPredefinedDefaults)
        predefinedValues.push_back({value, 1});
}

void CRAAnalyzePreProcess::Read(ArchiveReader& ar)
{
    Reset();
    version = ar.ReadInt32();
    records::CheckNotNewer("pre-process settings", version, kNewestVersion);
    words[0] = ar.ReadInt32();
    text = ar.ReadString();
    // Archive order is not word order: word 1, the text, words 2 and 3, then word 4 only from 104,
    // then word 5.
    records::ReadInt32s(ar, words, 1, 2);
    if (version >= 104)
        words[3] = ar.ReadInt32();
    words[4] = ar.ReadInt32();
    ReadTextLists(ar);
    records::ReadInt32s(ar, words, 5, 3);
    if (version >= 104)
        words[8] = ar.ReadInt32();
    // The count is always read. From 103 it says how many pairs follow; older records discard four
    // pairs and then read exactly seven, whatever the count says.
    uint32_t count = records::ReadInt32Count(ar, "predefined value");
    if (version >= 103) {
        ReadPredefinedPairs(ar, count);
    } else {
        // Older records held four more values before the seven that remain.
        DiscardFourPairs(ar);
        ReadPredefinedPairs(ar, kPredefinedCount);
    }
    words[9] = ar.ReadInt32();
    if (version >= 102)
        words[10] = ar.ReadInt32();
    if (version >= 105)
        words[11] = ar.ReadInt32();
    words[12] = ar.ReadInt32();
    if (version >= 101)
        words[13] = ar.ReadInt32();
}

void CRAAnalyzePreProcess::ReadOlderForm(ArchiveReader& ar)
{
    Reset();
    version = 0;
    words[0] = ar.ReadInt32();
    text = ar.ReadString();
    records::ReadInt32s(ar, words, 1, 2);
    words[4] = ar.ReadInt32();
    ReadTextLists(ar);
    records::ReadInt32s(ar, words, 5, 3);
    // Consumed but not used; seven pairs are read regardless.
    ar.ReadInt32();  // the count, always seven
    DiscardFourPairs(ar);
    ReadPredefinedPairs(ar, kPredefinedCount);
    words[9] = ar.ReadInt32();
}

// The pairs replace the defaults from the first; a short list keeps the
// defaults of the names it lacks.
void CRAAnalyzePreProcess::ReadPredefinedPairs(ArchiveReader& ar, uint32_t count)
{
    // Relies on predefinedValues still holding the Reset defaults. A count of 5 reads five pairs
    // and keeps the defaults for the last two; a count of 9 keeps all nine.
    std::vector<PredefinedValue> read;
    for (uint32_t i = 0; i < count; ++i) {
        PredefinedValue pair;
        pair.value = ar.ReadInt32();
        pair.enabled = ar.ReadInt32();
        read.push_back(pair);
    }
    for (size_t i = read.size(); i < kPredefinedCount; ++i)
        read.push_back(predefinedValues[i]);
    predefinedValues = std::move(read);
}

void CRAAnalyzePreProcess::DiscardFourPairs(ArchiveReader& ar)
{
    // Four pairs of two int32 values each, so 32 bytes.
    ar.Skip(4 * 2 * sizeof(int32_t));
}

void CRAAnalyzePreProcess::ReadTextLists(ArchiveReader& ar)
{
    for (auto& list : textLists)
        list = ar.ReadStringArray();
}

}  // namespace lumo
