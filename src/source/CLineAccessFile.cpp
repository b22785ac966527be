/*
 * Adds random access by line to the decoded file. BuildIndex reads every line once and stores the
 * text position where each line begins. GetLine and GetLineUtf16 jump back to a stored position
 * and read one line, so the index must be built before any lookup, and Close drops it.
 */
#include "source/CLineAccessFile.h"

#include "platform/Exceptions.h"

namespace lumo {

CLineAccessFile::CLineAccessFile(const CEncoding& imposed, const std::string& storedPath)
{
    FileError error;
    if (!Open(storedPath, kModeRead | kShareDenyNone, &error, imposed))
        throw FileException(error.message, error.osError);
}

CLineAccessFile::~CLineAccessFile()
{
    CLineAccessFile::Close();
}

void CLineAccessFile::Close()
{
    m_lines.clear();
    m_lines.shrink_to_fit();
    CUnicodeFile::Close();
}

void CLineAccessFile::BuildIndex()
{
    m_lines.clear();
    if (!IsOpen())
        return;
    RewindToTextStart();
    std::u16string line;
    for (;;) {
        TextPosition start = CurrentTextPosition();
        if (!ReadLineUtf16(line))
            break;
        // A last line without a line end still counts; an empty file gives no entries.
        m_lines.push_back(start);
    }
    RewindToTextStart();
}

bool CLineAccessFile::MoveToLine(int64_t index)
{
    if (index < 0 || index >= GetLineCount())
        return false;
    MoveTo(m_lines[static_cast<size_t>(index)]);
    return true;
}

bool CLineAccessFile::GetLine(int64_t index, std::string& line)
{
    line.clear();
    return MoveToLine(index) && ReadLine(line);
}

bool CLineAccessFile::GetLineUtf16(int64_t index, std::u16string& line)
{
    line.clear();
    return MoveToLine(index) && ReadLineUtf16(line);
}

}  // namespace lumo
