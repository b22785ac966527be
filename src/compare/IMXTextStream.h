#pragma once
// A sequence of text lines with random access: what the line diff compares.
// Source files implement it with their line index.

#include <cstdint>
#include <string>

namespace lumo {

class IMXTextStream {
public:
    virtual ~IMXTextStream() = default;
    // Prepares random access to the lines.
    virtual void BuildIndex() = 0;
    // Empties line first; false for an index outside 0..count-1.
    virtual bool GetLine(int64_t index, std::string& line) = 0;
    virtual int64_t GetLineCount() = 0;
};

}  // namespace lumo
