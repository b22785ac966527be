// A view filter read from a damaged or newer file: an archive or user error
// that the caller turns into a cleared filter, and the newer-file flag.

#include "FilterTestModel.h"
#include "project/CRARepViewFilter.h"
#include "mxgen/FilterFileWriter.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"
#include "project/NewerFileFlag.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

std::vector<uint8_t> Written(const mxgen::GenFilter& filter, int32_t version = 115)
{
    ArchiveWriter ar;
    mxgen::WriteFilterRecord(ar, filter, version);
    return ar.Bytes();
}

TEST(FilterTestFile, ANewerVersionSetsTheNewerFileFlagAndIsRefused)
{
    test::FilterTestModel m;
    CRARepViewFilter filter(&m.project);
    ClearNewerFileFlag();
    ArchiveReader ar(Written(mxgen::GenFilter{}, 116), "newer.lumo.settings");
    EXPECT_THROW(filter.Serialize(ar), UserException);
    EXPECT_TRUE(NewerFileFlag());
    ClearNewerFileFlag();
    ArchiveReader current(Written(mxgen::GenFilter{}), "current.lumo.settings");
    filter.Serialize(current);
    EXPECT_FALSE(NewerFileFlag());
}

TEST(FilterTestFile, ANegativeCountIsDamage)
{
    test::FilterTestModel m;
    CRARepViewFilter filter(&m.project);
    std::vector<uint8_t> bytes = Written(mxgen::GenFilter{});
    // Row 3, the source count, follows the version and the first switch.
    bytes[5] = bytes[6] = bytes[7] = bytes[8] = 0xFF;
    ArchiveReader ar(bytes, "negative.lumo.settings");
    EXPECT_THROW(filter.Serialize(ar), ArchiveException);
    std::vector<uint8_t> garbage(64, 0xFF);
    ArchiveReader all(garbage, "garbage.lumo.settings");
    EXPECT_THROW(filter.Serialize(all), ArchiveException);
}

}  // namespace
}  // namespace lumo
