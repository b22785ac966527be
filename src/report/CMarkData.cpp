/*
 * Loads, places and rewrites the user's marks for a report. FindFile prefers the ".mk2" side file
 * over ".mrk". Both layouts share the text, time, text-index and record arrays, and ".mk2" adds a
 * version word and one option word per mark. Marks read without record numbers are placed once by
 * Convert, which walks the report's records by time. The result is written back over the file so
 * the next open skips placement. Find and the lookups by record rely on m_records staying sorted,
 * which reading checks and Convert produces.
 */
#include "report/CMarkData.h"

#include "report/CReportSharedBase.h"
#include "report/ReportFolder.h"
#include "report/ReportRecordStream.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/FileIo.h"
#include "platform/Exceptions.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace lumo {
namespace {

constexpr int kTextMarksDamaged = 29151;
constexpr int kTextMarksNotWritten = 29153;
constexpr int kTextMarksNotPlaced = 29155;
constexpr int kTextConvertTitle = 21514;
constexpr int kTextConvertMessage = 21513;

// Only a regular file counts, so a folder that happens to carry a side-file name is not opened as
// marks.
bool IsFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void CMarkData::Clear()
{
    m_texts.clear();
    m_times.clear();
    m_textIndexes.clear();
    m_records.clear();
    m_options.clear();
    m_changed = false;
    m_layout = Layout::None;
}

void CMarkData::ReadArrays(ArchiveReader& ar)
{
    uint32_t count = ar.ReadCount();
    // A count larger than the bytes left cannot be real, so it is refused before the text vector
    // is sized by it.
    if (count > ar.RemainingBytes())
        ar.ThrowBadData("more mark texts than bytes");
    m_texts.resize(count);
    for (std::string& text : m_texts)
        text = ar.ReadString(kMaxTextUnits);
    m_times = ar.ReadInt64Array();
    m_textIndexes = ar.ReadInt32Array();
    m_records = ar.ReadInt64Array();
    if (m_textIndexes.size() != m_times.size())
        ar.ThrowBadData("the marks have not one text index each");
    // Fewer records than marks is accepted: marks past the end of the report are never placed. An
    // empty record array means the marks are still unplaced.
    if (!m_records.empty() && m_records.size() > m_times.size())
        ar.ThrowBadData("more marked records than marks");
    // Find searches the records by binary search, so an unsorted file would give wrong lookups.
    if (!std::is_sorted(m_records.begin(), m_records.end()))
        ar.ThrowBadData("marked records out of order");
}

void CMarkData::WriteArrays(ArchiveWriter& ar) const
{
    ar.WriteCount(static_cast<uint32_t>(m_texts.size()));
    for (const std::string& text : m_texts)
        ar.WriteString(text);
    ar.WriteInt64Array(m_times);
    ar.WriteInt32Array(m_textIndexes);
    ar.WriteInt64Array(m_records);
}

void CMarkData::ReadMrk(ArchiveReader& ar)
{
    Clear();
    ReadArrays(ar);
    // The ".mrk" layout has no option words, so every mark gets option 0 to keep one option per
    // mark.
    m_options.assign(m_times.size(), 0);
    m_layout = Layout::Mrk;
}

void CMarkData::WriteMrk(ArchiveWriter& ar) const
{
    WriteArrays(ar);
}

void CMarkData::ReadMk2(ArchiveReader& ar)
{
    Clear();
    ar.ReadInt32();  // the version: read and not checked
    ReadArrays(ar);
    m_options = ar.ReadInt32Array();
    // The options array must match the marks one to one, as MarkOption indexes it by mark.
    if (m_options.size() != m_times.size())
        ar.ThrowBadData("the marks have not one type word each");
    m_layout = Layout::Mk2;
}

void CMarkData::WriteMk2(ArchiveWriter& ar) const
{
    ar.WriteInt32(kVersion);
    WriteArrays(ar);
    ar.WriteInt32Array(m_options);
}

CMarkData::Layout CMarkData::FindFile(const std::string& localFolder, std::string& path)
{
    // When both side files exist, the ".mk2" file wins and the ".mrk" file is ignored.
    path = SideFilePath(localFolder, ".mk2");
    if (IsFile(path))
        return Layout::Mk2;
    path = SideFilePath(localFolder, ".mrk");
    if (IsFile(path))
        return Layout::Mrk;
    path.clear();
    return Layout::None;
}

bool CMarkData::Load(const std::string& localFolder, CReportSharedBase& data, IProgress* progress,
                     std::string& problem)
{
    Clear();
    std::string path;
    Layout layout = FindFile(localFolder, path);
    // Having no marks file is not a problem: the report simply has no marks.
    if (layout == Layout::None)
        return true;
    try {
        ArchiveReader ar(path);
        if (layout == Layout::Mk2)
            ReadMk2(ar);
        else
            ReadMrk(ar);
    } catch (const PlatformException& error) {
        // A damaged file leaves no partly read marks behind.
        Clear();
        problem = ResFormat(kTextMarksDamaged, {path, error.what()});
        return false;
    }
    // Stored record numbers mean the marks were placed on an earlier open, so there is nothing to
    // convert.
    if (m_times.empty() || !m_records.empty())
        return true;
    // First open: place the marks on records and keep the result.
    if (progress) {
        progress->SetTitle(ResText(kTextConvertTitle));
        progress->SetText(ResText(kTextConvertMessage));
    }
    // A cancel leaves m_convertError empty and records no problem. The unplaced marks stay in
    // memory, so placement runs again on the next load.
    if (!Convert(data, progress)) {
        if (!m_convertError.empty())
            problem = ResFormat(kTextMarksNotPlaced, {path, m_convertError});
        return true;
    }
    // Written beside and renamed over the old file, so that a failed write
    // never leaves the user's marks half written.
    try {
        ArchiveWriter ar;
        if (layout == Layout::Mk2)
            WriteMk2(ar);
        else
            WriteMrk(ar);
        ReplaceFile(path, ar.Bytes());
        // The change flag is cleared only when the placed marks reached the disk. A failed write
        // leaves it set.
        m_changed = false;
    } catch (const PlatformException& error) {
        problem = ResFormat(kTextMarksNotWritten, {path, error.what()});
    }
    return true;
}

bool CMarkData::Convert(CReportSharedBase& data, IProgress* progress)
{
    // Copies are edited so that a cancel or read error leaves the loaded marks untouched.
    std::vector<int64_t> times = m_times;
    std::vector<int32_t> textIndexes = m_textIndexes;
    std::vector<int32_t> options = m_options;
    options.resize(times.size(), 0);
    std::vector<int64_t> records;
    m_convertError.clear();
    if (progress && !progress->Report(0))
        return false;

    const CMXReportField& field = data.Field();
    ReportRecordStream stream(data);
    // Both values are at least 1, so an empty report cannot divide by zero. For 250 records,
    // progress is reported at every second record number.
    const uint64_t total = std::max<uint64_t>(stream.TotalRecords(), 1);
    const uint64_t progressStep = std::max<uint64_t>(total / 100, 1);
    bool haveStart = false;
    uint64_t t0 = 0;
    size_t mark = 0;
    MXRecord record;
    RecordNumber number;
    while (mark < times.size() && stream.Next(record, number)) {
        if (progress && number.Value() % progressStep == 0 &&
            !progress->Report(static_cast<int>(number.Value() * 100 / total)))
            return false;
        // Untimed kinds are skipped: they neither set the start time nor take a mark.
        if (IsUntimed(field.Kind(record)))
            continue;
        uint64_t t = record.TimeStamp();
        if (!haveStart) {
            // Record 0 unless the report starts with untimed records.
            haveStart = true;
            t0 = t;
        }
        // Example: with t0 = 1,000,000 and t = 1,350,000, the offset is 350,000 / 100 / 1000 = 3.
        uint64_t offset = (t - t0) / 100 / 1000;
        // A negative mark time counts as reached at once, so such a mark lands on the first timed
        // record it meets.
        auto reached = [&](size_t m) { return times[m] < 0 || static_cast<uint64_t>(times[m]) <= offset; };
        if (!reached(mark))
            continue;
        // With mark times 2, 3 and 5 and an offset of 3, marks 2 and 3 are both reached. Only the
        // first is kept, and the mark at 5 waits for a later record.
        size_t end = mark + 1;
        while (end < times.size() && reached(end))
            ++end;
        // Marks after the first on the same record are removed.
        times.erase(times.begin() + static_cast<std::ptrdiff_t>(mark + 1), times.begin() + static_cast<std::ptrdiff_t>(end));
        textIndexes.erase(textIndexes.begin() + static_cast<std::ptrdiff_t>(mark + 1),
                          textIndexes.begin() + static_cast<std::ptrdiff_t>(end));
        options.erase(options.begin() + static_cast<std::ptrdiff_t>(mark + 1),
                      options.begin() + static_cast<std::ptrdiff_t>(end));
        records.push_back(static_cast<int64_t>(number.Value()));
        // The placed mark's time becomes the record's own time stamp instead of the offset it was
        // stored with.
        times[mark] = static_cast<int64_t>(t);
        // The loop stops when all marks are placed or the records run out. Marks past the last
        // record keep their times and get no record.
        ++mark;
    }
    // Marks placed up to a read error only would be taken as all placed
    // next time: nothing is kept then.
    if (!stream.ReadError().empty()) {
        m_convertError = stream.ReadError();
        return false;
    }
    m_times = std::move(times);
    m_textIndexes = std::move(textIndexes);
    m_options = std::move(options);
    m_records = std::move(records);
    m_changed = true;
    if (progress)
        progress->Report(100);
    return true;
}

std::optional<size_t> CMarkData::Find(RecordNumber record) const
{
    // Only an exact match counts as a mark, so a record between two marked records has none.
    auto it = std::lower_bound(m_records.begin(), m_records.end(), static_cast<int64_t>(record.Value()));
    if (it == m_records.end() || *it != static_cast<int64_t>(record.Value()))
        return std::nullopt;
    return static_cast<size_t>(it - m_records.begin());
}

std::optional<std::string> CMarkData::MarkText(RecordNumber record) const
{
    std::optional<size_t> mark = Find(record);
    if (!mark || *mark >= m_textIndexes.size())
        return std::nullopt;
    int32_t index = m_textIndexes[*mark];
    // A text index outside the texts array gives no text rather than a wrong one.
    if (index < 0 || static_cast<size_t>(index) >= m_texts.size())
        return std::nullopt;
    return m_texts[static_cast<size_t>(index)];
}

std::optional<int32_t> CMarkData::MarkOption(RecordNumber record) const
{
    std::optional<size_t> mark = Find(record);
    // A mark without a matching option word gives no option.
    if (!mark || *mark >= m_options.size())
        return std::nullopt;
    return m_options[*mark];
}

}  // namespace lumo
