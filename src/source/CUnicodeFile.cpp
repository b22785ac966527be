/*
 * Reads and writes a text file as UTF-16 in a detected or imposed character code. Open detects the
 * code, line end and mark from the whole file, applies any imposed encoding and opens the
 * descriptor. Reading then decodes fixed raw blocks into m_decoded behind a cursor; in converter
 * mode it decodes the whole file once into m_converted and walks an offset. Positions are pairs of
 * a raw block start and a unit offset, handed out by CurrentTextPosition and restored by MoveTo.
 * Writing always appends encoded chunks at the file end, and Close resets the code, descriptor and
 * read state.
 */
#include "source/CUnicodeFile.h"

#include "platform/CodePage.h"
#include "platform/FileIo.h"
#include "platform/HostPath.h"
#include "platform/Utf.h"
#include "source/SourceCodeTypes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {

namespace {

constexpr size_t kWriteChunkUnits = 4096;

// Any kind other than CR or LF, undetermined included, splits converted text at CR LF.
std::u16string_view LineEndText(int32_t kind)
{
    switch (kind) {
    case kLineEndCr: return u"\r";
    case kLineEndLf: return u"\n";
    default: return u"\r\n";
    }
}

// Reads the whole file; answers 0 or the error number.
int ReadAll(const std::string& path, std::string& bytes)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    char buffer[65536];
    int result = 0;
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // A read error stops the loop and is returned; the bytes read before it stay in bytes.
        if (got < 0)
            result = errno;
        if (got <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return result;
}

// Text pieces of at most kWriteChunkUnits that never split a surrogate pair.
template <typename Each>
void ForEachChunk(std::u16string_view text, Each each)
{
    while (!text.empty()) {
        size_t take = std::min(text.size(), kWriteChunkUnits);
        // A piece never ends in a high surrogate. With a high surrogate at unit 4095 of 4097
        // units, the pieces are 4095 and 2 units long.
        if (take < text.size() && text[take - 1] >= 0xD800 && text[take - 1] <= 0xDBFF)
            --take;
        each(text.substr(0, take));
        text.remove_prefix(take);
    }
}

}  // namespace

CUnicodeFile::~CUnicodeFile()
{
    CUnicodeFile::Close();
}

bool CUnicodeFile::Fail(FileError* error, const std::string& what, int osError)
{
    // The message is built before Close, which leaves m_localPath as it is; callers return the
    // false directly.
    if (error) {
        error->message = m_localPath + ": " + what;
        error->osError = osError;
    }
    Close();
    return false;
}

bool CUnicodeFile::Open(const std::string& storedPath, unsigned flags, FileError* error, const CEncoding& imposed)
{
    Close();
    m_detection = DetectResult::Decided;
    m_localPath = LocalPath(storedPath);
    if (m_localPath.empty()) {
        m_localPath = storedPath;
        return Fail(error, "the path names no local file", ENOENT);
    }
    const bool creating = flags & kModeCreate;
    const bool truncating = creating && !(flags & kModeNoTruncate);

    struct stat st {};
    const bool exists = ::stat(m_localPath.c_str(), &st) == 0;
    if (!exists && !creating)
        return Fail(error, std::strerror(errno), errno);
    if (exists && S_ISDIR(st.st_mode))
        return Fail(error, std::strerror(EISDIR), EISDIR);

    // A new, empty or truncated file is not detected. It keeps the code type and line end that
    // Close left, unless an encoding is imposed.
    const bool detect = exists && st.st_size > 0 && !truncating;
    std::string head;
    if (detect && !DetectCode(error, head))
        return false;
    // Runs after detection so that an imposed code type can be checked against the detected one.
    if (!ApplyImposed(imposed, detect, error))
        return false;
    if (!OpenDescriptor(flags, error))
        return false;
    // The mark check and the block scan need the open descriptor. They run only for detected files
    // that are read by blocks, because converter mode reads from raw byte 0.
    if (detect && !m_converter) {
        SkipByteOrderMark(head);
        if (m_codeType == kCodeIso2022Kr)
            ScanIso2022KrBlocks();
    }
    // Rebuilds the read state now that m_textStart is known, so the first block starts after the
    // mark.
    ResetReadState();
    return true;
}

