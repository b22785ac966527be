#pragma once
// Steps that dump data (the value follows the record in a dump chunk), and
// their two refinements: variable steps and write-variable steps.

#include "project/CRAStepSimple.h"
#include "project/StepAnalysisResults.h"

#include <optional>
#include <vector>

namespace lumo {

class CRAStepDumpProp : public CRAStepSimple {
public:
    StepClass Class() const override { return StepClass::Dump; }
    void ReadRecord(ArchiveReader& ar, int version) override;

    const std::string& DumpName() const { return m_dumpName; }
    // A quoted name ("\"x\"", longer than two characters) without its quotes.
    std::string ShownDumpName() const;
    int32_t DumpSize() const { return m_dumpSize; }
    void SetDumpSize(int32_t size)
    {
        m_dumpSize = size;
        m_dumpSizeCopy = size;
    }
    int32_t DumpSizeCopy() const { return m_dumpSizeCopy; }
    int32_t DumpOption() const { return m_dumpOption; }
    const std::string& DumpComment() const { return m_dumpComment; }

private:
    std::string m_dumpName;
    int32_t m_dumpSize = 0;
    int32_t m_dumpSizeCopy = 0;  // not stored
    int32_t m_dumpOption = 0;
    std::string m_dumpComment;
};

// One expected range of a variable: a single value when lo == hi.
struct ExpectedRange {
    int64_t lo = 0;
    int64_t hi = 0;
    bool operator==(const ExpectedRange&) const = default;
};

struct VarHistoryEntry {
    bool flag = false;
    int64_t first = 0;
    int64_t second = 0;
};

class CRAStepVarProp : public CRAStepDumpProp {
public:
    static constexpr int32_t kSignedFlag = 0x04;

    StepClass Class() const override { return StepClass::Var; }
    void ReadRecord(ArchiveReader& ar, int version) override;
    void Reset() override
    {
        CRAStepDumpProp::Reset();
        m_values = VariableValueResults{};
    }

    const std::string& VariableName() const { return m_variableName; }
    int32_t VariableFlags() const { return m_variableFlags; }
    bool IsSigned() const { return (m_variableFlags & kSignedFlag) != 0; }
    const std::vector<ExpectedRange>& ExpectedValues() const { return m_expected; }
    int64_t Limit1() const { return m_limit1; }
    int64_t Limit2() const { return m_limit2; }
    const std::vector<VarHistoryEntry>& History() const { return m_history; }
    int32_t DisplayFormat() const { return m_displayFormat; }
    int32_t DisplayOption1() const { return m_displayOption1; }
    int32_t DisplayOption2() const { return m_displayOption2; }
    const std::vector<uint64_t>& Array1() const { return m_array1; }
    const std::vector<uint64_t>& Array2() const { return m_array2; }
    // The values the last analysis read from the step's records.
    VariableValueResults& Values() { return m_values; }
    const VariableValueResults& Values() const { return m_values; }

private:
    std::string m_variableName;
    int32_t m_variableFlags = 0;
    std::vector<ExpectedRange> m_expected;
    int64_t m_limit1 = -1;
    int64_t m_limit2 = -1;
    std::vector<VarHistoryEntry> m_history;
    int32_t m_displayFormat = -1;
    int32_t m_displayOption1 = -1;
    int32_t m_displayOption2 = 3;
    std::vector<uint64_t> m_array1;
    std::vector<uint64_t> m_array2;
    VariableValueResults m_values;
};

// The stored text of expected values: ranges joined with ",", a range as one
// number or lo "_" hi; signed or unsigned decimal.
std::string FormatExpectedValues(const std::vector<ExpectedRange>& ranges, bool isSigned);
std::vector<ExpectedRange> ParseExpectedValues(const std::string& text, bool isSigned);

class CRAStepWriteVarProp : public CRAStepDumpProp {
public:
    StepClass Class() const override { return StepClass::WriteVar; }
    void ReadRecord(ArchiveReader& ar, int version) override;

    // The written value of a record with coded index i: a number, or a text
    // from the text table; nullopt when the index is outside the table.
    struct WrittenValue {
        bool isText = false;
        int64_t number = 0;
        std::string text;
    };
    std::optional<WrittenValue> ValueOf(uint32_t index) const;

    bool LinearFlag() const { return m_linear; }
    int64_t Offset() const { return m_offset; }
    int64_t Factor() const { return m_factor; }
    bool TableFlag() const { return m_table; }
    uint8_t ValueByte() const { return m_valueByte; }
    bool OptionFlag() const { return m_option; }
    const std::vector<uint64_t>& Values() const { return m_values; }
    const std::vector<std::string>& Texts() const { return m_textTable; }
    int32_t WriteMode() const { return m_writeMode; }

private:
    bool m_linear = false;
    int64_t m_offset = 0;
    int64_t m_factor = 0;
    bool m_table = false;
    uint8_t m_valueByte = 0;
    bool m_option = false;
    std::vector<uint64_t> m_values;
    std::vector<std::string> m_textTable;
    int32_t m_writeMode = 1;
};

class CRAStepKernelInfo : public CRAStepSimple {
public:
    StepClass Class() const override { return StepClass::KernelInfo; }
    void ReadRecord(ArchiveReader& ar, int version) override;
    const std::string& ItemText(int i) const { return m_items[i]; }

private:
    std::string m_items[3];
};

}  // namespace lumo
