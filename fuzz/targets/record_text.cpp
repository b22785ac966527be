// The record list texts of any 16 bytes. The input is a byte of header
// settings, a byte of display options, then records of 16 bytes; each record
// is rendered in every column kind, as a plain list row and as a step tracer
// row, with the demo project to bind steps and the other records of the
// input as its neighbours (dump chunks, time differences).

#include "FuzzSupport.h"

#include "app/CLumoReport.h"
#include "report/RecordText.h"

#include <cstring>
#include <vector>

using namespace lumo;

namespace {

constexpr size_t kMaxRecords = 256;

// A header as a data file of the chosen format would give it.
class InputHeader : public CMXReportHeader {
public:
    explicit InputHeader(uint8_t settings)
    {
        m_raw.version = kDefaultVersion;
        m_raw.flags = kFlagFormatValid | ((settings & 0x08) ? kFlagMultiCore : 0u) |
                      ((settings & 0x10) ? kFlagStartTimeValid : 0u);
        m_raw.extendedTypeOption = (settings & 0x20) ? 1 : 0;
        m_raw.performanceScale = (settings & 0x40) ? 37 : 0;
        m_raw.performancePeriod = (settings & 0x80) ? 1234 : 0;
        m_raw.startTime = 1700000000;
        SetFormatType(1 + settings % 6);
    }
};

// The input's records stand for the report's records and rows.
class InputRecords : public IRecordTextSource {
public:
    explicit InputRecords(std::vector<MXRecord> records) : m_records(std::move(records)) {}
    bool ReadRecord(RecordNumber record, MXRecord& out) override
    {
        if (record.Value() >= m_records.size())
            return false;
        out = m_records[record.Value()];
        return true;
    }
    bool ReadRow(RowNumber row, MXRecord& out) override { return ReadRecord(RecordNumber(row.Value()), out); }
    std::optional<std::string> MarkText(RecordNumber record) override
    {
        return record.Value() % 3 == 0 ? std::optional<std::string>("mark") : std::nullopt;
    }
    std::optional<int32_t> MarkOptions(RecordNumber record) override
    {
        return record.Value() % 3 == 0 ? std::optional<int32_t>(int32_t(record.Value() % 4)) : std::nullopt;
    }
    std::optional<uint32_t> CurrentEvent(RecordNumber record) override { return uint32_t(record.Value()); }
    bool HasCurrentEvents() const override { return true; }
    const std::vector<MXRecord>& Records() const { return m_records; }

private:
    std::vector<MXRecord> m_records;
};

RecordDisplayOptions OptionsOf(uint8_t bits)
{
    RecordDisplayOptions options;
    options.recordNumberMode = (bits & 0x01) != 0;
    options.stepTextMode = (bits & 0x02) != 0;
    options.radix = (bits & 0x04) != 0 ? 1 : 0;
    options.timeUnit = (bits >> 3) & 3;
    options.analogVolts = {(bits & 0x20) != 0, (bits & 0x20) == 0};
    options.showAbsoluteTime = (bits & 0x40) != 0;
    options.absoluteTimeMode = (bits >> 6) % 3;
    options.showInputs = (bits & 0x80) != 0;
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Demo& demo = fuzz::TheDemo();
    fuzz::InputBytes input(data, size);
    const InputHeader header(input.Byte());
    const RecordDisplayOptions options = OptionsOf(input.Byte());
    std::vector<MXRecord> records(std::min(input.RestSize() / sizeof(MXRecord), kMaxRecords));
    if (!records.empty())
        std::memcpy(records.data(), input.Rest(), records.size() * sizeof(MXRecord));
    InputRecords source(std::move(records));

    CRecordText text(demo.report->Project(), header, source);
    text.SetOptions(options);
    text.SetLittleEndian((size & 1) == 0);
    for (bool stepTracer : {false, true}) {
        text.SetStepTracerList(stepTracer);
        for (size_t k = 0; k < source.Records().size(); ++k) {
            RecordRow row;
            row.row = RowNumber(k);
            row.record = RecordNumber(k);
            row.bytes = source.Records()[k];
            text.Texts(fuzz::AllColumnKinds(), row);
        }
    }
    return 0;
}
