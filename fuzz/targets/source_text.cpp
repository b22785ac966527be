// A source file decoded as the source views read it: its character code and
// line ends detected, then imposed (a type and line-end kind that follow
// from the input's size, and a code-page converter), each time the line
// index built and every line read, last first.

#include "FuzzSupport.h"

#include "platform/Exceptions.h"
#include "project/CEncoding.h"
#include "source/CLineAccessFile.h"
#include "source/CharacterCodeDetector.h"

using namespace lumo;

namespace {

constexpr int64_t kLinesRead = 4096;
constexpr int kConverterPages[] = {932, 949, 1252, 20932, 50225, 65001, 1200};

void ReadLines(const std::string& path, const CEncoding& imposed)
{
    try {
        CLineAccessFile file(imposed, path);
        file.BuildIndex();
        std::string line;
        for (int64_t index = std::min(file.GetLineCount(), kLinesRead) - 1; index >= 0; --index)
            file.GetLine(index, line);
    } catch (const PlatformException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzz::ScratchSubfolder("source") + "/fuzz.c";
    fuzz::WriteInput(path, data, size);
    DetectCharacterCodeOfFile(path, DetectOptions{});
    DetectCharacterCodeOfFile(path, DetectOptions{true});
    ReadLines(path, CEncoding());
    CEncoding imposed;
    imposed.first = static_cast<int32_t>(1 + size % 11);
    imposed.second = static_cast<int32_t>(size % 4);
    ReadLines(path, imposed);
    imposed.third = 1;
    imposed.fourth = kConverterPages[size % std::size(kConverterPages)];
    ReadLines(path, imposed);
    return 0;
}
