#pragma once
// The line difference of two versions of one instrumented source file, as the
// step attacher needs it to tell which regions of the file are unchanged.
// The instrumenting tool renumbers its test points between versions, so lines
// are compared normalised: a line holding a test-point call takes no part, the
// step argument of a function-call test point is removed, and the tool's brace
// comments are cut off.
//
// Element p of a sequence is line p of its file (1-based), so the positions
// of the difference items are the line numbers that steps carry.
//
// A run of equal lines may pass over a different number of test-point lines
// on the two sides. The search path keeps only the lines it passed in the
// shorter sequence (up to the last equal pair) and takes the same number in
// the longer one; the step attacher absorbs the difference when it pairs the
// steps of an unchanged stretch. Likewise a run that starts on a test-point
// line of the shorter sequence and finds no equal pair still passes that one
// line.

#include "compare/CDiffEngine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class CWVProjSourceDiff : public CDiffEngine {
public:
    static constexpr const char* kFunctionCallKeyword = "__MxTestPointFuncCall";
    static constexpr const char* kStepArgumentKeyword = "__MxStep";
    static constexpr const char* kBraceCommentTag = "/** MX-BC";

    void Reset() override;

    // Normalises a line in place; false when it takes no part (it holds a
    // test-point call that is not a function-call test point).
    static bool NormaliseLine(std::string& line, const char* testPointKeyword);

protected:
    int Compare(int64_t i1, int64_t i2) override;
    int64_t EqualRun(int64_t i1, int64_t i2, int64_t limit) override;
    bool Search(const diff::SearchSetup& setup) override;

private:
    // The normalised lines of one sequence, read once per run.
    class NormalisedLines {
    public:
        void Load(IMXTextStream& stream, const char* testPointKeyword);
        void Clear();
        int64_t Count() const { return m_count; }
        // The first element from p on that takes part; Count() + 1 when none.
        int64_t Next(int64_t p) const { return p > m_count ? m_count + 1 : m_next[static_cast<size_t>(p)]; }
        std::string_view Text(int64_t p) const;

    private:
        int64_t m_count = 0;
        std::string m_text;             // the normalised lines one after another
        std::vector<uint64_t> m_start;  // element p's text starts at m_start[p]; [count + 1] = end
        std::vector<int64_t> m_next;
    };

    // The engine's arrangement: the longer sequence (the second when both are
    // equally long) is the one whose passed lines a run does not count.
    bool m_longerIsFirst = false;
    NormalisedLines m_lines1;
    NormalisedLines m_lines2;
};

}  // namespace lumo
