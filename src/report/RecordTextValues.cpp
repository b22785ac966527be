// The record texts that decode values: the load of performance records, dump
// bytes, written and dumped variable values, kernel records, analog inputs
// and absolute times.

#include "report/RecordText.h"

#include "platform/TextFormat.h"
#include "project/CRAProject.h"
#include "project/CRAStepDumpProp.h"
#include "project/records/CAnalogConfigData.h"
#include "report/DumpChunk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace lumo {

namespace {

// A chunk never has more than 255 records; records of other kinds that lie
// between them are stepped over, but only this many in all.
constexpr int kMaxChunkWalk = 4096;

// Indexed by range code: a raw byte of 255 gives exactly the entry, so the scale is linear from 0
// to that many millivolts.
constexpr std::array<double, 6> kAnalogFullScale{200, 500, 2000, 5000, 12000, 24000};

// Builds the format "%.*" plus the conversion (for example "%.*f") so that the precision is passed
// as an argument instead of being written into the format.
std::string PrintDouble(const char* conversion, int precision, double value)
{
    char format[8];
    std::snprintf(format, sizeof format, "%%.*%s", conversion);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, precision, value);
    return buffer;
}

// Joins count bytes into one value in the given byte order; for the bytes 01 02 that is 0x0201
// little-endian and 0x0102 big-endian.
uint64_t Assemble(const uint8_t* bytes, int count, bool littleEndian)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        if (littleEndian)
            value |= uint64_t(bytes[i]) << (8 * i);
        else
            value = value << 8 | bytes[i];
    }
    return value;
}

// Treats the low `bytes` bytes as a two's-complement number; 0 or at least 8 bytes leave the value
// unchanged. For value 0xFF and 1 byte, the sign bit is 0x80 and (0x7F - 0x80) gives -1.
int64_t SignExtend(uint64_t value, int bytes)
{
    if (bytes <= 0 || bytes >= 8)
        return int64_t(value);
    const uint64_t sign = uint64_t(1) << (8 * bytes - 1);
    const uint64_t mask = (uint64_t(1) << (8 * bytes)) - 1;
    value &= mask;
    return int64_t((value ^ sign) - sign);
}

// Keeps bytes 0x20 through 0x7F and shows every other byte as '.'.
char Printable(uint8_t byte)
{
    return byte >= 0x20 && byte <= 0x7F ? char(byte) : '.';
}

}  // namespace

// Out-of-range codes give 0. Example: code 1 with raw 51 gives 51 * 500 / 255 = 100 mV; the result
// is rounded to four decimal places.
double AnalogMillivolts(int rangeCode, uint8_t raw)
{
    if (rangeCode < 0 || rangeCode >= int(kAnalogFullScale.size()))
        return 0.0;
    const double value = double(raw) * kAnalogFullScale[size_t(rangeCode)] / 255.0;
    return std::round(value * 10000.0) / 10000.0;
}

// The period is the header's override when that is at least 1, and otherwise the record's word at
// offset 0; the word at offset 8 and the header's scale go to PerformanceLoad together with the
// period.
std::string CRecordText::LoadText(const MXRecord& record) const
{
    const uint32_t override = m_header.PerformancePeriodOverride();
    const uint32_t period = override >= 1 ? override : record.Word32(0);
    const double load = PerformanceLoad(period, record.Word32(8), m_header.PerformanceScale());
    return FormatText("%d %%", {RoundedLoad(load)});
}

// Only the part's valid bytes are shown, as lowercase pairs separated by single spaces, so 0A and
// FF give "0a ff".
std::string CRecordText::DumpHexText(const MXRecord& record) const
{
    DumpPart part = ReadDumpPart(Field(), record);
    std::string text;
    for (int i = 0; i < part.validBytes; ++i)
        text += FormatText(i == 0 ? "%02x" : " %02x", {unsigned(part.data[size_t(i)])});
    return text;
}

