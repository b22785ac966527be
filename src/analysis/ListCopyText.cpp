/*
 * Builds clipboard text for list rows. ListCopyText joins cells with tabs and rows with CR LF,
 * taking each cell from a callback. MeasurementListText supplies the titles and cells of a
 * measurement pane from its per-function index and passes them to ListCopyText.
 */
#include "analysis/ListCopyText.h"

#include "analysis/CFuncPeriodIdx.h"
#include "analysis/stFuncPeriod.h"
#include "platform/ResourceTexts.h"
#include "report/TimeText.h"

namespace lumo {
namespace {

constexpr int kTextNumberColumn = 29014;
constexpr int kTextExecTimeColumn = 29010;
constexpr int kTextPeriodColumn = 29011;
constexpr const char* kRowSeparator = "\r\n";

// Calls cell once for each column from 0 to count - 1, with a tab before every cell but the first.
std::string JoinedByTab(size_t count, const std::function<std::string(size_t)>& cell)
{
    std::string line;
    for (size_t column = 0; column < count; ++column) {
        if (column > 0)
            line += '\t';
        line += cell(column);
    }
    return line;
}

}  // namespace

std::optional<std::string> ListCopyText(const std::vector<std::string>& titles, const std::vector<uint64_t>& rows,
                                        bool withHeader,
                                        const std::function<std::string(uint64_t row, size_t column)>& cellText)
{
    // A header alone is still returned, so copying with no rows selected can put just the titles
    // on the clipboard.
    if (rows.empty() && !withHeader)
        return std::nullopt;
    std::string text;
    // The header line always ends in CR LF, since rows follow it. With titles {"No", "Time"} and
    // rows {3, 7} the result is "No\tTime\r\n" + cells(3) + "\r\n" + cells(7).
    if (withHeader)
        text = JoinedByTab(titles.size(), [&](size_t column) { return titles[column]; }) + kRowSeparator;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            text += kRowSeparator;
        // Every row gets as many cells as there are titles, so the callback decides every column's
        // text.
        text += JoinedByTab(titles.size(), [&](size_t column) { return cellText(rows[i], column); });
    }
    return text;
}

std::vector<std::string> MeasurementListText::Titles(int timeUnit) const
{
    const int valueTitle = m_pane == Pane::ExecTime ? kTextExecTimeColumn : kTextPeriodColumn;
    // The unit suffix is set in parentheses after the value title.
    return {ResText(kTextNumberColumn), ResText(valueTitle) + "(" + TimeUnitSuffix(timeUnit) + ")"};
}

std::string MeasurementListText::CellText(uint64_t row, size_t column, int timeUnit) const
{
    stFuncPeriod record;
    // A failed read gives an empty cell rather than ending the copy.
    if (m_index.ReadItem(row, record) < 0)
        return std::string();
    // Widened before adding 1, so the number shown is 1-based.
    if (column == 0)
        return std::to_string(uint64_t(record.startRecordNumber) + 1);
    if (column == 1)
        return TimeText(record.value, timeUnit);
    return std::string();
}

std::optional<std::string> MeasurementListText::Copy(const std::vector<uint64_t>& rows, bool withHeader,
                                                     int timeUnit) const
{
    return ListCopyText(Titles(timeUnit), rows, withHeader,
                        [&](uint64_t row, size_t column) { return CellText(row, column, timeUnit); });
}

}  // namespace lumo
