#pragma once
// What is wrong with a view filter before it is stored: bounds in the wrong
// order, ranges outside what the record can hold, cores beyond 63. Problems
// are never mended silently; the filter dialog explains them and keeps OK
// off, and the command line refuses the filter.
//
// Warnings name conditions that are valid but most likely not meant (a
// "show only" condition with nothing chosen hides every record).

#include <string>
#include <vector>

namespace lumo {

class CRARepViewFilter;

struct FilterProblem {
    int kind = 0;         // the condition kind
    bool blocking = true; // false: a warning the filter may be stored with
    std::string text;
};

// The problems of the switched-on conditions, in the order of the kinds.
std::vector<FilterProblem> FindFilterProblems(const CRARepViewFilter& filter);
// The first blocking problem's text; empty when the filter may be stored.
std::string FirstBlockingProblem(const CRARepViewFilter& filter);

// The highest core a filter can name.
constexpr int kHighestFilterCore = 63;

}  // namespace lumo
