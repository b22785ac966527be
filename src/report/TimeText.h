#pragma once
// Times as the program shows them: a count of 10 ns time-stamp units in the
// program-wide time unit, with integer arithmetic, "," between groups of
// three digits and, where asked, the unit's suffix.

#include <cstdint>
#include <string>

namespace lumo {

enum TimeUnit : int { kTimeUnitNs = 0, kTimeUnitUs = 1, kTimeUnitMs = 2, kTimeUnitS = 3 };

// "ns", "us", "ms" or "s"; an unknown unit counts as ns.
const char* TimeUnitSuffix(int unit);

// The time (10 ns units) in the unit: ns ×10, us /100, ms /100000, s /100000000
// (division towards zero).
std::string TimeText(int64_t time, int unit, bool withSuffix = false);

// Puts "," between groups of three digits of the digit run at the start of
// text (after a leading '-'), up to the first character that is no digit.
std::string GroupDigits(const std::string& text);

}  // namespace lumo