bool CUnicodeFile::DetectCode(FileError* error, std::string& head)
{
    std::string bytes;
    try {
        // The whole file is held in memory for detection. Running out of memory becomes a
        // detection result rather than an exception.
        if (int osError = ReadAll(m_localPath, bytes)) {
            m_detection = DetectResult::Unreadable;
            return Fail(error, std::strerror(osError), osError);
        }
        CodeDetection detection = DetectCharacterCode(bytes, DefaultDetectOptions());
        m_detection = detection.result;
        m_codeType = detection.codeType;
        m_lineEnd = detection.lineEnd;
        m_mixedLineEnds = detection.mixedLineEnds;
    } catch (const std::bad_alloc&) {
        m_detection = DetectResult::OutOfMemory;
    }
    switch (m_detection) {
    case DetectResult::NoData: return Fail(error, "the file holds no text", ENODATA);
    case DetectResult::OutOfMemory: return Fail(error, "the file is too large to detect its character code", ENOMEM);
    case DetectResult::Unreadable: return Fail(error, "the file cannot be read", EIO);
    default: break;
    }
    head = bytes.substr(0, 3);
    return true;
}

// An imposed converter replaces the detected code unless the file is Unicode;
// an imposed code type must stay within the family (UTF-16 or bytes) that the
// file's contents showed.
bool CUnicodeFile::ApplyImposed(const CEncoding& imposed, bool detected, FileError* error)
{
    const int32_t type = ImposedEncoding::CodeType(imposed);
    if (ImposedEncoding::UsesConverter(imposed)) {
        // A Unicode file ignores an imposed converter and keeps its detected code.
        if (!IsUnicodeCode(m_codeType)) {
            m_converter = true;
            m_converterCodePage = ImposedEncoding::ConverterCodePage(imposed);
            m_codeType = kCodeUndetermined;
            if (!IsCodePageAvailable(m_converterCodePage))
                return Fail(error, "code page " + std::to_string(m_converterCodePage) + " is not available", EINVAL);
        }
    } else if (type != kCodeUndetermined) {
        if (!IsKnownCode(type))
            return Fail(error, "unknown character code type " + std::to_string(type), EINVAL);
        // The family check applies only to detected files; a new or empty file accepts any known
        // code type.
        if (detected && IsUtf16Code(type) != IsUtf16Code(m_codeType))
            return Fail(error, "the imposed character code does not fit the file", EINVAL);
        m_codeType = type;
    }
    // An imposed line end replaces the detected one, converter mode included.
    if (int32_t lineEnd = ImposedEncoding::LineEnd(imposed); lineEnd != kLineEndUndetermined)
        m_lineEnd = lineEnd;
    return true;
}

bool CUnicodeFile::OpenDescriptor(unsigned flags, FileError* error)
{
    int oflags = O_CLOEXEC;
    if (flags & kModeReadWrite)
        oflags |= O_RDWR;
    else if (flags & kModeWrite)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    if (flags & kModeCreate) {
        // A file this program creates or truncates is never reached through a symlink.
        oflags |= O_CREAT | O_NOFOLLOW;
        if (!(flags & kModeNoTruncate))
            oflags |= O_TRUNC;
    }
    m_fd = ::open(m_localPath.c_str(), oflags, 0644);
    if (m_fd < 0)
        return Fail(error, std::strerror(errno), errno);
    return true;
}

// Only a mark that is really there is skipped: an imposed type with a mark
// must not eat the first characters of a file that has none.
void CUnicodeFile::SkipByteOrderMark(std::string_view head)
{
    const size_t length = ByteOrderMarkLength(m_codeType);
    const uint8_t* mark = ByteOrderMark(m_codeType);
    // With a two-byte mark present, text starts at raw byte 2; otherwise m_textStart stays 0.
    if (mark && head.size() >= length && std::memcmp(head.data(), mark, length) == 0)
        m_textStart = length;
}

