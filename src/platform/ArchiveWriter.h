#pragma once
// Writes the binary archive format that ArchiveReader reads. Strings are
// written in the UTF-16 form (the single-byte form exists for fixtures of
// older files). Failures throw ArchiveException(WriteFailed) or FileException.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class ArchiveWriter {
public:
    // Creates or truncates the file; throws FileException when it cannot.
    explicit ArchiveWriter(const std::string& path);
    // Collects the bytes in memory (see Bytes()).
    ArchiveWriter();
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    void WriteByte(uint8_t value);
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteInt16(int16_t value);
    void WriteUInt16(uint16_t value);
    void WriteInt32(int32_t value);
    void WriteUInt32(uint32_t value);
    void WriteInt64(int64_t value);
    void WriteUInt64(uint64_t value);
    void WriteDouble(double value);
    void WriteFloat(float value);
    void WriteBytes(const void* data, size_t count);

    // UTF-8 text stored as a UTF-16 string (marker 0xFF 0xFFFE, then the length).
    void WriteString(std::string_view utf8);
    void WriteStringUtf16(std::u16string_view text);
    // Bytes stored in the single-byte string form.
    void WriteAnsiString(std::string_view bytes);

    void WriteCount(uint32_t count);
    void WriteStringArray(const std::vector<std::string>& strings);
    // Count, then the values.
    void WriteByteArray(const std::vector<uint8_t>& values);
    void WriteUInt16Array(const std::vector<uint16_t>& values);
    void WriteDWordArray(const std::vector<uint32_t>& values);
    void WriteInt32Array(const std::vector<int32_t>& values);
    void WriteUInt64Array(const std::vector<uint64_t>& values);
    void WriteInt64Array(const std::vector<int64_t>& values);
    void WriteBoolArray(const std::vector<bool>& values);
    void WriteTime(int64_t seconds) { WriteInt64(seconds); }

    // Writes buffered bytes to the file and closes it; throws on failure.
    void Close();
    const std::vector<uint8_t>& Bytes() const { return m_buffer; }
    uint64_t Position() const { return m_written + m_buffer.size(); }

private:
    template <typename T> void WriteLittle(T value);
    template <typename T> void WriteArray(const std::vector<T>& values);
    void WriteLength(uint32_t length);
    void FlushIfFull();
    void Flush();

    std::string m_path;
    std::FILE* m_file = nullptr;
    std::vector<uint8_t> m_buffer;
    uint64_t m_written = 0;
};

}  // namespace lumo