std::string CRecordText::DumpCharText(const MXRecord& record) const
{
    DumpPart part = ReadDumpPart(Field(), record);
    std::string text;
    for (int i = 0; i < part.validBytes; ++i)
        text += Printable(part.data[size_t(i)]);
    return text;
}

// Empty unless the step writes variables. The low four bits of byte 0 choose which of the step's
// values was written.
std::string CRecordText::WrittenValueText(const BoundRow& row) const
{
    const auto* step = dynamic_cast<const CRAStepWriteVarProp*>(row.step);
    if (step == nullptr)
        return std::string();
    std::optional<CRAStepWriteVarProp::WrittenValue> value = step->ValueOf(row.row.bytes.Byte(0) & 0x0F);
    if (!value)
        return std::string();
    if (value->isText) {
        std::string text = value->text;
        // A text value is cut to the step's dump size when that size is positive.
        if (step->DumpSize() > 0 && text.size() > size_t(step->DumpSize()))
            text.resize(size_t(step->DumpSize()));
        return text;
    }
    // A negative number in hexadecimal shows its 64-bit two's complement, so -1 gives
    // 0xffffffffffffffff.
    return m_options.radix == 1 ? FormatText("0x%llx", {uint64_t(value->number)})
                                : FormatText("%lld", {value->number});
}

// at is moved forward by every read, including failed ones, so after a true result it names the
// returned record and the next call continues from there.
bool CRecordText::NextChunkRecord(RecordNumber& at, MXRecord& out)
{
    const CMXReportField& field = Field();
    // The limit counts every record read in this call, the returned one included.
    for (int skipped = 0; skipped < kMaxChunkWalk; ++skipped) {
        at = at + 1;
        if (!m_source.ReadRecord(at, out))
            return false;
        if (!field.Flag(out, kFlagEntryPerformance) && field.Kind(out) != RecordKind::AnalogNotify)
            return true;
    }
    return false;
}

// Reads the row's record and the dump chunk that follows it, then formats "PID:..., TID:...,
// Cmd:name".
std::string CRecordText::KernelText(const BoundRow& row)
{
    const CMXReportField& field = Field();
    // With format type 2 the thread id is the row's own data word; with format type 1 it comes
    // from the dump below; otherwise it stays 0.
    uint32_t threadId = field.FormatType() == 2 ? field.DataWord(row.row.bytes) : 0;
    uint32_t processId = 0;
    std::string name;
    bool nameEnded = false;
    // The name stops at the first zero byte, even when that byte is in an earlier part, and it
    // drops bytes outside 0x21..0x7F, spaces included.
    auto takeName = [&](const uint8_t* bytes, int count) {
        for (int i = 0; i < count && !nameEnded; ++i) {
            if (bytes[i] == 0)
                nameEnded = true;
            else if (bytes[i] >= 0x21 && bytes[i] <= 0x7F)
                name += char(bytes[i]);
        }
    };

    RecordNumber at = row.row.record;
    MXRecord record;
    if (NextChunkRecord(at, record) && field.Kind(record) == RecordKind::Dump) {
        DumpPart first = ReadDumpPart(field, record);
        // Format type 1: the first 8 bytes hold the thread id and then the process id, in the
        // project's byte order. Bytes beyond the part's count stay zero. This part adds nothing to
        // the name.
        if (field.FormatType() == 1) {
            std::array<uint8_t, 8> bytes{};
            const int count = std::min(first.countByte, 8);
            std::memcpy(bytes.data(), first.data.data(), size_t(count));
            threadId = uint32_t(Assemble(bytes.data(), 4, m_littleEndian));
            processId = uint32_t(Assemble(bytes.data() + 4, 4, m_littleEndian));
        } else {
            processId = uint32_t(Assemble(first.data.data(), 4, m_littleEndian));
            takeName(first.data.data() + 4, 4);
        }
        // A chunk size of 0 or 1 also ends the walk after the first part.
        bool last = first.last || first.chunkSize <= 1;
        while (!last && NextChunkRecord(at, record) && field.Kind(record) == RecordKind::Dump) {
            DumpPart part = ReadDumpPart(field, record);
            takeName(part.data.data(), part.validBytes);
            last = part.last;
        }
    }
    // With radix 1 the ids are shown in hexadecimal with at least four digits.
    const char* idFormat = m_options.radix == 1 ? "0x%04x" : "%u";
    std::string text = "PID:" + FormatText(idFormat, {processId}) + ", TID:" + FormatText(idFormat, {threadId});
    text += ", Cmd:";
    // Without a name, the process id is shown in parentheses as a signed decimal.
    text += name.empty() ? FormatText("(PID:%d)", {int32_t(processId)}) : name;
    return text;
}

