#pragma once
// Shared helpers of the settings record tests: bytes from an mxgen writer and
// a reader run over them that also checks the whole record was consumed.

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace lumo::test {

constexpr int kAnyFileVersion = 229;

inline std::vector<uint8_t> Written(const std::function<void(ArchiveWriter&)>& write)
{
    ArchiveWriter writer;
    write(writer);
    return writer.Bytes();
}

// Reads one record of type R from bytes and expects nothing left over.
template <typename R>
R ReadWhole(const std::vector<uint8_t>& bytes)
{
    ArchiveReader reader(bytes, "record");
    R record;
    record.Read(reader, kAnyFileVersion);
    EXPECT_TRUE(reader.AtEnd()) << "record left " << bytes.size() - reader.Position() << " bytes";
    return record;
}

template <typename R>
void ReadInto(const std::vector<uint8_t>& bytes)
{
    ArchiveReader reader(bytes, "record");
    R record;
    record.Read(reader, kAnyFileVersion);
}

}  // namespace lumo::test
