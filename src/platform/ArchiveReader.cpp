/*
 * Reads the archive format either from a file through a sliding buffer or from bytes held in
 * memory. Every typed read goes through Fill, which keeps the requested bytes unread in the buffer
 * and tracks the file offset so Position and error messages stay exact. Strings and arrays first
 * read a compact length or count and check it against the bytes left before allocating. A
 * file-backed reader measures what is left against the size taken when it was opened.
 */
#include "platform/ArchiveReader.h"

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/FileIo.h"
#include "platform/Utf.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace lumo {

// Values are copied raw with memcpy, which yields the stored little-endian value only on a
// little-endian host.
static_assert(std::endian::native == std::endian::little, "stored files are little-endian");

ArchiveReader::ArchiveReader(const std::string& path, size_t bufferSize)
    : m_name(path), m_buffer(bufferSize < 16 ? 16 : bufferSize)
{
    RefuseNulInPath(path);
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        ThrowFileError(path, errno);
    // Zeroed, so a failed fstat leaves the size 0 and the folder test false.
    struct stat st {};
    if (::fstat(::fileno(m_file), &st) == 0)
        m_fileSize = static_cast<uint64_t>(st.st_size);
    if (S_ISDIR(st.st_mode)) {
        std::fclose(m_file);
        m_file = nullptr;
        ThrowFileError(path, EISDIR);  // a folder opens here, but is no file to read
    }
}

ArchiveReader::ArchiveReader(std::vector<uint8_t> bytes, std::string name)
    : m_name(std::move(name)), m_buffer(std::move(bytes)), m_end(m_buffer.size()), m_eof(true)
{
}

ArchiveReader::~ArchiveReader()
{
    if (m_file)
        std::fclose(m_file);
}

void ArchiveReader::ThrowEndOfFile() const
{
    throw ArchiveException(ArchiveException::Cause::EndOfFile,
                           m_name + ": unexpected end of file at offset " + std::to_string(Position()));
}

void ArchiveReader::ThrowBadData(const std::string& what) const
{
    throw ArchiveException(ArchiveException::Cause::BadData,
                           m_name + ": " + what + " at offset " + std::to_string(Position()));
}

// Makes at least `needed` unread bytes available, or throws at the end.
void ArchiveReader::Fill(size_t needed)
{
    if (m_end - m_pos >= needed)
        return;
    if (m_eof || !m_file)
        ThrowEndOfFile();
    // Unread bytes move to the front and m_bufferStart advances by what was consumed, so Position
    // is unchanged.
    size_t remaining = m_end - m_pos;
    std::memmove(m_buffer.data(), m_buffer.data() + m_pos, remaining);
    m_bufferStart += m_pos;
    m_pos = 0;
    m_end = remaining;
    // The buffer grows only when a single request is larger than it.
    if (m_buffer.size() < needed)
        m_buffer.resize(needed);
    while (m_end < needed && !m_eof) {
        // A non-zero value from FileFaultError is treated as a read error with that error number.
        const int injected = FileFaultError(FileOperation::Read, m_name);
        size_t got = injected == 0 ? std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_file) : 0;
        // fread returning 0 is either an error, which throws, or the end, which stops the loop.
        if (got == 0) {
            if (injected != 0 || std::ferror(m_file))
                throw ArchiveException(ArchiveException::Cause::BadData,
                                       m_name + ": read error: " + std::strerror(injected != 0 ? injected : errno));
            m_eof = true;
        }
        m_end += got;
    }
    if (m_end < needed)
        ThrowEndOfFile();
}

uint64_t ArchiveReader::RemainingBytes() const
{
    if (!m_file)
        return m_end - m_pos;
    return m_fileSize > Position() ? m_fileSize - Position() : 0;
}

bool ArchiveReader::AtEnd()
{
    if (m_pos < m_end)
        return false;
    // Any ArchiveException from Fill, a read error as well as the end, counts as being at the end.
    try {
        Fill(1);
    } catch (const ArchiveException&) {
        return true;
    }
    return false;
}

template <typename T> T ArchiveReader::ReadLittle()
{
    Fill(sizeof(T));
    T value;
    std::memcpy(&value, m_buffer.data() + m_pos, sizeof(T));
    m_pos += sizeof(T);
    return value;
}

uint8_t ArchiveReader::ReadByte() { return ReadLittle<uint8_t>(); }
bool ArchiveReader::ReadBool() { return ReadLittle<uint8_t>() != 0; }
int16_t ArchiveReader::ReadInt16() { return ReadLittle<int16_t>(); }
uint16_t ArchiveReader::ReadUInt16() { return ReadLittle<uint16_t>(); }
int32_t ArchiveReader::ReadInt32() { return ReadLittle<int32_t>(); }
uint32_t ArchiveReader::ReadUInt32() { return ReadLittle<uint32_t>(); }
int64_t ArchiveReader::ReadInt64() { return ReadLittle<int64_t>(); }
uint64_t ArchiveReader::ReadUInt64() { return ReadLittle<uint64_t>(); }
double ArchiveReader::ReadDouble() { return ReadLittle<double>(); }
float ArchiveReader::ReadFloat() { return ReadLittle<float>(); }