// Decision steps give an empty text. Other steps that are not variable steps, and rows without a
// following dump record, give "error".
std::string CRecordText::VariableText(const BoundRow& row)
{
    if (row.step != nullptr && row.step->Class() == StepClass::Decision)
        return std::string();
    const auto* variable = dynamic_cast<const CRAStepVarProp*>(row.step);
    if (variable == nullptr)
        return "error";
    const CMXReportField& field = Field();
    RecordNumber at = row.row.record;
    MXRecord record;
    if (!NextChunkRecord(at, record) || field.Kind(record) != RecordKind::Dump)
        return "error";
    DumpPart first = ReadDumpPart(field, record);
    const int n = first.countByte;
    int format = variable->DisplayFormat();
    // Format -1 follows the program-wide radix: 1 (hexadecimal) for radix 1, otherwise 0.
    if (format == -1)
        format = m_options.radix == 1 ? 1 : 0;

    // Formats 0, 1 and 4 with at most 8 bytes are shown as one value; longer values fall through
    // to the byte list below.
    if ((format == 0 || format == 1 || format == 4) && n <= 8) {
        const uint64_t raw = Assemble(first.data.data(), n, m_littleEndian);
        if (format == 1) {
            if (n < 1)
                return "0x00";
            std::string text = "0x";
            // The most significant byte comes first: the little-endian bytes 34 12 give raw 0x1234
            // and the text "0x1234".
            for (int i = n - 1; i >= 0; --i)
                text += FormatText("%02x", {unsigned((raw >> (8 * i)) & 0xFF)});
            return text;
        }
        // The sign is extended over n bytes, so the 2-byte value 0xFFFE becomes -2.
        const int64_t number = variable->IsSigned() ? SignExtend(raw, n) : int64_t(raw);
        if (format == 0)
            return variable->IsSigned() ? FormatText("%lld", {number}) : FormatText("%llu", {raw});
        double value = variable->IsSigned() ? double(number) : double(raw);
        // Format 4: 4 bytes are read as a float and 8 bytes as a double; other sizes keep their
        // integer value. For example, the bits 0x3F800000 with precision 3 give "1.000".
        if (n == 4) {
            float f;
            uint32_t bits = uint32_t(raw);
            std::memcpy(&f, &bits, sizeof f);
            value = f;
        } else if (n == 8) {
            std::memcpy(&value, &raw, sizeof value);
        }
        // Precision comes from option 2, and anything outside 0..30 becomes 3; option 1 equal to 1
        // selects exponent notation.
        int precision = variable->DisplayOption2();
        if (precision < 0 || precision > 30)
            precision = 3;
        return PrintDouble(variable->DisplayOption1() == 1 ? "e" : "f", precision, value);
    }

    // The chunk's bytes record by record.
    const bool hex = format == 0 || format == 1 || format == 2 || format == 4;
    // Formats 0, 1, 2 and 4 list uppercase hex pairs, and other formats list printable characters.
    // Each entry is followed by a space, so the text ends with one.
    std::string text;
    DumpPart part = first;
    for (;;) {
        for (int i = 0; i < part.validBytes; ++i) {
            const uint8_t byte = part.data[size_t(i)];
            text += hex ? FormatText("%02X ", {unsigned(byte)}) : std::string(1, Printable(byte)) + " ";
        }
        // The list continues over the chunk's following dump records until a part is marked last
        // or the next record is missing or not a dump.
        if (part.last || !NextChunkRecord(at, record) || field.Kind(record) != RecordKind::Dump)
            break;
        part = ReadDumpPart(field, record);
    }
    return text;
}

