/*
 * Formats 10 ns time stamps as text. TimeText scales the value into the chosen unit in 128-bit
 * arithmetic, DecimalText turns it into digits, and GroupDigits inserts commas.
 */
#include "report/TimeText.h"

#include <algorithm>

namespace lumo {
namespace {

// Decimal digits of a value that may exceed 64 bits (a time in ns).
std::string DecimalText(__int128 value)
{
    const bool negative = value < 0;
    std::string digits;
    do {
        // For a negative value, % gives remainders of zero or less, so digits are negated one by
        // one and the most negative value is never negated whole.
        const int digit = static_cast<int>(value % 10);
        digits.push_back(static_cast<char>('0' + (negative ? -digit : digit)));
        value /= 10;
    } while (value != 0);
    if (negative)
        digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

}  // namespace

const char* TimeUnitSuffix(int unit)
{
    switch (unit) {
    case kTimeUnitUs:
        return "us";
    case kTimeUnitMs:
        return "ms";
    case kTimeUnitS:
        return "s";
    default:
        return "ns";
    }
}

std::string TimeText(int64_t time, int unit, bool withSuffix)
{
    // With 128 bits, the ns scaling by 10 cannot overflow for any int64 input.
    __int128 value = time;
    switch (unit) {
    case kTimeUnitUs:
        // Division truncates towards zero. Example: 250 units (2500 ns) give 2 us.
        value /= 100;
        break;
    case kTimeUnitMs:
        value /= 100000;
        break;
    case kTimeUnitS:
        value /= 100000000;
        break;
    default:
        value *= 10;
        break;
    }
    std::string text = GroupDigits(DecimalText(value));
    if (withSuffix)
        text += TimeUnitSuffix(unit);
    return text;
}

std::string GroupDigits(const std::string& text)
{
    const size_t begin = !text.empty() && text[0] == '-' ? 1 : 0;
    size_t end = begin;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    std::string grouped = text.substr(0, begin);
    for (size_t i = begin; i < end; ++i) {
        // A comma goes before each digit that has a multiple of three digits left. Example:
        // "1234567" becomes "1,234,567".
        if (i > begin && (end - i) % 3 == 0)
            grouped += ',';
        grouped += text[i];
    }
    grouped += text.substr(end);
    return grouped;
}

}  // namespace lumo
