/*
 * Rebuilds one variable's values from a stream of records. A variable-entry record starts a value,
 * the following dump records supply up to eight bytes, and the dump part marked last completes it.
 * The value is then sign-extended, cut to its bit range and appended to a disk index under m_lock.
 * The monitor subclass also feeds each value to a graph through ValueAdded. The binder hands
 * records and format types to several variables and compares their step keys.
 */
#include "report/CVarReportData.h"

#include "project/CRAFuncProp.h"
#include "project/CRAStepDumpProp.h"
#include "report/DumpChunk.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace lumo {

CVarReportData::CVarReportData(CRAStepVarProp* step, const CMXReportField& field) : m_field(field), m_step(step)
{
    if (step != nullptr) {
        m_signed = step->IsSigned();
        // A step without a function adds no step key, so binders see no key for it.
        if (CRAFuncProp* function = step->Function())
            m_stepKeys.insert(m_field.StepKey(function->Key().Value(), step->Number().Value()));
    }
}

CVarReportData::~CVarReportData() = default;

bool CVarReportData::Open(int variableNumber, ValueWindow window, uint64_t pageSize, const std::string& tempFolder,
                          INotifier* notifier)
{
    std::lock_guard lock(m_lock);
    m_window = std::move(window);
    // Collection restarts, so a value half-read before the reopen is dropped.
    m_collecting = false;
    m_index.SetTempFolder(tempFolder);
    m_index.SetNotifier(notifier);
    return m_index.Create(FormatText("$$_MX_VAR_$$_%d.idx", {variableNumber}), pageSize);
}

void CVarReportData::Close()
{
    std::lock_guard lock(m_lock);
    m_index.Close();
    m_collecting = false;
}

void CVarReportData::SetBitRange(int highBit, int width)
{
    // A high bit of -1 keeps every bit, because Complete then skips the cut; the clamps keep every
    // shift within 64 bits.
    m_highBit = std::clamp(highBit, -1, 63);
    m_width = std::clamp(width, 1, 64);
}

void CVarReportData::AddRecord(uint64_t sequence, const MXRecord& record)
{
    if (m_field.Flag(record, kFlagEntryDump)) {
        // Dump records that arrive outside a started value are ignored.
        if (!m_collecting)
            return;
        DumpPart part = ReadDumpPart(m_field, record);
        // m_bytes carries over from earlier parts, so a part adds only bytes beyond those already
        // taken: after 4 bytes, a part with countByte 6 adds its bytes at indexes 4 and 5.
        int limit = std::min(part.countByte, 8);
        for (; m_bytes < limit; ++m_bytes) {
            uint64_t byte = part.data[static_cast<size_t>(m_bytes % 8)];
            // Little endian puts byte k at bits 8k and up; big endian shifts earlier bytes up, so
            // the bytes 0x12, 0x34 read as 0x3412 or 0x1234.
            if (m_byteOrder == ByteOrder::LittleEndian)
                m_value |= byte << (8 * m_bytes);
            else
                m_value = m_value << 8 | byte;
        }
        if (part.last)
            Complete();
        return;
    }
    if (m_field.Flag(record, kFlagEntryVariable)) {
        m_collecting = true;
        m_value = 0;
        m_bytes = 0;
        m_sequence = sequence;
        m_time = record.TimeStamp();
        return;
    }
    m_collecting = false;  // the chunk broke off: no value
}

void CVarReportData::Complete()
{
    m_collecting = false;
    int64_t value = static_cast<int64_t>(m_value);
    // For example, 2 bytes 0xFF80 shift left by 48 and arithmetically back, giving -128; values of
    // 8 bytes need no extension.
    if (m_signed && m_bytes > 0 && m_bytes < 8) {
        int unused = 64 - 8 * m_bytes;
        value = static_cast<int64_t>(m_value << unused) >> unused;
    }
    if (m_highBit >= 0) {
        // Takes width bits ending at the high bit: high bit 11 and width 4 give shift 8 and mask
        // 0xF, that is bits 8 to 11. A width above high bit + 1 shifts by 0 instead of a negative
        // amount.
        int shift = std::max(0, m_highBit - m_width + 1);
        uint64_t mask = m_width >= 64 ? ~uint64_t(0) : (uint64_t(1) << m_width) - 1;
        value = static_cast<int64_t>(static_cast<uint64_t>(value >> shift) & mask);
    }
    stVarTestReport item;
    item.sequence = static_cast<uint32_t>(m_sequence);
    item.value = value;
    item.time = m_time;
    {
        std::lock_guard lock(m_lock);
        m_index.Append(item);
        ValueAdded(item);
    }
    if (m_window)
        m_window(m_step);
}

uint64_t CVarReportData::Count() const
{
    std::lock_guard lock(m_lock);
    return m_index.Length();
}

std::optional<stVarTestReport> CVarReportData::ValueAt(uint64_t element)
{
    std::lock_guard lock(m_lock);
    stVarTestReport item;
    // A negative result from Get means there is no element at that position.
    if (m_index.Get(element, item) < 0)
        return std::nullopt;
    return item;
}

std::optional<uint64_t> CVarReportData::FindByTime(uint64_t time)
{
    std::lock_guard lock(m_lock);
    return m_index.FindByTime(time);
}

void CVarMonitReportData::StartGraph(uint64_t startTime, size_t binCount, double binWidth)
{
    std::lock_guard lock(m_lock);
    m_graph.Start(startTime, binCount, binWidth);
}

std::vector<GraphBin<int64_t>> CVarMonitReportData::GraphSnapshot() const
{
    std::lock_guard lock(m_lock);
    return m_graph.Bins();
}

void CVarMonitReportData::ValueAdded(const stVarTestReport& item)
{
    m_graph.AddSample(item.time, item.value, static_cast<int64_t>(item.sequence));
}

std::set<uint64_t> CVarMonitDataBinder::StepKeys() const
{
    std::set<uint64_t> keys;
    for (const CVarReportData* data : m_data)
        keys.insert(data->StepKeys().begin(), data->StepKeys().end());
    return keys;
}

bool CVarMonitDataBinder::SharesKeyWith(const CVarMonitDataBinder& other) const
{
    // True at the first key found in both binders; each StepKeys call builds a fresh set.
    std::set<uint64_t> mine = StepKeys();
    for (uint64_t key : other.StepKeys())
        if (mine.count(key))
            return true;
    return false;
}

void CVarMonitDataBinder::AddRecord(uint64_t sequence, const MXRecord& record)
{
    // Every bound variable sees every record and decides from its own field's flags whether the
    // record is used.
    for (CVarReportData* data : m_data)
        data->AddRecord(sequence, record);
}

void CVarMonitDataBinder::SetFormatType(int formatType)
{
    for (CVarReportData* data : m_data)
        data->SetFormatType(formatType);
}

}  // namespace lumo
