#pragma once
// Small helpers shared by the readers of the settings records: version checks
// with messages that name the record, and the int32 element counts these
// records use (a negative count is damaged data, never a huge allocation).

#include <array>
#include <cstdint>
#include <string>

namespace lumo {
class ArchiveReader;

namespace records {

// Throws UserException when version is above newest.
void CheckNotNewer(const char* record, int32_t version, int32_t newest);
// Throws UserException: this program does not know the layout of that version.
[[noreturn]] void RefuseVersion(const char* record, int32_t version);

// An int32 element count; negative counts are bad data.
uint32_t ReadInt32Count(ArchiveReader& ar, const char* what);

template <size_t N>
void ReadRaw(ArchiveReader& ar, std::array<uint8_t, N>& block);

template <size_t N>
void ReadInt32s(ArchiveReader& ar, std::array<int32_t, N>& words, size_t first = 0, size_t count = N);

}  // namespace records
}  // namespace lumo

#include "platform/ArchiveReader.h"

namespace lumo::records {

template <size_t N>
void ReadRaw(ArchiveReader& ar, std::array<uint8_t, N>& block)
{
    ar.ReadBytes(block.data(), N);
}

template <size_t N>
void ReadInt32s(ArchiveReader& ar, std::array<int32_t, N>& words, size_t first, size_t count)
{
    for (size_t i = first; i < first + count && i < N; ++i)
        words[i] = ar.ReadInt32();
}

}  // namespace lumo::records