void CUnicodeFile::ScanIso2022KrBlocks()
{
    uint64_t position = m_textStart;
    Iso2022KrState state;
    for (;;) {
        std::string raw;
        // Each read reaches kMaxCompletion bytes past the block, although the walk is given at
        // most kRawBlockSize of them as its end.
        size_t got = ReadRaw(position, kRawBlockSize + kMaxCompletion, raw);
        Iso2022KrState atStart = state;
        size_t end = std::min(got, kRawBlockSize);
        size_t stop = WalkIso2022Kr(raw, end, state);
        m_isoBlocks[position] = IsoBlock{std::max(stop, kRawBlockSize), atStart};
        // Nothing past this block means it is the last one; otherwise the next block starts where
        // the walk stopped.
        if (got <= kRawBlockSize)
            break;
        position += stop;
    }
}

void CUnicodeFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_codeType = 0;
    m_lineEnd = 0;
    m_converter = false;
    m_converterCodePage = 0;
    m_mixedLineEnds = false;
    m_textStart = 0;
    m_isoBlocks.clear();
    m_writeState = Iso2022KrState();
    ResetReadState();
}

void CUnicodeFile::ResetReadState()
{
    m_decoded.clear();
    m_decoded.shrink_to_fit();
    m_readPos = 0;
    m_blockPos = m_textStart;
    m_nextBlockPos = m_textStart;
    m_blockLoaded = false;
    m_eof = false;
    m_converted.clear();
    m_converted.shrink_to_fit();
    m_convertedLoaded = false;
    m_convertedOffset = 0;
}

size_t CUnicodeFile::ReadRaw(uint64_t position, size_t count, std::string& into)
{
    const size_t before = into.size();
    into.resize(before + count);
    const size_t got = ReadFullyAt(m_fd, m_localPath, position, into.data() + before, count);
    into.resize(before + got);
    return got;
}

