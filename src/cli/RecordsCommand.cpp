// mxlumo records: the rows of a report with the texts of the record list's
// visible columns, as the GUI's record list shows them with its default
// display options. Rows are written as they are rendered, so any range of a
// report of any size can be listed.

#include "app/CRAEnvDataEx.h"
#include "cli/CliFeedback.h"
#include "cli/Command.h"
#include "cli/FilterCommand.h"
#include "cli/ReportSelection.h"
#include "report/CMXReportDataMgr.h"
#include "report/RecordKind.h"
#include "report/RecordText.h"
#include "report/ReportDataTextSource.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace lumo::cli {

namespace {

using Json = nlohmann::ordered_json;

// A visible record-list column: its kind, which Run passes to CRecordText::Texts to pick the cell,
// and the title used by every output format.
struct Column {
    int kind = 0;
    std::string title;
};

// Keeps the environment's color columns in their stored order and drops hidden ones. Each title
// goes through RecordColumnTitle together with the time unit the cells are rendered in.
std::vector<Column> VisibleColumns(const CRAEnvDataEx& settings, int timeUnit)
{
    std::vector<Column> columns;
    for (const CRepoWndColorCol& column : settings.ColorColumns())
        if (column.visible)
            columns.push_back({column.kind, RecordColumnTitle(column.kind, column.title, timeUnit)});
    return columns;
}

// Text output: columns that are empty in every listed row are left out, the
// others padded to the widest cell of the first block of rows.
class TextTable {
public:
    // Rows buffered before a flush. The first block (or all rows, when there are fewer) decides
    // which columns appear and how wide they are; later blocks are printed with that layout.
    static constexpr size_t kBlock = 1000;

    TextTable(std::ostream& out, std::vector<Column> columns) : m_out(out), m_columns(std::move(columns)) {}

    void Add(std::vector<std::string> cells)
    {
        m_rows.push_back(std::move(cells));
        if (m_rows.size() == kBlock)
            Flush();
    }

    // Lays out on the first call only, so memory stays bounded by one block however long the
    // report is. End calls it once more; with no rows at all it lays out an empty buffer and
    // prints just the title line.
    void Flush()
    {
        if (!m_laidOut)
            LayOut();
        for (const auto& row : m_rows)
            Print(row);
        m_rows.clear();
    }

private:
    void LayOut()
    {
        m_laidOut = true;
        for (size_t c = 0; c < m_columns.size(); ++c) {
            size_t width = 0;
            for (const auto& row : m_rows)
                width = std::max(width, row[c].size());
            // A column blank in every buffered row is dropped. With no rows buffered, none is
            // dropped, so an empty listing still shows every title.
            if (width == 0 && !m_rows.empty())
                continue;
            m_shown.push_back(c);
            // The width is never less than the title's, so the header lines up with the cells.
            m_widths.push_back(std::max(width, m_columns[c].title.size()));
        }
        std::vector<std::string> titles;
        for (const Column& column : m_columns)
            titles.push_back(column.title);
        Print(titles);
    }

    void Print(const std::vector<std::string>& cells)
    {
        std::string line;
        for (size_t i = 0; i < m_shown.size(); ++i) {
            const std::string& cell = cells[m_shown[i]];
            line += cell;
            if (i + 1 < m_shown.size())
                line += std::string(m_widths[i] > cell.size() ? m_widths[i] - cell.size() + 2 : 2, ' ');
        }
        // Trailing spaces are cut. For a line of only spaces, find_last_not_of gives npos, and
        // npos + 1 wraps to 0, which erases the whole line.
        line.erase(line.find_last_not_of(' ') + 1);
        m_out << line << '\n';
    }

    std::ostream& m_out;
    std::vector<Column> m_columns;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<size_t> m_shown;
    std::vector<size_t> m_widths;
    bool m_laidOut = false;
};

// Rows are counted in 64 bits; a number beyond this is a mistake.
constexpr int64_t kMaxRows = INT64_MAX;
// Run checks for cancellation once per this many rows, at offsets 0, 4096, 8192 and so on from the
// first row.
constexpr uint64_t kCancelCheckRows = 4096;

class RecordsCommand : public Command {
public:
    std::string Name() const override { return "records"; }
    std::string Description() const override { return "the rows of a report with the record list's texts"; }

    void Configure(CLI::App& app) override
    {
        AddReportOptions(app, m_request, 1);
        app.add_option("--from", m_from, "first row (from 0)")
            ->check(WholeNumber(0, kMaxRows))
            ->type_name("N")
            ->default_str("0");
        // The option pointer is kept so Run can tell --count 0 (no rows) from --count left out
        // (all rows to the end).
        m_countOption = app.add_option("--count", m_count, "number of rows (all by default)")
                            ->check(WholeNumber(0, kMaxRows))
                            ->type_name("K");
        app.add_flag("--filter", m_filter, "only the rows that pass the environment's saved view filter");
        AddFormatOption(app, m_format, true);
    }

