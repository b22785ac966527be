#pragma once
// The text a source view shows, line by line, as the colouring reads it.

#include <cstdint>
#include <string_view>

namespace lumo {

class ISourceLines {
public:
    virtual ~ISourceLines() = default;
    virtual int64_t LineCount() const = 0;
    // The line with its line end (LF, CR or CR LF; the last line has none).
    // The view stays valid until the next call.
    virtual std::u16string_view Line(int64_t index) const = 0;
};

// The length of a line without its line end.
inline size_t LineContentLength(std::u16string_view line)
{
    size_t length = line.size();
    if (length > 0 && line[length - 1] == u'\n')
        --length;
    if (length > 0 && line[length - 1] == u'\r')
        --length;
    return length;
}

}  // namespace lumo
