// The compare settings: their record, and the grading of differences.

#include "compare/CLumoCompareSettings.h"
#include "mxgen/LumoSettingsWriter.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

// Checks the defaults, then that Write followed by Read gives back equal settings. The record is
// 22 bytes: a four-byte version, then for the small side and then the large side a flag byte, a
// four-byte limit and a four-byte colour.
TEST(CompareSettings, DefaultsAndRoundTrip)
{
    CLumoCompareSettings defaults;
    EXPECT_FALSE(defaults.markSmall);
    EXPECT_EQ(defaults.smallLimit, 100);
    EXPECT_EQ(defaults.smallColor, Rgb(187, 255, 252));
    EXPECT_FALSE(defaults.markLarge);
    EXPECT_EQ(defaults.largeLimit, 1000);
    EXPECT_EQ(defaults.largeColor, Rgb(251, 202, 191));

    CLumoCompareSettings settings;
    settings.markSmall = true;
    // A negative limit and one far past any short range check that each limit round-trips as a
    // full signed 32-bit value.
    settings.smallLimit = -7;
    settings.smallColor = 0x00ABCDEF;
    settings.markLarge = true;
    settings.largeLimit = 123456789;
    settings.largeColor = 0x00010203;
    ArchiveWriter writer;
    settings.Write(writer);
    EXPECT_EQ(writer.Bytes().size(), 4u + 1 + 4 + 4 + 1 + 4 + 4);
    // The version leads the record and is stored little-endian, so its low byte comes first.
    EXPECT_EQ(writer.Bytes()[0], 100);  // version
    ArchiveReader ar(writer.Bytes(), "compare");
    CLumoCompareSettings read;
    read.Read(ar);
    // AtEnd shows that Read takes exactly the bytes Write produced, no more and no fewer.
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(read, settings);
}

// The same fields are written under versions 100, 0, 99, 101, -1 and 7777. Read must give
// identical settings for each, so the stored version never changes how the rest of the record is
// read.
TEST(CompareSettings, EveryVersionReadsAlike)
{
    mxgen::CompareSettingsOptions options;
    options.markSmall = true;
    options.smallLimit = 50;
    options.smallColor = 0x112233;
    options.markLarge = false;
    options.largeLimit = 5000;
    options.largeColor = 0x445566;
    CLumoCompareSettings expected;
    expected.markSmall = true;
    expected.smallLimit = 50;
    expected.smallColor = 0x112233;
    expected.largeLimit = 5000;
    expected.largeColor = 0x445566;
    for (int32_t version : {100, 0, 99, 101, -1, 7777}) {
        options.version = version;
        ArchiveWriter writer;
        mxgen::WriteCompareSettings(writer, options);
        ArchiveReader ar(writer.Bytes(), "compare");
        CLumoCompareSettings read;
        read.Read(ar);
        EXPECT_EQ(read, expected) << "version " << version;
    }
}

// Flag bytes of 0x80 and 2 both read as true, not only 1. Then every prefix of the record must
// make Read throw ArchiveException.
TEST(CompareSettings, AnyNonZeroByteIsTrueAndCutsAreCleanErrors)
{
    ArchiveWriter writer;
    writer.WriteInt32(100);
    writer.WriteByte(0x80);
    writer.WriteInt32(1);
    writer.WriteUInt32(2);
    writer.WriteByte(2);
    writer.WriteInt32(3);
    writer.WriteUInt32(4);
    const std::vector<uint8_t>& full = writer.Bytes();
    ArchiveReader ar(full, "compare");
    CLumoCompareSettings read;
    read.Read(ar);
    EXPECT_TRUE(read.markSmall);
    EXPECT_TRUE(read.markLarge);
    // The cut runs from 0 to one byte short of the full record. This covers an empty stream, a
    // half-read version or limit, and a colour missing only its last byte.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        ArchiveReader shortReader(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<ptrdiff_t>(cut)), "cut");
        CLumoCompareSettings settings;
        EXPECT_THROW(settings.Read(shortReader), ArchiveException) << "cut at " << cut;
    }
}

TEST(CompareSettings, GradeOfADifference)
{
    // In the rows with limits 100/1000, a difference up to the small limit inclusive is small, 101
    // to 999 is none, and 1000 or more is large. A negative small limit marks nothing small, even
    // 0, while a negative large limit makes every difference large.
    struct Case {
        bool markSmall, markLarge;
        int32_t smallLimit, largeLimit;
        uint64_t difference;
        CLumoCompareSettings::DifferenceGrade grade;
    } const cases[] = {
        {false, false, 100, 1000, 0, CLumoCompareSettings::kNone},
        {false, false, 100, 1000, 5000, CLumoCompareSettings::kNone},
        {true, true, 100, 1000, 50, CLumoCompareSettings::kSmall},
        {true, true, 100, 1000, 100, CLumoCompareSettings::kSmall},
        {true, true, 100, 1000, 101, CLumoCompareSettings::kNone},
        {true, true, 100, 1000, 500, CLumoCompareSettings::kNone},
        {true, true, 100, 1000, 999, CLumoCompareSettings::kNone},
        {true, true, 100, 1000, 1000, CLumoCompareSettings::kLarge},
        {true, true, 100, 1000, 2000, CLumoCompareSettings::kLarge},
        {false, true, 100, 1000, 50, CLumoCompareSettings::kNone},
        {true, false, 100, 1000, 2000, CLumoCompareSettings::kNone},
        // small is asked first when the limits overlap
        {true, true, 1000, 100, 500, CLumoCompareSettings::kSmall},
        // a difference beyond 32 bits is large, never small by its low bits
        {true, true, 100, 1000, (uint64_t{1} << 32) + 5, CLumoCompareSettings::kLarge},
        {true, false, 100, 1000, (uint64_t{1} << 32) + 5, CLumoCompareSettings::kNone},
        {true, true, -1, 1000, 0, CLumoCompareSettings::kNone},
        {true, true, 0, 1000, 0, CLumoCompareSettings::kSmall},
        {false, true, 100, -5, 0, CLumoCompareSettings::kLarge},
    };
    for (const Case& c : cases) {
        CLumoCompareSettings settings;
        settings.markSmall = c.markSmall;
        settings.markLarge = c.markLarge;
        settings.smallLimit = c.smallLimit;
        settings.largeLimit = c.largeLimit;
        // Each row uses fresh settings, so the colours keep their defaults and only the four
        // fields set here feed Grade.
        EXPECT_EQ(settings.Grade(c.difference), c.grade)
            << c.markSmall << c.markLarge << " " << c.smallLimit << "/" << c.largeLimit << " d=" << c.difference;
    }
    EXPECT_EQ(CLumoCompareSettings::Difference(10, 250), 240u);
    EXPECT_EQ(CLumoCompareSettings::Difference(250, 10), 240u);
    // Difference returns the unsigned distance. The span from INT64_MIN to INT64_MAX, which is
    // 2^64-1, fits exactly without signed overflow.
    EXPECT_EQ(CLumoCompareSettings::Difference(INT64_MIN, INT64_MAX), UINT64_MAX);
}

}  // namespace
}  // namespace lumo
