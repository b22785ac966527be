// Time texts in the program-wide time unit.

#include "report/TimeText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace lumo {
namespace {

// Each time counts tens of nanoseconds: 12 prints as 120ns, and 123456 is 1,234,560 ns, which is
// 1,234 us once the remainder is dropped.
TEST(TimeText, UnitsGroupingAndSuffix)
{
    struct Case {
        int64_t time;
        int unit;
        bool suffix;
        const char* text;
    };
    // 1e12 tens of nanoseconds make 1e13 ns, which is 10,000 s. The largest time times ten would
    // overflow int64, yet its ns text still comes out in full.
    const Case cases[] = {
        {0, kTimeUnitNs, false, "0"},
        {12, kTimeUnitNs, true, "120ns"},
        {123456, kTimeUnitNs, false, "1,234,560"},
        {123456, kTimeUnitUs, true, "1,234us"},
        {99, kTimeUnitUs, false, "0"},
        {-123456, kTimeUnitUs, false, "-1,234"},
        {-99, kTimeUnitUs, false, "0"},
        {-100, kTimeUnitUs, false, "-1"},
        {100000, kTimeUnitMs, true, "1ms"},
        {123456789012, kTimeUnitMs, false, "1,234,567"},
        {1000000000000, kTimeUnitS, true, "10,000s"},
        {99999999, kTimeUnitS, true, "0s"},
        // The ns text of the largest time still fits: no 64-bit overflow.
        {std::numeric_limits<int64_t>::max(), kTimeUnitNs, false, "92,233,720,368,547,758,070"},
        {std::numeric_limits<int64_t>::min(), kTimeUnitNs, false, "-92,233,720,368,547,758,080"},
        {5, 9, true, "50ns"},
    };
    // Division cuts toward zero: -99 is -990 ns, which gives 0 us, while -100 gives -1. Unit 9 is
    // none of the named units and prints as ns.
    for (const Case& c : cases)
        EXPECT_EQ(TimeText(c.time, c.unit, c.suffix), c.text) << c.time << " unit " << c.unit;
}

// Commas go every three digits, counted leftward from the decimal point or from the end of the
// digits. A leading minus and any trailing text such as "ns" or ".891" are kept as they are.
TEST(TimeText, GroupsDigitsLeftOfTheDecimalPoint)
{
    struct Case {
        const char* text;
        const char* grouped;
    };
    const Case cases[] = {
        {"", ""},           {"7", "7"},           {"123", "123"},           {"1234", "1,234"},
        {"-123", "-123"},   {"-1234", "-1,234"},  {"1234567.891", "1,234,567.891"},
        {"-", "-"},         {"12345ns", "12,345ns"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupDigits(c.text), c.grouped) << c.text;
}

}  // namespace
}  // namespace lumo
