/*
 * Reads the analog monitor data set, starting from the Reset defaults. The record's own version
 * decides the width of the first word, the minimum number of values, how many channels store steps
 * and settings, and whether channel settings exist at all. The stop condition is read last, with
 * the file version. Steps stay as unresolved source key and step number pairs until
 * DropUnresolvedSteps filters them with the caller's predicate.
 */
#include "project/records/CAnalogMonitorDataSet.h"

#include <algorithm>

#include "platform/ArchiveReader.h"
#include "platform/Exceptions.h"
#include "platform/TextFormat.h"
#include "project/records/RecordReading.h"

namespace lumo {

namespace {
constexpr const char* kRecord = "analog monitor data set";
}

void CAnalogMonitorDataSet::Reset()
{
    version = kNewestVersion;
    word1 = 0;
    values.clear();
    for (auto& steps : channelSteps)
        steps.clear();
    word2 = 0;
    word3 = 0;
    settingsHead = {500000, 0};
    settings = {400, 10, 0, 0, 0, 255, 255, 4095, 1, 1, 1};
    channels.fill(Channel());
    stopCondition.Reset();
}

size_t CAnalogMonitorDataSet::ChannelsStored(int32_t v)
{
    // 104 gives 20, 103 gives 10, anything lower gives 3; channels past that count keep their
    // Reset state in both channelSteps and channels.
    if (v >= 104)
        return 20;
    return v == 103 ? 10 : 3;
}

void CAnalogMonitorDataSet::Read(ArchiveReader& ar, int fileVersion)
{
    Reset();
    version = ar.ReadInt32();
    records::CheckNotNewer(kRecord, version, kNewestVersion);
    // Version 102 is refused even though it is not newer than kNewestVersion.
    if (version == 102)
        records::RefuseVersion(kRecord, version);
    // From 103 the word is 32 bits; before that it is a 16-bit value widened.
    word1 = version >= 103 ? ar.ReadInt32() : ar.ReadUInt16();
    uint32_t valueCount = records::ReadInt32Count(ar, "analog monitor value");
    // Before 104 at least 20 values are required: 18 throws, 25 are all kept. From 104 any count
    // is taken as stored.
    if (version < 104 && valueCount < kValueCount)
        throw UserException(FormatText(
            "The %s record of version %d holds %u values; this program cannot complete them to %u.",
            {kRecord, version, valueCount, static_cast<unsigned>(kValueCount)}));
    for (uint32_t i = 0; i < valueCount; ++i)
        values.push_back(ar.ReadInt32());
    for (size_t channel = 0; channel < ChannelsStored(version); ++channel) {
        uint32_t stepCount = records::ReadInt32Count(ar, "analog monitor step");
        for (uint32_t i = 0; i < stepCount; ++i) {
            StepRef step;
            step.sourceKey = ar.ReadUInt32();
            step.stepNumber = ar.ReadUInt16();
            channelSteps[channel].push_back(step);
        }
    }
    word2 = ar.ReadInt32();
    word3 = ar.ReadInt32();
    // Before 103 there are no channel settings, and the defaults from Reset remain.
    if (version >= 103)
        ReadChannelSettings(ar);
    stopCondition.Read(ar, fileVersion);
}

void CAnalogMonitorDataSet::ReadChannelSettings(ArchiveReader& ar)
{
    records::ReadInt32s(ar, settingsHead);
    records::ReadInt32s(ar, settings);
    for (size_t channel = 0; channel < ChannelsStored(version); ++channel) {
        Channel& c = channels[channel];
        records::ReadInt32s(ar, c.pair1);
        records::ReadInt32s(ar, c.pair2);
        c.last = ar.ReadInt32();
    }
}

void CAnalogMonitorDataSet::DropUnresolvedSteps(const std::function<bool(const StepRef&)>& resolves)
{
    for (auto& steps : channelSteps)
        std::erase_if(steps, [&](const StepRef& step) { return !resolves(step); });
}

}  // namespace lumo