// Empty unless inputs are shown, and always empty on performance rows.
std::string CRecordText::AnalogText(int kind, const BoundRow& row) const
{
    if (!m_options.showInputs || row.painter == RowPainter::Performance)
        return std::string();
    // Channel 0 is the record's byte 6; the second channel's byte is located by the report field.
    const int channel = kind == kColAnalog1 ? 0 : 1;
    const uint8_t raw = channel == 0 ? row.row.bytes.Byte(6) : Field().SecondAnalogInput(row.row.bytes);
    // Per channel: the custom calibration switch and its values (range code,
    // calibrated range, a, b).
    const CAnalogConfigData::Group& config = m_project.AnalogConfig().groups[size_t(channel)];
    double millivolts = 0.0;
    // With calibration on, values[1] is the range code, and the millivolts are divided by
    // values[2] * values[3] / 1000. Example: code 1 with raw 255 gives 500 mV, and a product of
    // 2000 gives 250. A zero product gives 0.
    if (config.enabled != 0) {
        const double divisor = double(config.values[2]) * double(config.values[3]) / 1000.0;
        millivolts = divisor != 0.0 ? AnalogMillivolts(config.values[1], raw) / divisor : 0.0;
    } else {
        millivolts = AnalogMillivolts(config.values[0], raw);
    }
    // Volts are derived from the cut whole millivolts, so 250.9 mV is shown as "  0.250".
    const int whole = int(millivolts);  // cut towards zero
    if (m_options.analogVolts[size_t(channel)]) {
        char volts[64];
        std::snprintf(volts, sizeof volts, "%7.3f", whole / 1000.0);
        return volts;
    }
    return FormatText("%d", {whole});
}

std::string CRecordText::AbsoluteTimeText(uint64_t stamp, const std::string& relative) const
{
    // The stamp counts 10 ns units from the header's start time. Example: 123456789 adds 1 second,
    // leaving 23456789, which gives 234 ms, 567 us and 890 ns.
    const time_t seconds = time_t(m_header.StartTime() + int64_t(stamp / 100000000));
    const uint64_t rest = stamp % 100000000;  // 10 ns units within the second
    const unsigned ms = unsigned(rest / 100000);
    const unsigned us = unsigned(rest / 100 % 1000);
    const unsigned ns = unsigned(rest % 100 * 10);
    std::string fraction;
    // The fraction follows the time unit: 0 gives ".234567890", 1 ".234567", 2 ".234", and seconds
    // (3) give no fraction.
    switch (m_options.timeUnit) {
    case 0: fraction = FormatText(".%03d%03d%03d", {ms, us, ns}); break;
    case 1: fraction = FormatText(".%03d%03d", {ms, us}); break;
    case 2: fraction = FormatText(".%03d", {ms}); break;
    default: break;
    }
    std::tm local{};
    // The date and time are shown in the local time zone.
    localtime_r(&seconds, &local);
    char dateTime[64];
    char timeOnly[64];
    std::strftime(dateTime, sizeof dateTime, "%y-%m-%d %H:%M:%S", &local);
    std::strftime(timeOnly, sizeof timeOnly, "%H:%M:%S", &local);
    // Mode 1 appends the time of day in brackets to the relative text, mode 2 the full date-time;
    // any other mode shows only the date-time with its fraction.
    switch (m_options.absoluteTimeMode) {
    case 1: return relative + " [" + timeOnly + fraction + "]";
    case 2: return relative + " [" + dateTime + fraction + "]";
    default: return dateTime + fraction;
    }
}

}  // namespace lumo
