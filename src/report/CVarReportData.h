#pragma once
// The values of one watched variable, fed by the loader with the variable
// records of its steps and the dump chunks after them: each complete chunk
// gives one value (sign-extended for a signed variable, cut to the bit range
// asked for), kept in an index searchable by time.

#include "report/CMXReportField.h"
#include "report/CMXTimeIndex.h"
#include "report/GraphBins.h"
#include "report/stEventTestReport.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace lumo {

class CRAStepVarProp;
class INotifier;

class CVarReportData {
public:
    enum class ByteOrder { LittleEndian, BigEndian };
    // Told about every new value (with the variable step).
    using ValueWindow = std::function<void(CRAStepVarProp* step)>;

    // A copy of the report's descriptor. The step's own key is added to the
    // step keys when the step has a function.
    CVarReportData(CRAStepVarProp* step, const CMXReportField& field);
    virtual ~CVarReportData();

    // "$$_MX_VAR_$$_<number>.idx"; false when it cannot be created.
    bool Open(int variableNumber, ValueWindow window, uint64_t pageSize, const std::string& tempFolder = std::string(),
              INotifier* notifier = nullptr);
    void Close();
    void SetFormatType(int formatType) { m_field.SetFormatType(formatType); }

    // The steps whose records carry the variable.
    void AddStepKey(uint64_t key) { m_stepKeys.insert(key); }
    const std::set<uint64_t>& StepKeys() const { return m_stepKeys; }
    CRAStepVarProp* Step() const { return m_step; }

    void SetByteOrder(ByteOrder order) { m_byteOrder = order; }
    // Signed values are sign-extended from their byte count (the step's own
    // flag unless set here).
    void SetSigned(bool isSigned) { m_signed = isSigned; }
    bool IsSigned() const { return m_signed; }
    // Keeps bits highBit down to highBit − width + 1; highBit −1 keeps the whole value.
    void SetBitRange(int highBit, int width);
    void ResetBitRange() { SetBitRange(-1, 1); }

    // A variable record starts a value; dump records add their bytes; the
    // chunk's last record completes it. Any other record ends collecting.
    void AddRecord(uint64_t sequence, const MXRecord& record);

    uint64_t Count() const;
    // The value at the element number.
    std::optional<stVarTestReport> ValueAt(uint64_t element);
    std::optional<uint64_t> FindByTime(uint64_t time);

protected:
    virtual void ValueAdded(const stVarTestReport&) {}
    mutable std::mutex m_lock;  // the index and the graph

private:
    void Complete();

    CMXReportField m_field;
    CRAStepVarProp* m_step;
    std::set<uint64_t> m_stepKeys;
    CMXTimeIndex<stVarTestReport> m_index;
    ValueWindow m_window;
    ByteOrder m_byteOrder = ByteOrder::LittleEndian;
    bool m_signed = false;
    int m_highBit = -1;
    int m_width = 1;
    // The value being assembled.
    uint64_t m_value = 0;
    int m_bytes = 0;
    int m_wanted = 0;
    bool m_collecting = false;
    uint64_t m_sequence = 0;
    uint64_t m_time = 0;
};

// The monitor form: the values also go into a graph of up to 1000 bins.
class CVarMonitReportData : public CVarReportData {
public:
    static constexpr size_t kMaxBins = 1000;
    using CVarReportData::CVarReportData;

    void StartGraph(uint64_t startTime, size_t binCount, double binWidth);
    std::vector<GraphBin<int64_t>> GraphSnapshot() const;
    void SetSignExtension(bool on) { m_signExtension = on; }
    void SetValueSize(int bytes) { m_valueSize = bytes; }
    bool SignExtension() const { return m_signExtension; }
    int ValueSize() const { return m_valueSize; }

protected:
    void ValueAdded(const stVarTestReport& item) override;

private:
    GraphBins<int64_t> m_graph{kMaxBins};
    bool m_signExtension = false;
    int m_valueSize = 8;
};

// Variable data objects fed together, registered with the report data under
// each of their step keys.
class CVarMonitDataBinder {
public:
    void Add(CVarReportData* data) { m_data.push_back(data); }
    const std::vector<CVarReportData*>& Data() const { return m_data; }
    std::set<uint64_t> StepKeys() const;
    bool SharesKeyWith(const CVarMonitDataBinder& other) const;
    void AddRecord(uint64_t sequence, const MXRecord& record);
    void SetFormatType(int formatType);

private:
    std::vector<CVarReportData*> m_data;
};

}  // namespace lumo
