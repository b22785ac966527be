#pragma once
// A source text file read as UTF-16 whatever its character code: the code type
// and line-end kind are detected on opening (or imposed by the caller), the
// raw file is decoded block by block (4090 bytes, ended on a character
// boundary; 8192 for UTF-16) and read line by line. With an imposed external
// converter the whole file is converted at once instead.
//
// Paths are stored (host) paths; they are mapped to local ones on opening.

#include "platform/Exceptions.h"
#include "project/CEncoding.h"
#include "source/CharacterCodeDetector.h"
#include "source/SourceBlockCodec.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// The encoding record's words as the source readers take them.
struct ImposedEncoding {
    static int32_t CodeType(const CEncoding& e) { return e.first; }
    static int32_t LineEnd(const CEncoding& e) { return e.second; }
    static bool UsesConverter(const CEncoding& e) { return e.third != 0; }
    static int ConverterCodePage(const CEncoding& e) { return e.fourth; }
};

struct FileError {
    std::string message;
    int osError = 0;
};

class CUnicodeFile {
public:
    static constexpr size_t kRawBlockSize = 4090;
    static constexpr size_t kMaxCompletion = 6;
    static constexpr size_t kUtf16BlockSize = 8192;

    // The host's file open flags.
    enum OpenFlag : unsigned {
        kModeRead = 0x0000,
        kModeWrite = 0x0001,
        kModeReadWrite = 0x0002,
        kShareDenyNone = 0x0040,
        kModeCreate = 0x1000,
        kModeNoTruncate = 0x2000,
    };

    // Where decoded text stands: the raw position of its block and the offset
    // in the block's decoded units; in converter mode only the offset counts.
    struct TextPosition {
        uint64_t blockPosition = 0;
        uint64_t offset = 0;
    };

    CUnicodeFile() = default;
    virtual ~CUnicodeFile();
    CUnicodeFile(const CUnicodeFile&) = delete;
    CUnicodeFile& operator=(const CUnicodeFile&) = delete;

    // Opens a stored path. An imposed code type or line-end kind of 0 is
    // detected. Answers false and fills error (when given) on failure.
    bool Open(const std::string& storedPath, unsigned flags, FileError* error = nullptr,
              const CEncoding& imposed = CEncoding());
    virtual void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // The next line without its line end, as UTF-8 or UTF-16; false at the
    // end of the file.
    bool ReadLine(std::string& line);
    bool ReadLineUtf16(std::u16string& line);
    // Decoded text as it stands (line ends included), for streaming into a
    // view; answers the units copied, 0 at the end.
    size_t ReadText(char16_t* out, size_t maxUnits);

    // Appends text in the file's code type; an empty file first gets its byte
    // order mark (types 4, 6, 8) or the ISO-2022-KR designator. Throws
    // FileException when writing fails.
    void Write(std::u16string_view text);

    // Raw file bytes: the next read decodes from this position.
    void Seek(uint64_t rawPosition);
    uint64_t GetLength() const;
    // The raw block position plus the read offset in it (bytes for UTF-16,
    // decoded characters for the other types).
    uint64_t GetPosition() const;

    int32_t CodeType() const { return m_codeType; }
    int32_t LineEnd() const { return m_lineEnd; }
    bool ConverterMode() const { return m_converter; }
    int ConverterCodePage() const { return m_converterCodePage; }
    DetectResult Detection() const { return m_detection; }
    bool MixedLineEnds() const { return m_mixedLineEnds; }
    uint64_t TextStart() const { return m_textStart; }
    const std::string& LocalFilePath() const { return m_localPath; }

protected:
    TextPosition CurrentTextPosition();
    void MoveTo(const TextPosition& position);
    void RewindToTextStart();

private:
    bool Fail(FileError* error, const std::string& what, int osError);
    bool ApplyImposed(const CEncoding& imposed, bool detected, FileError* error);
    bool DetectCode(FileError* error, std::string& head);
    bool OpenDescriptor(unsigned flags, FileError* error);
    void SkipByteOrderMark(std::string_view head);
    void ScanIso2022KrBlocks();

    bool EnsureBlock();
    void LoadBlock(uint64_t rawPosition);
    size_t ReadRaw(uint64_t position, size_t count, std::string& into);
    void DecodeUtf16(std::string_view raw);
    bool NextUnit(char16_t& unit);
    bool PeekUnit(char16_t& unit);
    bool ReadLineFromBlocks(std::u16string& line);
    bool ReadLineFromConverted(std::u16string& line);
    void EnsureConverted();
    void AppendEncoded(std::u16string_view text, bool atFileStart, std::string& bytes);
    void WriteBytes(std::string_view bytes);
    void ResetReadState();

    int m_fd = -1;
    std::string m_localPath;
    int32_t m_codeType = 0;
    int32_t m_lineEnd = 0;
    bool m_converter = false;
    int m_converterCodePage = 0;
    DetectResult m_detection = DetectResult::Decided;
    bool m_mixedLineEnds = false;

    // Block mode
    std::u16string m_decoded;      // the decoded block
    size_t m_readPos = 0;          // in m_decoded
    uint64_t m_blockPos = 0;       // raw position of the decoded block
    uint64_t m_nextBlockPos = 0;   // raw position just after it
    bool m_blockLoaded = false;
    bool m_eof = false;
    uint64_t m_textStart = 0;      // just after the byte order mark

    // ISO-2022-KR: block position -> raw length and the shift state at its start
    struct IsoBlock {
        size_t length = 0;
        Iso2022KrState state;
    };
    std::map<uint64_t, IsoBlock> m_isoBlocks;
    Iso2022KrState m_writeState;

    // Converter mode
    std::u16string m_converted;
    bool m_convertedLoaded = false;
    size_t m_convertedOffset = 0;
};

}  // namespace lumo
