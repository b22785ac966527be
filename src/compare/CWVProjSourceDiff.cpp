/*
 * Both text streams are read into normalised line tables for the length of one search. Each table
 * has a flat text buffer, per-line offsets and a "next participating line" array. EqualRun walks
 * both tables past lines that take no part, while Compare reduces it to a one-line test. The
 * tables are cleared once the search ends.
 */
#include "compare/CWVProjSourceDiff.h"

#include <algorithm>

namespace lumo {

void CWVProjSourceDiff::Reset()
{
    m_lines1.Clear();
    m_lines2.Clear();
    CDiffEngine::Reset();
}

// Example: "f(__MxStep 7, x)" becomes "f(, x)". Without a following comma, "g(__MxStep 7)" becomes
// "g()", because the last character is kept.
bool CWVProjSourceDiff::NormaliseLine(std::string& line, const char* testPointKeyword)
{
    // A function-call test point also holds the plain keyword: test it first.
    if (line.find(kFunctionCallKeyword) != std::string::npos) {
        const size_t step = line.find(kStepArgumentKeyword);
        if (step == std::string::npos)
            return true;
        size_t rest = line.find(',', step);
        if (rest == std::string::npos) {
            rest = line.size() - 1;  // the last character (UTF-8: its first byte)
            // Steps back to the lead byte of a multi-byte UTF-8 character, so the kept tail is a
            // whole character.
            while (rest > step && (static_cast<unsigned char>(line[rest]) & 0xC0) == 0x80)
                --rest;
        }
        line.erase(step, rest - step);
        return true;
    }
    const size_t tag = line.find(kBraceCommentTag);
    if (tag != std::string::npos) {
        line.resize(tag);
        return true;
    }
    // Lines with a plain test-point call take no part; every other line does.
    return line.find(testPointKeyword) == std::string::npos;
}

// The arrays are sized count + 2: index 0 is unused, 1..count are lines, and count + 1 is the end
// sentinel.
void CWVProjSourceDiff::NormalisedLines::Load(IMXTextStream& stream, const char* testPointKeyword)
{
    Clear();
    m_count = stream.GetLineCount();
    const auto size = static_cast<size_t>(m_count) + 2;
    m_start.assign(size, 0);
    m_next.assign(size, m_count + 1);
    std::vector<bool> takesPart(size, false);
    std::string line;
    for (int64_t p = 1; p <= m_count; ++p) {
        stream.GetLine(p - 1, line);
        // The offset is recorded even for non-participating lines, so their Text() is empty.
        m_start[static_cast<size_t>(p)] = m_text.size();
        if (NormaliseLine(line, testPointKeyword)) {
            takesPart[static_cast<size_t>(p)] = true;
            m_text += line;
        }
    }
    m_start[static_cast<size_t>(m_count) + 1] = m_text.size();
    for (int64_t p = m_count; p >= 1; --p)
        m_next[static_cast<size_t>(p)] = takesPart[static_cast<size_t>(p)] ? p : m_next[static_cast<size_t>(p) + 1];
}

void CWVProjSourceDiff::NormalisedLines::Clear()
{
    m_count = 0;
    // Assigns fresh objects so the buffers' memory is released, not just emptied.
    m_text = std::string();
    m_start = {};
    m_next = {};
}

// Valid for p in 1..Count(); the next offset marks the end.
std::string_view CWVProjSourceDiff::NormalisedLines::Text(int64_t p) const
{
    const auto begin = m_start[static_cast<size_t>(p)];
    return std::string_view(m_text).substr(begin, m_start[static_cast<size_t>(p) + 1] - begin);
}

bool CWVProjSourceDiff::Search(const diff::SearchSetup& setup)
{
    m_lines1.Load(*FirstStream(), TestPointKeyword());
    m_lines2.Load(*SecondStream(), TestPointKeyword());
    // With equal counts this stays false, so the second sequence is treated as the longer one.
    m_longerIsFirst = m_lines2.Count() < m_lines1.Count();
    const bool finished = CDiffEngineBase::Search(setup);
    m_lines1.Clear();
    m_lines2.Clear();
    return finished;
}

int64_t CWVProjSourceDiff::EqualRun(int64_t i1, int64_t i2, int64_t limit)
{
    // In the engine's terms: A the longer sequence (x), B the shorter (y).
    const NormalisedLines& a = m_longerIsFirst ? m_lines1 : m_lines2;
    const NormalisedLines& b = m_longerIsFirst ? m_lines2 : m_lines1;
    const int64_t y = (m_longerIsFirst ? i2 : i1);  // B's lines passed so far
    int64_t x = a.Next((m_longerIsFirst ? i1 : i2) + 1);
    int64_t yB = b.Next(y + 1);
    int64_t last = y + 1;
    bool matched = false;
    // The limit is checked only after a first match, so at least one equal pair is always tried.
    while (x <= a.Count() && yB <= b.Count() && (!matched || last - y < limit) && a.Text(x) == b.Text(yB)) {
        last = yB;
        matched = true;
        x = a.Next(x + 1);
        yB = b.Next(yB + 1);
    }
    // Only possible without a match: B's line y + 1 takes part but differs, so nothing is passed.
    // If that line is a test-point line instead, the result is 1.
    if (yB == last)
        return 0;
    return std::min(last - y, limit);
}

// An empty file makes every pair unequal, avoiding runs over tables without lines.
int CWVProjSourceDiff::Compare(int64_t i1, int64_t i2)
{
    if (m_lines1.Count() == 0 || m_lines2.Count() == 0)
        return 1;
    return EqualRun(i1, i2, 1) > 0 ? 0 : 1;
}

}  // namespace lumo
