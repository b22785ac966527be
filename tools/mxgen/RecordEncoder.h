#pragma once
// Builds the 16-byte records of a test report in each format type (1 to 5),
// as the recording hardware lays them out.
//
// Source numbers are given as stored by formats 2 to 5 (from bit 0); format 1
// keeps them in place at bits 4..17, so they are written shifted up by 4.

#include <array>
#include <cstdint>
#include <vector>

namespace mxgen {

struct Record {
    std::array<uint8_t, 16> bytes{};
    // Performance and dump records carry no time stamp.
    bool untimed = false;
};

class RecordEncoder {
public:
    explicit RecordEncoder(int formatType, bool multiCore = true);

    int FormatType() const { return m_format; }

    // inputs: the four input bits (bit 3 first input .. bit 0 fourth).
    Record TestPoint(uint32_t sourceNumber, uint16_t stepNumber, uint64_t time, int core = 0,
                     uint32_t dataWord = 0, int inputs = 0) const;
    // The step number field holds the test point number; no source number.
    Record Numbered(uint16_t testPointNumber, uint64_t time, int core = 0) const;
    // A variable record; its value follows as a dump chunk.
    Record Variable(uint32_t sourceNumber, uint16_t stepNumber, uint64_t time, int core = 0,
                    bool numbered = false) const;
    Record WriteVariable(uint32_t sourceNumber, uint16_t stepNumber, uint64_t time, int core = 0,
                         bool numbered = false) const;
    Record Event(uint32_t eventNumber, uint64_t time, int core = 0) const;
    Record AnalogNotify(uint32_t sourceNumber, uint16_t stepNumber, uint64_t time, uint8_t analog1,
                        uint8_t analog2, int core = 0) const;
    // Formats 1 and 2 only; the thread id is the data word.
    Record Kernel(uint32_t threadId, uint64_t time, int core = 0) const;
    Record Performance(uint32_t period, uint32_t idleCount, int core = 0) const;
    // The dump records of a chunk carrying the data (at least one record).
    std::vector<Record> DumpChunk(const std::vector<uint8_t>& data, int core = 0) const;

private:
    Record Stepped(uint32_t sourceNumber, uint16_t stepNumber, uint64_t time, int core) const;
    void SetTime(Record& record, uint64_t time) const;
    void SetCore(Record& record, int core) const;
    void SetDataWord(Record& record, uint32_t value) const;
    void SetFlag(Record& record, int entry) const;

    int m_format;
    bool m_multiCore;
};

}  // namespace mxgen
