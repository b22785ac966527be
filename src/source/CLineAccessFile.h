#pragma once
// A source file with random access by line number: the line index records,
// for every line, the raw position of the block the line starts in and the
// line's offset in that block's decoded text (in converter mode only the
// offset in the converted text). Reading a line of another block costs one
// seek and one block decode; neighbouring lines reuse the decoded block.

#include "source/CUnicodeFile.h"
#include "source/IMXTextStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class CLineAccessFile : public CUnicodeFile, public IMXTextStream {
public:
    // Opens the stored path for reading; throws FileException when it cannot.
    CLineAccessFile(const CEncoding& imposed, const std::string& storedPath);
    ~CLineAccessFile() override;

    void BuildIndex() override;
    bool GetLine(int64_t index, std::string& line) override;
    bool GetLineUtf16(int64_t index, std::u16string& line);
    int64_t GetLineCount() const override { return static_cast<int64_t>(m_lines.size()); }

    void Close() override;

private:
    bool MoveToLine(int64_t index);

    std::vector<TextPosition> m_lines;
};

}  // namespace lumo
