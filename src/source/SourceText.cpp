/*
 * Holds a decoded text together with the offset where each line starts. Assign rebuilds that
 * index, and Line and LineContent cut views out of the text with it. LoadSourceText reads a file
 * through CUnicodeFile in chunks of 65536 units, reports progress as it goes, and then hands the
 * decoded text to Assign. Views point into m_text, so they last only until the next Assign.
 */
#include "source/SourceText.h"

#include "platform/IProgress.h"
#include "source/CUnicodeFile.h"
#include "source/SourceCodeTypes.h"

#include <algorithm>

namespace lumo {

void SourceText::Assign(std::u16string text)
{
    m_text = std::move(text);
    m_lineStarts.clear();
    // The first line always starts at 0, so an empty text still has one line.
    m_lineStarts.push_back(0);
    const size_t n = m_text.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = m_text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        // CR LF counts as one break. "a\r\nb" gives the starts 0 and 3, and "a\rb" gives 0 and 2.
        // A line end at the very end pushes n, which makes an empty last line.
        if (c == u'\r' && i + 1 < n && m_text[i + 1] == u'\n')
            ++i;
        m_lineStarts.push_back(i + 1);
    }
}

std::u16string_view SourceText::Line(int64_t index) const
{
    const size_t i = static_cast<size_t>(index);
    // at() throws std::out_of_range for an index past the last line. A negative index turns into a
    // huge size_t and throws too.
    const size_t start = m_lineStarts.at(i);
    // The line's end is the next line's start, so the view includes its line end.
    const size_t end = i + 1 < m_lineStarts.size() ? m_lineStarts[i + 1] : m_text.size();
    return std::u16string_view(m_text).substr(start, end - start);
}

std::u16string_view SourceText::LineContent(int64_t index) const
{
    const std::u16string_view line = Line(index);
    return line.substr(0, LineContentLength(line));
}

SourceLoadResult LoadSourceText(const std::string& storedPath, SourceText& text, IProgress* progress,
                                FileError* error)
{
    CUnicodeFile file;
    if (!file.Open(storedPath, CUnicodeFile::kModeRead | CUnicodeFile::kShareDenyNone, error))
        return SourceLoadResult::OpenFailed;
    const uint64_t length = file.GetLength();
    const bool utf16 = file.CodeType() >= kCodeUtf16LeBom && file.CodeType() <= kCodeUtf16Be;
    std::u16string decoded;
    // A UTF-16 code has two bytes per unit; any other code is reserved one unit per byte.
    decoded.reserve(static_cast<size_t>(utf16 ? length / 2 : length));
    std::vector<char16_t> chunk(size_t{1} << 16);
    int reported = -1;
    // ReadText answers the number of units it read, and 0 ends the loop.
    while (size_t units = file.ReadText(chunk.data(), chunk.size())) {
        decoded.append(chunk.data(), units);
        if (progress == nullptr || length == 0)
            continue;
        // The position is clamped to the length, so the percentage never exceeds 100. It is
        // reported only when it changes, so each percentage is reported at most once.
        const int percent = static_cast<int>(std::min<uint64_t>(file.GetPosition(), length) * 100 / length);
        if (percent != reported) {
            reported = percent;
            // When Report answers false the load stops, and the caller's text is left untouched.
            if (!progress->Report(percent))
                return SourceLoadResult::Cancelled;
        }
    }
    // The buffer shrinks when capacity exceeds size by more than a quarter. With capacity 100 and
    // size 70, 20 > 17, so it shrinks; with size 85, 20 > 21 is false, so it is kept.
    if (decoded.capacity() / 5 > decoded.size() / 4)
        decoded.shrink_to_fit();  // a multi-byte code took fewer units than bytes
    text.Assign(std::move(decoded));
    return SourceLoadResult::Loaded;
}

}  // namespace lumo
