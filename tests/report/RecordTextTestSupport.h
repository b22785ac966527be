#pragma once
// A small project read from files written by mxgen, records laid out by hand
// byte by byte, and a record source over a vector, for the record text tests.

#include "mxgen/ProjectBuilder.h"
#include "mxgen/ReportWriter.h"
#include "project/CRAProject.h"
#include "project/ProjectFileReader.h"
#include "report/CMXReportHeader.h"
#include "report/RecordText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace lumo::test {

// Records of formats 2..5: flag entry e is bit (7 - e) of byte 14.
inline uint8_t Flag4(int entry) { return uint8_t(0x80 >> entry); }

struct Rec4 {
    MXRecord r;
    Rec4& Source(uint16_t number) { Put16(0, number); return *this; }
    Rec4& Step(uint16_t number) { Put16(2, number); return *this; }
    Rec4& Data(uint32_t word) { Put32(4, word); return *this; }
    Rec4& Time(uint64_t t)
    {
        Put32(8, uint32_t(t));
        Put16(12, uint16_t(t >> 32));
        return *this;
    }
    Rec4& Flags(std::initializer_list<int> entries)
    {
        for (int e : entries)
            r.bytes[14] |= Flag4(e);
        return *this;
    }
    // A performance record: period in bytes 0..3, idle count in bytes 8..11.
    Rec4& Performance(uint32_t period, uint32_t idleCount)
    {
        Put32(0, period);
        Put32(8, idleCount);
        return Flags({1});
    }
    Rec4& Byte(int index, uint8_t value) { r.bytes[size_t(index)] = value; return *this; }
    Rec4& Core(uint8_t core) { return Byte(15, core); }
    // A dump record: data bytes 0..7, then count, chunk size, chunk index.
    Rec4& Dump(std::vector<uint8_t> data, uint8_t count, uint8_t size, uint8_t index)
    {
        for (size_t i = 0; i < data.size() && i < 8; ++i)
            r.bytes[i] = data[i];
        r.bytes[8] = count;
        r.bytes[9] = size;
        r.bytes[10] = index;
        return Flags({2});
    }
    operator MXRecord() const { return r; }

private:
    void Put16(int at, uint16_t v)
    {
        r.bytes[size_t(at)] = uint8_t(v);
        r.bytes[size_t(at + 1)] = uint8_t(v >> 8);
    }
    void Put32(int at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            r.bytes[size_t(at + i)] = uint8_t(v >> (8 * i));
    }
};

class VectorSource : public IRecordTextSource {
public:
    std::vector<MXRecord> records;
    std::vector<uint64_t> rowRecords;  // empty: row r is record r
    std::map<uint64_t, std::string> marks;
    std::map<uint64_t, int32_t> markOptions;
    std::optional<uint32_t> currentEvent;
    bool hasCurrentEvents = false;
    int rowReads = 0;

    bool ReadRecord(RecordNumber n, MXRecord& out) override
    {
        if (n.Value() >= records.size())
            return false;
        out = records[n.Value()];
        return true;
    }
    bool ReadRow(RowNumber rowNumber, MXRecord& out) override
    {
        ++rowReads;
        const uint64_t row = rowNumber.Value();
        uint64_t record = rowRecords.empty() ? row : (row < rowRecords.size() ? rowRecords[row] : ~0ull);
        return ReadRecord(RecordNumber(record), out);
    }
    std::optional<std::string> MarkText(RecordNumber n) override
    {
        auto it = marks.find(n.Value());
        return it == marks.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::optional<int32_t> MarkOptions(RecordNumber n) override
    {
        auto it = markOptions.find(n.Value());
        return it == markOptions.end() ? std::nullopt : std::optional<int32_t>(it->second);
    }
    std::optional<uint32_t> CurrentEvent(RecordNumber) override { return currentEvent; }
    bool HasCurrentEvents() const override { return hasCurrentEvents; }
};

// A header read from a data file written with the options.
inline std::unique_ptr<CMXReportHeader> MakeHeader(const TempDir& dir, const mxgen::DataHeaderOptions& options)
{
    std::vector<uint8_t> bytes = mxgen::EncodeDataHeader(options, 0);
    std::string path = dir.File("header.DAT");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    auto header = std::make_unique<CMXReportHeader>();
    header->Read(path);
    return header;
}

// Reads the start-up project and the report project of environment "envA".
struct LoadedProject {
    CRAProject startup;
    CRAProject report;
    void Load(const mxgen::ProjectBuilder::Output& out)
    {
        ReadProjectFile(out.projectFile, startup);
        EnvLoadResult result = LoadReportProject(startup, startup.EnvironmentList().FolderAt(0),
                                                 startup.EnvironmentList().NameAt(0), report);
        ASSERT_TRUE(result.Ok()) << result.message;
    }
};

}  // namespace lumo::test