void CUnicodeFile::DecodeUtf16(std::string_view raw)
{
    const bool bigEndian = IsBigEndianUtf16(m_codeType);
    m_decoded.resize(raw.size() / 2);
    for (size_t k = 0; k < m_decoded.size(); ++k) {
        auto first = static_cast<uint8_t>(raw[2 * k]);
        auto second = static_cast<uint8_t>(raw[2 * k + 1]);
        // Big endian takes the first byte as the high one: bytes 0x12 0x34 give U+1234, and little
        // endian gives U+3412.
        m_decoded[k] = static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    // An odd byte count, e.g. 5 bytes, gives two units and a trailing U+FFFD.
    if (raw.size() % 2)
        m_decoded.push_back(u'\uFFFD');  // a file cut inside its last character
}

void CUnicodeFile::LoadBlock(uint64_t rawPosition)
{
    std::string raw;
    if (IsUtf16Code(m_codeType)) {
        m_eof = ReadRaw(rawPosition, kUtf16BlockSize, raw) < kUtf16BlockSize;
        DecodeUtf16(raw);
    } else if (m_codeType == kCodeIso2022Kr) {
        IsoBlock block{kRawBlockSize, Iso2022KrState{}};
        // The entry at or before rawPosition supplies the shift state. Its length applies only
        // when the position is exactly that block's start; otherwise kRawBlockSize is used.
        if (auto it = m_isoBlocks.upper_bound(rawPosition); it != m_isoBlocks.begin()) {
            --it;
            block.state = it->second.state;
            if (it->first == rawPosition)
                block.length = it->second.length;
        }
        m_eof = ReadRaw(rawPosition, block.length, raw) < block.length;
        m_decoded = DecodeIso2022KrBlock(raw, block.state);
    } else {
        m_eof = ReadRaw(rawPosition, kRawBlockSize, raw) < kRawBlockSize;
        if (!m_eof) {
            // A full block is extended by the number of bytes CompletionLength gives for its end,
            // and a short extension marks the end of the file.
            size_t missing = CompletionLength(raw, kRawBlockSize, m_codeType);
            if (missing > 0 && ReadRaw(rawPosition + kRawBlockSize, missing, raw) < missing)
                m_eof = true;
        }
        m_decoded = DecodeByteBlock(raw, m_codeType);
    }
    m_blockPos = rawPosition;
    m_nextBlockPos = rawPosition + raw.size();
    m_readPos = 0;
    m_blockLoaded = true;
}

bool CUnicodeFile::EnsureBlock()
{
    if (!m_blockLoaded)
        LoadBlock(m_nextBlockPos);
    // Blocks that decode to no units are passed over until one has units or the file ends.
    while (m_readPos >= m_decoded.size()) {
        if (m_eof)
            return false;
        LoadBlock(m_nextBlockPos);
    }
    return true;
}

bool CUnicodeFile::NextUnit(char16_t& unit)
{
    if (!EnsureBlock())
        return false;
    unit = m_decoded[m_readPos++];
    return true;
}

bool CUnicodeFile::PeekUnit(char16_t& unit)
{
    if (!EnsureBlock())
        return false;
    // Does not advance. If the current block was used up, the peeked unit lies in a newly loaded
    // block, and m_readPos then points into that block.
    unit = m_decoded[m_readPos];
    return true;
}

bool CUnicodeFile::ReadLine(std::string& line)
{
    std::u16string wide;
    bool read = ReadLineUtf16(wide);
    line = Utf16ToUtf8(wide);
    return read;
}

bool CUnicodeFile::ReadLineUtf16(std::u16string& line)
{
    line.clear();
    if (!IsOpen())
        return false;
    return m_converter ? ReadLineFromConverted(line) : ReadLineFromBlocks(line);
}

bool CUnicodeFile::ReadLineFromBlocks(std::u16string& line)
{
    // Set once any unit is taken, so an empty line or a last line without a line end reads as
    // true; only the end of the file gives false.
    bool any = false;
    char16_t c;
    while (NextUnit(c)) {
        any = true;
        // Only the configured line end ends a line. In LF mode "a\r\nb" reads as "a\r" and "b";
        // under CR LF or undetermined, a lone CR or LF stays in the line.
        if (m_lineEnd == kLineEndCr && c == u'\r')
            return true;
        if (m_lineEnd == kLineEndLf && c == u'\n')
            return true;
        if ((m_lineEnd == kLineEndCrLf || m_lineEnd == kLineEndUndetermined) && c == u'\r') {
            char16_t next;
            if (PeekUnit(next) && next == u'\n') {
                ++m_readPos;
                return true;
            }
        }
        line.push_back(c);
    }
    return any;
}

void CUnicodeFile::EnsureConverted()
{
    if (m_convertedLoaded)
        return;
    std::string raw;
    // The whole file is read from raw byte 0, any mark included, and decoded once; ResetReadState
    // clears the result.
    ReadRaw(0, static_cast<size_t>(GetLength()), raw);
    m_converted = DecodeCodePage(raw, m_converterCodePage);
    m_convertedLoaded = true;
}

bool CUnicodeFile::ReadLineFromConverted(std::u16string& line)
{
    EnsureConverted();
    if (m_convertedOffset >= m_converted.size())
        return false;
    const std::u16string_view end = LineEndText(m_lineEnd);
    size_t found = m_converted.find(end, m_convertedOffset);
    // For "a\r\nb" in CR LF mode the first call gives "a" and offset 3, the second gives "b" and
    // offset 4, and a third returns false. A trailing line end adds no empty line.
    if (found == std::u16string::npos) {
        line.assign(m_converted, m_convertedOffset);
        m_convertedOffset = m_converted.size();
    } else {
        line.assign(m_converted, m_convertedOffset, found - m_convertedOffset);
        m_convertedOffset = found + end.size();
    }
    return true;
}

size_t CUnicodeFile::ReadText(char16_t* out, size_t maxUnits)
{
    if (!IsOpen())
        return 0;
    size_t copied = 0;
    if (m_converter) {
        EnsureConverted();
        copied = std::min(maxUnits, m_converted.size() - std::min(m_convertedOffset, m_converted.size()));
        std::copy_n(m_converted.data() + m_convertedOffset, copied, out);
        m_convertedOffset += copied;
        return copied;
    }
    // Copies block by block until maxUnits are filled or the file ends; the count copied is
    // returned.
    while (copied < maxUnits && EnsureBlock()) {
        size_t take = std::min(maxUnits - copied, m_decoded.size() - m_readPos);
        std::copy_n(m_decoded.data() + m_readPos, take, out + copied);
        m_readPos += take;
        copied += take;
    }
    return copied;
}

void CUnicodeFile::Write(std::u16string_view text)
{
    if (!IsOpen())
        throw FileException(m_localPath + ": the file is not open", EBADF);
    // A mark is written only into a file of length 0, and never in converter mode.
    const bool atFileStart = GetLength() == 0;
    std::string bytes;
    if (atFileStart && !m_converter) {
        if (const uint8_t* mark = ByteOrderMark(m_codeType))
            bytes.assign(reinterpret_cast<const char*>(mark), ByteOrderMarkLength(m_codeType));
    }
    bool first = true;
    // Each piece is encoded and written at once. Only the first piece of a write into an empty
    // file is told that it is at the file start.
    ForEachChunk(text, [&](std::u16string_view chunk) {
        AppendEncoded(chunk, atFileStart && first, bytes);
        first = false;
        WriteBytes(bytes);
        bytes.clear();
    });
    // Reached only when text is empty: the mark alone is then written, e.g. an empty write into a
    // new UTF-16 file writes just the mark.
    if (!bytes.empty())
        WriteBytes(bytes);
}

void CUnicodeFile::AppendEncoded(std::u16string_view text, bool atFileStart, std::string& bytes)
{
    if (m_converter) {
        bytes += EncodeCodePage(text, m_converterCodePage);
    } else if (IsUtf16Code(m_codeType)) {
        const bool bigEndian = IsBigEndianUtf16(m_codeType);
        for (char16_t unit : text) {
            char high = static_cast<char>(unit >> 8);
            char low = static_cast<char>(unit & 0xFF);
            bytes.push_back(bigEndian ? high : low);
            bytes.push_back(bigEndian ? low : high);
        }
    } else if (m_codeType == kCodeIso2022Kr) {
        // m_writeState carries the shift state across pieces and across Write calls until Close
        // resets it.
        bytes += EncodeIso2022Kr(text, m_writeState, atFileStart);
    } else {
        bytes += EncodeByteText(text, m_codeType);
    }
}

void CUnicodeFile::WriteBytes(std::string_view bytes)
{
    // Seeking to the end before each write makes every write an append, whatever the read
    // position.
    off_t at = ::lseek(m_fd, 0, SEEK_END);
    if (at < 0)
        ThrowFileError(m_localPath, errno);
    while (!bytes.empty()) {
        // Partial writes loop until every byte is out. An interrupted write is retried, and any
        // other error throws.
        ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowFileError(m_localPath, errno);
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void CUnicodeFile::Seek(uint64_t rawPosition)
{
    if (m_converter) {
        // In converter mode the raw position is taken as an offset into the converted text;
        // otherwise nothing is loaded until the next read.
        m_convertedOffset = static_cast<size_t>(rawPosition);
        return;
    }
    m_decoded.clear();
    m_readPos = 0;
    m_blockLoaded = false;
    m_eof = false;
    m_nextBlockPos = rawPosition;
}

uint64_t CUnicodeFile::GetLength() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

uint64_t CUnicodeFile::GetPosition() const
{
    if (m_converter)
        return m_convertedOffset;
    if (!m_blockLoaded)
        return m_nextBlockPos;
    // For UTF-16 each unit is two bytes, so block 8192 with cursor 10 gives 8212.
    return m_blockPos + (IsUtf16Code(m_codeType) ? m_readPos * 2 : m_readPos);
}

CUnicodeFile::TextPosition CUnicodeFile::CurrentTextPosition()
{
    if (m_converter)
        return {0, m_convertedOffset};
    // Loading the pending block first makes the pair name a real block start and an offset within
    // its decoded text.
    if (!m_blockLoaded)
        LoadBlock(m_nextBlockPos);
    return {m_blockPos, m_readPos};
}

void CUnicodeFile::MoveTo(const TextPosition& position)
{
    if (m_converter) {
        m_convertedOffset = static_cast<size_t>(position.offset);
        return;
    }
    if (!m_blockLoaded || m_blockPos != position.blockPosition)
        LoadBlock(position.blockPosition);
    m_readPos = static_cast<size_t>(position.offset);
}

void CUnicodeFile::RewindToTextStart()
{
    // In converter mode the text starts at offset 0 of the converted text; otherwise Seek leaves
    // the block at m_textStart for the next read to load.
    if (m_converter)
        m_convertedOffset = 0;
    else
        Seek(m_textStart);
}

}  // namespace lumo
