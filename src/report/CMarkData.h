#pragma once
// The marks of a test report: texts set on records by the user of the
// recording host. Stored beside the data files as "<name>.mk2" (with a
// version and a type word per mark) or, older, "<name>.mrk". Marks are
// recorded by time (milliseconds from the first record) and converted once
// into record numbers, after which the file is written back in its layout.

#include "report/RecordNumber.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

class ArchiveReader;
class ArchiveWriter;
class CReportSharedBase;
class IProgress;

class CMarkData {
public:
    static constexpr int32_t kVersion = 100;
    static constexpr size_t kMaxTextUnits = 2048;

    enum class Layout { None, Mrk, Mk2 };

    void Clear();

    // The layouts. Reading clears first; archive errors pass through.
    void ReadMrk(ArchiveReader& ar);
    void WriteMrk(ArchiveWriter& ar) const;
    void ReadMk2(ArchiveReader& ar);
    void WriteMk2(ArchiveWriter& ar) const;

    // "<folder>/<name>.mk2", or ".mrk" when that does not exist; None when
    // neither exists.
    static Layout FindFile(const std::string& localFolder, std::string& path);
    // Reads the marks file of the folder. A missing file leaves the marks
    // empty; so does a damaged one, whose reason is given in problem. When
    // the marks have no records yet they are converted and the file is
    // written back in its own layout.
    bool Load(const std::string& localFolder, CReportSharedBase& data, IProgress* progress, std::string& problem);

    // Places every mark on the first record (no performance or dump record)
    // whose offset from record 0, in whole milliseconds, reaches the mark's
    // time; marks that fall on the same record as an earlier one are
    // removed. False, the marks as they were, when the progress was
    // cancelled or a data file could not be read (see ConvertError()).
    bool Convert(CReportSharedBase& data, IProgress* progress);
    // Why the last conversion failed to read the records; empty otherwise.
    const std::string& ConvertError() const { return m_convertError; }

    // The text of the mark on the record; none without a mark (or when its
    // text index lies outside the texts).
    std::optional<std::string> MarkText(RecordNumber record) const;
    // The type word of the mark on the record.
    std::optional<int32_t> MarkOption(RecordNumber record) const;

    bool IsEmpty() const { return m_times.empty(); }
    size_t Count() const { return m_times.size(); }
    std::vector<std::string>& Texts() { return m_texts; }
    std::vector<int64_t>& Times() { return m_times; }
    std::vector<int32_t>& TextIndexes() { return m_textIndexes; }
    std::vector<int64_t>& Records() { return m_records; }
    std::vector<int32_t>& Options() { return m_options; }
    const std::vector<std::string>& Texts() const { return m_texts; }
    const std::vector<int64_t>& Times() const { return m_times; }
    const std::vector<int32_t>& TextIndexes() const { return m_textIndexes; }
    const std::vector<int64_t>& Records() const { return m_records; }
    const std::vector<int32_t>& Options() const { return m_options; }
    bool Changed() const { return m_changed; }
    Layout FileLayout() const { return m_layout; }

private:
    std::optional<size_t> Find(RecordNumber record) const;
    void ReadArrays(ArchiveReader& ar);
    void WriteArrays(ArchiveWriter& ar) const;

    std::vector<std::string> m_texts;
    std::vector<int64_t> m_times;
    std::vector<int32_t> m_textIndexes;
    std::vector<int64_t> m_records;
    std::vector<int32_t> m_options;
    bool m_changed = false;
    std::string m_convertError;
    Layout m_layout = Layout::None;
};

}  // namespace lumo
