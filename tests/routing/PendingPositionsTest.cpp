// The packed list of pending route item positions: every position comes back
// in the order it was added, whatever the gaps between them, and the usual
// small gaps take one byte each.

#include "routing/PendingPositions.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace lumo {
namespace {

// The name becomes the test name, through both PrintTo and the name lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct Case {
    const char* name;
    std::vector<uint64_t> positions;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The iterators decode the positions one after another from the packed bytes.
std::vector<uint64_t> Decoded(const PendingPositions& list)
{
    return std::vector<uint64_t>(list.begin(), list.end());
}

class PendingPositionsRoundTrip : public ::testing::TestWithParam<Case> {};

// The test checks both ways of reading: walking from begin to end, and random access with At(i).
TEST_P(PendingPositionsRoundTrip, GivesBackEveryPositionInOrder)
{
    PendingPositions list;
    for (uint64_t position : GetParam().positions)
        list.Add(position);
    ASSERT_EQ(list.size(), GetParam().positions.size());
    EXPECT_EQ(Decoded(list), GetParam().positions);
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list.At(i), GetParam().positions[i]) << i;
}

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

// The cases cover gaps near the seven-bit borders, values beyond 32 bits, the largest uint64, a
// step back down to zero, falling positions and a repeated position.
INSTANTIATE_TEST_SUITE_P(
    Gaps, PendingPositionsRoundTrip,
    ::testing::Values(Case{"FirstAtZero", {0, 1, 2, 3}},
                      Case{"GapsAroundSevenBitBorders", {63, 64, 127, 128, 255, 16383, 16384, 16447}},
                      Case{"BeyondFourBillion", {5, 0x1'0000'0005ull, 0xFFFF'FFFF'FFFFull}},
                      Case{"LargestPositions", {kMax - 1, kMax}},
                      Case{"FromTheLargestBackToZero", {kMax, 0, kMax}},
                      Case{"SmallerThanTheOneBefore", {100, 40, 41, 7}},
                      Case{"SamePositionTwice", {9, 9}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// 10,000 positions 3 apart: each gap takes one byte, and the first position may add a few bytes
// more, so the total stays within 10,004.
TEST(PendingPositionsTest, SmallGapsTakeOneByteEachAndClearStartsAgain)
{
    PendingPositions list;
    for (uint64_t position = 1'000'000'000; list.size() < 10'000; position += 3)
        list.Add(position);
    EXPECT_LE(list.Bytes(), 10'000u + 4u) << "the first position may take several bytes";
    // After clear, adding starts from scratch, and At past the single item throws
    // std::out_of_range.
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    list.Add(2);
    EXPECT_EQ(Decoded(list), std::vector<uint64_t>{2});
    EXPECT_THROW(list.At(1), std::out_of_range);
}

}  // namespace
}  // namespace lumo