    int Run() override
    {
        // Set before OpenedReports is built: without --filter, its constructor clears the filter
        // hook factory, so the data is not opened filtered.
        m_request.viewFilter = m_filter;
        OpenedReports opened(m_request);
        CLumoReport& report = opened.Report(0);
        ShowReportFiltered(report, m_filter);  // throws when the saved filter cannot be applied
        CMXReportDataMgr& data = *report.ReportData();
        ReportDataTextSource source(data);
        CRecordText text(report.Project(), data.Data().Header(), source);
        // Default options, as the GUI's record list uses them; the same timeUnit goes into the
        // column titles below.
        const RecordDisplayOptions options;
        text.SetOptions(options);

        const std::vector<Column> columns = VisibleColumns(opened.App().EnvSettings(), options.timeUnit);
        std::vector<int> kinds;
        for (const Column& column : columns)
            kinds.push_back(column.kind);

        const uint64_t total = data.Data().RowCount();
        // A --from past the end is clamped to total, which gives no rows rather than an error.
        const uint64_t first = std::min(m_from, total);
        // total - first cannot underflow because first is clamped, and the min keeps first + count
        // within total. Example: 10 rows, --from 8 --count 5 gives rows 8 and 9.
        const uint64_t end = m_countOption->count() > 0 ? first + std::min(m_count, total - first) : total;
        const CMXReportField& field = data.Data().Field();

        Begin(total, columns);
        for (uint64_t row = first; row < end; ++row) {
            if ((row - first) % kCancelCheckRows == 0)
                ThrowIfCancelled();
            std::optional<RecordNumber> record = data.Data().RowToRecord(RowNumber(row));
            RecordRow r;
            r.row = RowNumber(row);
            if (!record || !data.Data().ReadRecord(*record, r.bytes)) {
                // Rows the report counts but cannot give are no success.
                std::cout.flush();
                throw std::runtime_error("row " + std::to_string(row) + " of " + std::to_string(total) +
                                         " cannot be read: a data file of the report ends early or cannot be read");
            }
            r.record = *record;
            Json time = nullptr;
            // Untimed kinds keep time as JSON null; only the JSON format writes it.
            if (!IsUntimed(field.Kind(r.bytes)))
                time = r.bytes.TimeStamp();
            Write(r.record, std::move(time), text.Texts(kinds, r));
        }
        End();
        return 0;
    }

private:
    void Begin(uint64_t total, const std::vector<Column>& columns)
    {
        std::ostream& out = std::cout;
        switch (m_format) {
        case OutputFormat::Json: {
            Json heads = Json::array();
            for (const Column& column : columns)
                heads.push_back({{"kind", column.kind}, {"title", column.title}});
            // The header and the opening of the rows array go out at once, so rows can stream
            // after it. The replace handler writes invalid UTF-8 in titles as a replacement
            // character instead of throwing.
            out << "{\"totalRows\":" << total << ",\"columns\":" << heads.dump(-1, ' ', false, Json::error_handler_t::replace) << ",\"rows\":[";
            break;
        }
        case OutputFormat::Csv: {
            std::vector<std::string> titles;
            for (const Column& column : columns)
                titles.push_back(column.title);
            out << CsvLine(titles);
            break;
        }
        case OutputFormat::Text: m_table = std::make_unique<TextTable>(out, columns); break;
        }
    }

    // A JSON row carries the record's raw time stamp beside the texts (null
    // for the records that have none).
    void Write(RecordNumber record, Json time, std::vector<std::string> cells)
    {
        std::ostream& out = std::cout;
        switch (m_format) {
        case OutputFormat::Json:
            // m_written counts the rows written, so every row but the first is preceded by a
            // comma; each row sits on its own line.
            out << (m_written++ ? "," : "") << "\n"
                << Json{{"record", record.Value()}, {"time", std::move(time)}, {"cells", cells}}
                       .dump(-1, ' ', false, Json::error_handler_t::replace);
            break;
        case OutputFormat::Csv: out << CsvLine(cells); break;
        case OutputFormat::Text: m_table->Add(std::move(cells)); break;
        }
    }

    void End()
    {
        // JSON closes the rows array and the object; the text table prints its remaining rows,
        // laying out if it never has; CSV needs nothing more.
        if (m_format == OutputFormat::Json)
            std::cout << "\n]}\n";
        else if (m_table)
            m_table->Flush();
        std::cout.flush();
    }

    ReportRequest m_request;
    uint64_t m_from = 0;
    uint64_t m_count = 0;
    bool m_filter = false;
    CLI::Option* m_countOption = nullptr;
    OutputFormat m_format = OutputFormat::Text;
    std::unique_ptr<TextTable> m_table;
    uint64_t m_written = 0;
};

}  // namespace

LUMO_REGISTER_COMMAND(RecordsCommand)

}  // namespace lumo::cli
