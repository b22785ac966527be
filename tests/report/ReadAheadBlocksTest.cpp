// The loader's read-ahead: every record in order whatever the block size,
// the end where a file is shorter than its record count, and a reader thread
// that ends when the consumer stops early.

#include "report/DataFileHeaderLayout.h"
#include "report/ReadAheadBlocks.h"
#include "platform/Exceptions.h"

#include "support/HexFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumo {
namespace {

using test::TempDir;

// A header of zero bytes and records whose first eight bytes hold their index.
std::string WriteRecords(const TempDir& dir, uint64_t records, size_t extraBytes = 0)
{
    std::vector<uint8_t> bytes(kDataFileHeaderSize + records * kRecordSize + extraBytes, 0);
    for (uint64_t i = 0; i < records; ++i)
        for (int b = 0; b < 8; ++b)
            bytes[kDataFileHeaderSize + i * kRecordSize + static_cast<size_t>(b)] =
                static_cast<uint8_t>(i >> (8 * b));
    std::string path = dir.File("AS00000000.DAT");
    test::WriteBytes(path, bytes);
    return path;
}

uint64_t IndexOf(const MXRecord& record)
{
    uint64_t value = 0;
    for (int b = 7; b >= 0; --b)
        value = (value << 8) | record.bytes[static_cast<size_t>(b)];
    return value;
}

// Every record handed out, in order; checks each holds its index.
uint64_t Drain(ReadAheadBlocks& blocks, uint64_t from)
{
    uint64_t next = from;
    for (;;) {
        std::span<const MXRecord> block = blocks.Next();
        if (block.empty())
            break;
        for (const MXRecord& record : block)
            EXPECT_EQ(IndexOf(record), next++);
    }
    EXPECT_TRUE(blocks.Next().empty()) << "the end stays the end";
    return next;
}

TEST(ReadAheadBlocks, HandsOutTheRangeInOrder)
{
    TempDir dir;
    DataFile file(WriteRecords(dir, 1000));
    struct Case {
        uint64_t from, to;
        size_t block;
    } cases[] = {
        {0, 1000, 1}, {0, 1000, 7}, {0, 1000, 1000}, {0, 1000, 4096},
        {333, 1000, 64}, {999, 1000, 16}, {0, 500, 64}, {1000, 1000, 64}, {0, 0, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " by " << c.block);
        ReadAheadBlocks blocks(file, c.from, c.to, c.block);
        EXPECT_EQ(Drain(blocks, c.from), c.to);
    }
}

TEST(ReadAheadBlocks, StopsWhereTheFileEnds)
{
    TempDir dir;
    // 100 whole records and half of one more, read as if there were 1000.
    DataFile file(WriteRecords(dir, 100, kRecordSize / 2));
    for (size_t block : {size_t{1}, size_t{30}, size_t{100}, size_t{512}}) {
        SCOPED_TRACE(block);
        ReadAheadBlocks blocks(file, 0, 1000, block);
        EXPECT_EQ(Drain(blocks, 0), 100u);
    }
    ReadAheadBlocks past(file, 200, 1000, 16);
    EXPECT_TRUE(past.Next().empty());
}

// A read error reaches the consumer as the error it is, not as an early
// end: the records after it are unknown, not absent. The end follows it.
TEST(ReadAheadBlocks, AReadErrorReachesTheConsumer)
{
    DataFile closed;  // reads fail: no file behind it
    ReadAheadBlocks blocks(closed, 0, 1000, 16);
    EXPECT_THROW(blocks.Next(), FileException);
    EXPECT_TRUE(blocks.Next().empty());
}

TEST(ReadAheadBlocks, EndsItsThreadWhenTheConsumerStopsEarly)
{
    TempDir dir;
    DataFile file(WriteRecords(dir, 10000));
    // Destroyed before any block was taken, after one, and after two: the
    // reading thread waits for a free block each time and must still end.
    for (int taken = 0; taken < 3; ++taken) {
        ReadAheadBlocks blocks(file, 0, 10000, 8);
        for (int i = 0; i < taken; ++i)
            EXPECT_EQ(blocks.Next().size(), 8u);
    }
}

}  // namespace
}  // namespace lumo
