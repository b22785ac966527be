#pragma once
// Reads the binary archive format of the host's stored files: little-endian
// integers, length-prefixed strings (single-byte or UTF-16), compact element
// counts and the array forms built on them. Every read past the end or of a
// malformed field throws ArchiveException naming the file and the offset.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class ArchiveReader {
public:
    static constexpr size_t kDefaultBufferSize = 4096;
    static constexpr size_t kNoLimit = static_cast<size_t>(-1);

    // Opens a file for reading; throws FileException when it cannot be opened.
    explicit ArchiveReader(const std::string& path, size_t bufferSize = kDefaultBufferSize);
    // Reads from bytes held in memory (copied); name is used in messages.
    ArchiveReader(std::vector<uint8_t> bytes, std::string name);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    uint8_t ReadByte();
    bool ReadBool();  // one byte; any non-zero value is true
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    double ReadDouble();
    float ReadFloat();
    void ReadBytes(void* destination, size_t count);
    void Skip(uint64_t count);

    // A string in either stored form, as UTF-8. maxUnits cuts the result to that
    // many UTF-16 code units (the whole string is still consumed).
    std::string ReadString(size_t maxUnits = kNoLimit);
    std::u16string ReadStringUtf16(size_t maxUnits = kNoLimit);

    // The compact element count: 16-bit, or 0xFFFF followed by 32-bit.
    uint32_t ReadCount();
    // Count, then that many strings.
    std::vector<std::string> ReadStringArray();
    // Count, then that many values. A count beyond the rest of the file is
    // refused (end of file) before anything is allocated.
    std::vector<uint8_t> ReadByteArray();
    std::vector<uint16_t> ReadUInt16Array();
    std::vector<uint32_t> ReadDWordArray();
    std::vector<int32_t> ReadInt32Array();
    std::vector<uint64_t> ReadUInt64Array();
    std::vector<int64_t> ReadInt64Array();
    // Count, then that many bytes, one bool each.
    std::vector<bool> ReadBoolArray();
    // 64-bit seconds since 1970-01-01 UTC.
    int64_t ReadTime() { return ReadInt64(); }

    // Fails with ArchiveException(BadData) naming the file and the offset.
    [[noreturn]] void ThrowBadData(const std::string& what) const;

    const std::string& FileName() const { return m_name; }
    uint64_t Position() const { return m_bufferStart + m_pos; }
    bool AtEnd();
    // Bytes between the read position and the end (of the file as it was opened).
    uint64_t RemainingBytes() const;

private:
    void Fill(size_t needed);
    [[noreturn]] void ThrowEndOfFile() const;
    template <typename T> T ReadLittle();
    template <typename T> std::vector<T> ReadArray();
    uint32_t ReadStringLength(bool& unicode);

    std::string m_name;
    std::FILE* m_file = nullptr;
    std::vector<uint8_t> m_buffer;
    size_t m_pos = 0;          // read position in m_buffer
    size_t m_end = 0;          // valid bytes in m_buffer
    uint64_t m_bufferStart = 0;  // file offset of m_buffer[0]
    bool m_eof = false;
    uint64_t m_fileSize = 0;
};

}  // namespace lumo
