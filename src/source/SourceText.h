#pragma once
// A decoded source text held whole, with the start of every line. Lines end
// at LF, CR or CR LF, as a text control breaks them; a text that ends with a
// line end has an empty last line, and an empty text has one empty line.

#include "source/ISourceLines.h"

#include <string>
#include <vector>

namespace lumo {

class IProgress;
struct FileError;

class SourceText : public ISourceLines {
public:
    SourceText() { Assign({}); }
    explicit SourceText(std::u16string text) { Assign(std::move(text)); }

    void Assign(std::u16string text);
    const std::u16string& Text() const { return m_text; }

    int64_t LineCount() const override { return static_cast<int64_t>(m_lineStarts.size()); }
    std::u16string_view Line(int64_t index) const override;
    // The line without its line end.
    std::u16string_view LineContent(int64_t index) const;
    // The position of the line's first character in the text.
    size_t LineStart(int64_t index) const { return m_lineStarts.at(static_cast<size_t>(index)); }

private:
    std::u16string m_text;
    std::vector<size_t> m_lineStarts;
};

enum class SourceLoadResult { Loaded, OpenFailed, Cancelled };

// Reads a source file (a stored path) in whatever character code it has,
// with progress by the share of the file read.
SourceLoadResult LoadSourceText(const std::string& storedPath, SourceText& text, IProgress* progress = nullptr,
                                FileError* error = nullptr);

}  // namespace lumo
