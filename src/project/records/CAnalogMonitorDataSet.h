#pragma once
// The analog monitor data set of a test environment: the host's analog
// monitor channels, each with the steps that mark it, its settings and the
// playback stop condition.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "project/records/CPlaybackStopCondition.h"

namespace lumo {
class ArchiveReader;

class CAnalogMonitorDataSet {
public:
    static constexpr int32_t kNewestVersion = 104;
    static constexpr size_t kChannelCount = 20;
    static constexpr size_t kValueCount = 20;

    // A step as the record names it; the project resolves it.
    struct StepRef {
        uint32_t sourceKey = 0;
        uint16_t stepNumber = 0;
        bool operator==(const StepRef&) const = default;
    };

    struct Channel {
        std::array<int32_t, 2> pair1{0, 0};
        std::array<int32_t, 2> pair2{1, 0};
        int32_t last = 1;
        bool operator==(const Channel&) const = default;
    };

    CAnalogMonitorDataSet() { Reset(); }

    // Throws UserException for versions above 104, for version 102 (an
    // arrangement this program does not read) and for records before 104
    // whose value list is shorter than 20 (their completion is not known).
    void Read(ArchiveReader& ar, int fileVersion);
    void Reset();

    // Drops the step pairs for which resolves() is false (steps the project
    // does not have).
    void DropUnresolvedSteps(const std::function<bool(const StepRef&)>& resolves);

    int32_t version = kNewestVersion;
    int32_t word1 = 0;
    std::vector<int32_t> values;
    std::array<std::vector<StepRef>, kChannelCount> channelSteps;
    int32_t word2 = 0;
    int32_t word3 = 0;
    std::array<int32_t, 2> settingsHead{};
    std::array<int32_t, 11> settings{};
    std::array<Channel, kChannelCount> channels;
    CPlaybackStopCondition stopCondition;

private:
    static size_t ChannelsStored(int32_t v);
    void ReadChannelSettings(ArchiveReader& ar);
};

}  // namespace lumo
