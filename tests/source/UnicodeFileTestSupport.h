#pragma once
// Helpers of the source file tests: a file of given bytes and all its lines.

#include "project/CEncoding.h"
#include "source/CUnicodeFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumo::test {

inline CEncoding Impose(int32_t codeType, int32_t lineEnd = 0, int32_t converter = 0, int32_t codePage = 0)
{
    return CEncoding{codeType, lineEnd, converter, codePage};
}

inline std::vector<std::string> AllLines(CUnicodeFile& file)
{
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line))
        lines.push_back(line);
    return lines;
}

// Opens bytes written to a fresh file for reading; fails the test when it cannot.
inline std::vector<std::string> LinesOf(const TempDir& dir, const std::string& bytes,
                                        const CEncoding& imposed = CEncoding(), int32_t* codeType = nullptr)
{
    const std::string path = dir.File("text.src");
    WriteFileBytes(path, bytes);
    CUnicodeFile file;
    FileError error;
    EXPECT_TRUE(file.Open(path, CUnicodeFile::kModeRead, &error, imposed)) << error.message;
    if (codeType)
        *codeType = file.CodeType();
    return AllLines(file);
}

}  // namespace lumo::test
