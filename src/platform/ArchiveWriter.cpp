/*
 * Writes the archive format into a byte buffer that goes to the file once it reaches 64 KiB, or
 * keeps growing when no file is open. Lengths and counts use the escape forms ArchiveReader reads,
 * and WriteString always takes the UTF-16 form. Position adds the bytes already flushed to those
 * still buffered. Only Close reports flush and close errors; the destructor closes but discards
 * them.
 */
#include "platform/ArchiveWriter.h"

#include "platform/Exceptions.h"
#include "platform/FileIo.h"
#include "platform/Utf.h"

#include <cerrno>
#include <cstring>

namespace lumo {

namespace {
constexpr size_t kFlushSize = 64 * 1024;
}

ArchiveWriter::ArchiveWriter(const std::string& path) : m_path(path)
{
    RefuseNulInPath(path);
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        ThrowFileError(path, errno);
}

ArchiveWriter::ArchiveWriter() = default;

ArchiveWriter::~ArchiveWriter()
{
    if (m_file) {
        try {
            Close();
        } catch (...) {
            // A destructor cannot report; callers that care call Close().
        }
    }
}

void ArchiveWriter::Flush()
{
    // Without a file nothing is written, so an in-memory writer keeps every byte in m_buffer for
    // Bytes().
    if (!m_file || m_buffer.empty())
        return;
    // A non-zero FileFaultError value fails the write as a failed fwrite would.
    const int injected = FileFaultError(FileOperation::Write, m_path);
    if (injected != 0 || std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
        throw ArchiveException(ArchiveException::Cause::WriteFailed,
                               m_path + ": write error: " + std::strerror(injected != 0 ? injected : errno));
    m_written += m_buffer.size();
    m_buffer.clear();
}

void ArchiveWriter::FlushIfFull()
{
    if (m_file && m_buffer.size() >= kFlushSize)
        Flush();
}

void ArchiveWriter::Close()
{
    if (!m_file)
        return;
    // m_file is cleared before fclose on both paths, so the handle is closed even when the last
    // flush failed and the destructor does not close it again.
    std::FILE* file = m_file;
    try {
        Flush();
    } catch (...) {
        m_file = nullptr;
        std::fclose(file);
        throw;
    }
    m_file = nullptr;
    if (std::fclose(file) != 0)
        throw ArchiveException(ArchiveException::Cause::WriteFailed,
                               m_path + ": write error: " + std::strerror(errno));
}

template <typename T> void ArchiveWriter::WriteLittle(T value)
{
    WriteBytes(&value, sizeof(T));
}

void ArchiveWriter::WriteBytes(const void* data, size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + count);
    FlushIfFull();
}

void ArchiveWriter::WriteByte(uint8_t value) { WriteLittle(value); }
void ArchiveWriter::WriteInt16(int16_t value) { WriteLittle(value); }
void ArchiveWriter::WriteUInt16(uint16_t value) { WriteLittle(value); }
void ArchiveWriter::WriteInt32(int32_t value) { WriteLittle(value); }
void ArchiveWriter::WriteUInt32(uint32_t value) { WriteLittle(value); }
void ArchiveWriter::WriteInt64(int64_t value) { WriteLittle(value); }
void ArchiveWriter::WriteUInt64(uint64_t value) { WriteLittle(value); }
void ArchiveWriter::WriteDouble(double value) { WriteLittle(value); }
void ArchiveWriter::WriteFloat(float value) { WriteLittle(value); }

void ArchiveWriter::WriteLength(uint32_t length)
{
    // 254 is one byte; 255 is FF then FF 00; 0xFFFE and above use FF, FFFF and 32 bits, because
    // the reader takes a 16-bit 0xFFFE as the UTF-16 marker.
    if (length < 0xFF) {
        WriteByte(static_cast<uint8_t>(length));
    } else if (length < 0xFFFE) {
        WriteByte(0xFF);
        WriteUInt16(static_cast<uint16_t>(length));
    } else {
        WriteByte(0xFF);
        WriteUInt16(0xFFFF);
        WriteUInt32(length);
    }
}

void ArchiveWriter::WriteString(std::string_view utf8)
{
    WriteStringUtf16(Utf8ToUtf16(utf8));
}

void ArchiveWriter::WriteStringUtf16(std::u16string_view text)
{
    // The marker FF then 0xFFFE makes the reader count the following length in UTF-16 units.
    WriteByte(0xFF);
    WriteUInt16(0xFFFE);
    WriteLength(static_cast<uint32_t>(text.size()));
    // Units go out in host order, which the reader requires to be little-endian.
    WriteBytes(text.data(), text.size() * sizeof(char16_t));
}

void ArchiveWriter::WriteAnsiString(std::string_view bytes)
{
    WriteLength(static_cast<uint32_t>(bytes.size()));
    WriteBytes(bytes.data(), bytes.size());
}

void ArchiveWriter::WriteCount(uint32_t count)
{
    // 0xFFFF itself is the escape, so it is written as FFFF followed by the 32-bit value.
    if (count < 0xFFFF) {
        WriteUInt16(static_cast<uint16_t>(count));
    } else {
        WriteUInt16(0xFFFF);
        WriteUInt32(count);
    }
}

void ArchiveWriter::WriteStringArray(const std::vector<std::string>& strings)
{
    WriteCount(static_cast<uint32_t>(strings.size()));
    for (const std::string& s : strings)
        WriteString(s);
}

template <typename T> void ArchiveWriter::WriteArray(const std::vector<T>& values)
{
    WriteCount(static_cast<uint32_t>(values.size()));
    // Values go out as raw host-order bytes, the form ReadArray copies back.
    WriteBytes(values.data(), values.size() * sizeof(T));
}

void ArchiveWriter::WriteByteArray(const std::vector<uint8_t>& values) { WriteArray(values); }
void ArchiveWriter::WriteUInt16Array(const std::vector<uint16_t>& values) { WriteArray(values); }
void ArchiveWriter::WriteDWordArray(const std::vector<uint32_t>& values) { WriteArray(values); }
void ArchiveWriter::WriteInt32Array(const std::vector<int32_t>& values) { WriteArray(values); }
void ArchiveWriter::WriteUInt64Array(const std::vector<uint64_t>& values) { WriteArray(values); }
void ArchiveWriter::WriteInt64Array(const std::vector<int64_t>& values) { WriteArray(values); }

void ArchiveWriter::WriteBoolArray(const std::vector<bool>& values)
{
    // std::vector<bool> has no contiguous byte storage, so each value is written as one byte.
    WriteCount(static_cast<uint32_t>(values.size()));
    for (bool v : values)
        WriteBool(v);
}

}  // namespace lumo