void ArchiveReader::ReadBytes(void* destination, size_t count)
{
    auto* out = static_cast<uint8_t*>(destination);
    // Copies chunk by chunk with Fill(1) rather than Fill(count), so a large read never grows the
    // buffer to its size; Skip works the same way.
    while (count > 0) {
        if (m_pos == m_end)
            Fill(1);
        size_t chunk = std::min(count, m_end - m_pos);
        std::memcpy(out, m_buffer.data() + m_pos, chunk);
        m_pos += chunk;
        out += chunk;
        count -= chunk;
    }
}

void ArchiveReader::Skip(uint64_t count)
{
    while (count > 0) {
        if (m_pos == m_end)
            Fill(1);
        size_t chunk = static_cast<size_t>(std::min<uint64_t>(count, m_end - m_pos));
        m_pos += chunk;
        count -= chunk;
    }
}

// Length prefix: a byte below 0xFF; else 0xFF and a 16-bit length below 0xFFFF
// (0xFFFE marks UTF-16 characters and starts the prefix again); else 0xFFFF and
// a 32-bit length.
uint32_t ArchiveReader::ReadStringLength(bool& unicode)
{
    // Bytes 05 give 5; FF 2C 01 give 300; FF FE FF 05 give 5 UTF-16 units; FF FF FF then four
    // bytes give a 32-bit length, of which 0xFFFFFFFF is refused.
    unicode = false;
    uint8_t byteLength = ReadByte();
    if (byteLength < 0xFF)
        return byteLength;
    uint16_t wordLength = ReadUInt16();
    if (wordLength == 0xFFFE) {
        unicode = true;
        byteLength = ReadByte();
        if (byteLength < 0xFF)
            return byteLength;
        wordLength = ReadUInt16();
    }
    if (wordLength < 0xFFFF)
        return wordLength;
    uint32_t longLength = ReadUInt32();
    if (longLength == 0xFFFFFFFF)
        ThrowBadData("string length out of range");
    return longLength;
}

std::u16string ArchiveReader::ReadStringUtf16(size_t maxUnits)
{
    bool unicode = false;
    uint32_t length = ReadStringLength(unicode);
    // A UTF-16 length counts units of two bytes each.
    uint64_t bytes = unicode ? uint64_t(length) * 2 : length;
    // A length beyond what the file can hold is damage, not a reason to allocate.
    if (bytes > RemainingBytes())
        ThrowEndOfFile();
    std::u16string text;
    if (unicode) {
        text.resize(length);
        ReadBytes(text.data(), bytes);
    } else {
        std::string raw(length, '\0');
        ReadBytes(raw.data(), length);
        // Single-byte strings are decoded with AnsiCodePage().
        text = DecodeCodePage(raw, AnsiCodePage());
    }
    if (text.size() > maxUnits)
        text.resize(maxUnits);
    return text;
}

std::string ArchiveReader::ReadString(size_t maxUnits)
{
    return Utf16ToUtf8(ReadStringUtf16(maxUnits));
}

uint32_t ArchiveReader::ReadCount()
{
    // 0xFFFF escapes a 32-bit count, so counts of 0xFFFF or more take six bytes.
    uint16_t shortCount = ReadUInt16();
    if (shortCount != 0xFFFF)
        return shortCount;
    return ReadUInt32();
}

std::vector<std::string> ArchiveReader::ReadStringArray()
{
    uint32_t count = ReadCount();
    std::vector<std::string> strings;
    // Each string's size is unknown ahead, so the count cannot be checked against the file; the
    // reservation is capped instead.
    strings.reserve(std::min<uint32_t>(count, 4096));
    for (uint32_t i = 0; i < count; ++i)
        strings.push_back(ReadString());
    return strings;
}

// Values are stored little-endian, as this host keeps them.
template <typename T> std::vector<T> ArchiveReader::ReadArray()
{
    uint32_t count = ReadCount();
    // A count beyond what the file can hold is damage, not a reason to allocate.
    if (count > RemainingBytes() / sizeof(T))
        ThrowEndOfFile();
    std::vector<T> values(count);
    ReadBytes(values.data(), values.size() * sizeof(T));
    return values;
}

std::vector<uint8_t> ArchiveReader::ReadByteArray() { return ReadArray<uint8_t>(); }
std::vector<uint16_t> ArchiveReader::ReadUInt16Array() { return ReadArray<uint16_t>(); }
std::vector<uint32_t> ArchiveReader::ReadDWordArray() { return ReadArray<uint32_t>(); }
std::vector<int32_t> ArchiveReader::ReadInt32Array() { return ReadArray<int32_t>(); }
std::vector<uint64_t> ArchiveReader::ReadUInt64Array() { return ReadArray<uint64_t>(); }
std::vector<int64_t> ArchiveReader::ReadInt64Array() { return ReadArray<int64_t>(); }

std::vector<bool> ArchiveReader::ReadBoolArray()
{
    // Each stored byte becomes one element, non-zero as true.
    std::vector<uint8_t> bytes = ReadArray<uint8_t>();
    return std::vector<bool>(bytes.begin(), bytes.end());
}

}  // namespace lumo
