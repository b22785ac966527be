#pragma once
// A sequence of text lines with random access, as the diff engine compares
// them (the line streams of two source files, for one).

#include <cstdint>
#include <string>

namespace lumo {

class IMXTextStream {
public:
    virtual ~IMXTextStream() = default;

    // Prepares random access to the lines.
    virtual void BuildIndex() = 0;
    // The line at a 0-based index (UTF-8, without its line end); the string is
    // emptied first and false answered for an index outside 0..count-1.
    virtual bool GetLine(int64_t index, std::string& line) = 0;
    virtual int64_t GetLineCount() const = 0;
    // A slot that does nothing; kept so the interface keeps its four operations.
    virtual void Reserved() {}
};

}  // namespace lumo
