// mxlumo diff: the record difference of two reports after their steps were
// matched, as the difference step tracer builds it. Exit status 1 when the
// reports differ, 0 when they are equal.
//
// Text output reads like a unified diff: a hunk per block, "@@ -P1,C1 +P2,C2
// @@" with 0-based record positions, then the record texts of report #1
// ("-") and of report #2 ("+"). With --filter each report is compared
// through the environment's saved view filter, as the difference step
// tracer compares the rows its lists show: positions and counts are then
// rows of the filtered view.

#include "app/CRAEnvDataEx.h"
#include "cli/CliFeedback.h"
#include "cli/Command.h"
#include "cli/FilterCommand.h"
#include "cli/RecordLines.h"
#include "cli/ReportSelection.h"
#include "compare/CMXTestReportDiff.h"
#include "platform/ResourceTexts.h"
#include "report/CMXReportDataMgr.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace lumo::cli {

namespace {

using Json = nlohmann::ordered_json;

// Resource ids passed to ResText for the title and the message of the progress shown while the
// difference runs.
constexpr int kDiffTitleText = 29021;
constexpr int kDiffMessageText = 29022;

class DiffCommand : public Command {
public:
    std::string Name() const override { return "diff"; }
    std::string Description() const override
    {
        return "the record difference of two reports (exit 1 when they differ)";
    }

    // --exact and --filter only set members here. Run copies m_filter into the request before any
    // report is opened.
    void Configure(CLI::App& app) override
    {
        AddReportOptions(app, m_request, 2);
        m_request.matchSteps = true;
        AddFormatOption(app, m_format, true);
        app.add_flag("--exact", m_exact,
                     "search for a shortest edit script however long it takes (by default a search that "
                     "runs long finishes with a valid script that may be longer)");
        app.add_flag("--filter", m_filter,
                     "compare only the rows that pass each environment's saved view filter (positions are rows)");
    }

    // viewFilter must be set before OpenedReports reads the request. ShowReportFiltered then
    // reopens each report, through its filter or without it as asked, so the rows the difference
    // reads are the rows the filtered view would show.
    int Run() override
    {
        m_request.viewFilter = m_filter;
        OpenedReports opened(m_request);
        CLumoReport& report1 = opened.Report(0);
        CLumoReport& report2 = opened.Report(1);
        ShowReportFiltered(report1, m_filter);  // throws when a saved filter cannot be applied
        ShowReportFiltered(report2, m_filter);
        CMXReportDataEx& data1 = report1.ReportData()->Data();
        CMXReportDataEx& data2 = report2.ReportData()->Data();

        CMXTestReportDiff diff;
        // Each report is given as its project and data, with 0 and -1 as the remaining range
        // arguments. If the run does not finish, a cancellation is raised first through
        // ThrowIfCancelled; otherwise the engine's message is thrown, or a generic text when that
        // message is empty.
        diff.SetInputs(&report1.Project(), &data1, 0, -1, &report2.Project(), &data2, 0, -1);
        diff.SetExactSearch(m_exact);
        CliProgress progress;
        progress.SetTitle(ResText(kDiffTitleText));
        progress.SetText(ResText(kDiffMessageText));
        if (diff.Run(&progress, true) != CDiffEngineBase::kFinished) {
            ThrowIfCancelled();
            throw std::runtime_error(diff.GetErrorMessage().empty() ? std::string("the record difference failed")
                                                                    : diff.GetErrorMessage());
        }

        // Exit status 0 means no blocks, so the reports are equal; any block gives 1.
        const std::vector<CDiffItem>& blocks = diff.Items();
        if (m_format == OutputFormat::Json)
            WriteJson(diff, blocks);
        else if (m_format == OutputFormat::Csv)
            WriteCsv(blocks);
        else
            WriteText(opened, diff, blocks);
        std::cout.flush();
        return blocks.empty() ? 0 : 1;
    }

private:
    static const char* Bool(bool value) { return value ? "true" : "false"; }

    // The outer object is written by hand, and each block is dumped as compact JSON on its own
    // line, so the output holds one block per line. filtered1 and filtered2 are true when that
    // side's rows are filtered view rows rather than records. exact reports diff.IsExact().
    static void WriteJson(const CMXTestReportDiff& diff, const std::vector<CDiffItem>& blocks)
    {
        std::cout << "{\"records1\":" << diff.FirstCount() << ",\"records2\":" << diff.SecondCount()
                  << ",\"filtered1\":" << Bool(!diff.FirstRows().RowsAreRecords())
                  << ",\"filtered2\":" << Bool(!diff.SecondRows().RowsAreRecords())
                  << ",\"exact\":" << Bool(diff.IsExact()) << ",\"blocks\":[";
        for (size_t i = 0; i < blocks.size(); ++i) {
            const CDiffItem& block = blocks[i];
            std::cout << (i ? "," : "") << "\n"
                      << Json{{"kind", block.kind},
                              {"pos1", block.position1},
                              {"pos2", block.position2},
                              {"count1", block.count1},
                              {"count2", block.count2}}
                             .dump();
        }
        std::cout << "\n]}\n";
    }

    // One line per block, as the JSON blocks.
    static void WriteCsv(const std::vector<CDiffItem>& blocks)
    {
        // The header goes through CsvLine, while the block rows are written field by field with
        // commas.
        std::cout << CsvLine({"kind", "pos1", "pos2", "count1", "count2"});
        for (const CDiffItem& block : blocks)
            std::cout << block.kind << ',' << block.position1 << ',' << block.position2 << ',' << block.count1 << ','
                      << block.count2 << '\n';
    }

    // The header lines name each report as environment/report and give its row count, labelled
    // "records" or "filtered rows". Each block then prints count1 rows of #1 from position1 and
    // count2 rows of #2 from position2. Example: pos1 5, count1 2, pos2 7, count2 0 prints "@@
    // -5,2 +7,0 @@" followed by rows 5 and 6 of #1, each marked "-".
    static void WriteText(OpenedReports& opened, const CMXTestReportDiff& diff, const std::vector<CDiffItem>& blocks)
    {
        const CRAEnvDataEx& settings = opened.App().EnvSettings();
        // Both reports' lines are built with the same environment settings taken from the app.
        RecordLines lines1(opened.Report(0), settings);
        RecordLines lines2(opened.Report(1), settings);
        auto name = [](CLumoReport& report) { return report.EnvironmentName() + "/" + report.ReportName(); };
        auto count = [](const DiffRowRange& rows) {
            return std::to_string(rows.Count()) + (rows.RowsAreRecords() ? " records" : " filtered rows");
        };
        std::cout << "--- #1 " << name(opened.Report(0)) << " (" << count(diff.FirstRows()) << ")\n"
                  << "+++ #2 " << name(opened.Report(1)) << " (" << count(diff.SecondRows()) << ")\n";
        for (const CDiffItem& block : blocks) {
            std::cout << "@@ -" << block.position1 << "," << block.count1 << " +" << block.position2 << ","
                      << block.count2 << " @@\n";
            for (int64_t i = 0; i < block.count1; ++i)
                std::cout << '-' << lines1.RowLine(RowNumber(uint64_t(block.position1 + i))) << '\n';
            for (int64_t i = 0; i < block.count2; ++i)
                std::cout << '+' << lines2.RowLine(RowNumber(uint64_t(block.position2 + i))) << '\n';
        }
    }

    ReportRequest m_request;
    OutputFormat m_format = OutputFormat::Text;
    bool m_exact = false;
    bool m_filter = false;
};

}  // namespace

LUMO_REGISTER_COMMAND(DiffCommand)

}  // namespace lumo::cli
