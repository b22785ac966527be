// mxlumo report: one HTML page of the comparison of two reports for people
// to read (see HtmlReport): both headers, the comparison list of a mode with
// every row's rank test, the distributions of the five most changed
// functions, the coverage difference and the first record difference
// blocks with their record texts.

#include "analysis/CFuncPeriodIdx.h"
#include "analysis/FuncIdxSortedValues.h"
#include "analysis/FuncTableNames.h"
#include "app/CRAEnvDataEx.h"
#include "cli/CliFeedback.h"
#include "cli/Command.h"
#include "cli/CompareRun.h"
#include "cli/HtmlReport.h"
#include "cli/RecordLines.h"
#include "cli/ReportSelection.h"
#include "compare/CMXTestReportDiff.h"
#include "compare/CoverageDifference.h"
#include "compare/FunctionMeasurements.h"
#include "report/CMXReportDataMgr.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <tuple>

namespace lumo::cli {

namespace {

// At most this many functions get a distribution picture, chosen by MostChangedRows.
constexpr size_t kDistributions = 5;
// At most this many record difference blocks are kept for the page; content.totalBlocks still
// counts them all.
constexpr size_t kBlocks = 100;
constexpr int64_t kLinesPerBlock = 12;  // records shown per side of a block

// Formats seconds since the epoch as UTC, e.g. 0 gives "1970-01-01 00:00:00 UTC". When gmtime_r
// cannot convert the value, the raw number is returned instead.
std::string StartTimeText(int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (gmtime_r(&time, &parts) == nullptr)
        return std::to_string(seconds);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

ReportHeaderInfo HeaderInfo(CLumoReport& report)
{
    CMXReportDataEx& data = report.ReportData()->Data();
    const CMXReportHeader& header = data.Header();
    ReportHeaderInfo info;
    info.environment = report.EnvironmentName();
    info.report = report.ReportName();
    info.folder = report.ReportFolder();
    info.date = report.DateText();
    info.comment = report.Comment();
    info.records = data.TotalRecords();
    info.formatType = header.EffectiveFormatType();
    info.version = header.VersionText();
    // An invalid start time leaves startTime as ReportHeaderInfo's default.
    if (header.StartTimeValid())
        info.startTime = StartTimeText(header.StartTime());
    return info;
}

// The tested rows, most changed first: those with a verdict of change
// before the others, then by the adjusted p-value (a single measurement per
// side has the largest effect size and says nothing), then by the size of
// Cliff's delta.
std::vector<size_t> MostChangedRows(const ComparisonResult& comparison, size_t count)
{
    std::vector<size_t> rows;
    for (size_t r = 0; r < comparison.list.Rows().size(); ++r) {
        const RowSignificance* test = comparison.Significance(r);
        // Only shown rows with a performed test take part, which also keeps Significance non-null
        // inside the order lambda.
        if (comparison.list.Rows()[r].shown && test != nullptr && test->Tested())
            rows.push_back(r);
    }
    const auto order = [&](size_t r) {
        const RowSignificance& test = *comparison.Significance(r);
        const bool changed = test.verdict == Verdict::kSlower || test.verdict == Verdict::kFaster;
        // Tuples compare left to right: changed rows first (false sorts before true), then smaller
        // adjusted p, then larger absolute delta through the negation. Example: A slower p 0.01
        // delta 0.4, B unchanged p 0.001, C faster p 0.01 delta -0.7 sort as C, A, B.
        return std::tuple(!changed, test.adjustedP, -std::fabs(test.comparison.test.cliffsDelta));
    };
    // A stable sort, so rows that tie keep their list order.
    std::stable_sort(rows.begin(), rows.end(), [&](size_t a, size_t b) { return order(a) < order(b); });
    rows.resize(std::min(rows.size(), count));
    return rows;
}

class ReportCommand : public Command {
public:
    std::string Name() const override { return "report"; }
    std::string Description() const override { return "one self-contained HTML page of the comparison of two reports"; }

    void Configure(CLI::App& app) override
    {
        AddReportOptions(app, m_request, 2);
        // Makes OpenedReports use MatchStepsStep as its second start-up step instead of an empty
        // step.
        m_request.matchSteps = true;
        app.add_option("--html", m_htmlFile, "the HTML file to write")->required();
        // Run dereferences FindCompareMode's result and relies on this check to keep m_mode one of
        // CompareModeNames.
        app.add_option("--mode", m_mode, "comparison mode: exec (default), period or sequence")
            ->type_name("exec|period|sequence")
            ->check(OneOf("comparison mode", CompareModeNames()))
            ->default_str("exec");
    }

    int Run() override
    {
        const CompareMode& mode = *FindCompareMode(m_mode);
        OpenedReports opened(m_request);
        HtmlReportContent content;
        // The headers are read before any analysis, so they are on the page even when the
        // comparison fails.
        content.reports = {HeaderInfo(opened.Report(0)), HeaderInfo(opened.Report(1))};
        content.mode = m_mode;
        // A report the analysis cannot go through still gets its page: the
        // headers and the record difference, with the reason in place of
        // the comparison.
        ComparisonResult comparison;
        // Both objects live outside the try, so content's pointers to them stay valid until
        // WriteHtmlReport. Those pointers are set only at the end of the try, so a failure
        // part-way never points content at a half-built result.
        CoverageDifference coverage;
        try {
            CompareOptions options;
            options.test = true;
            RunComparison(opened, mode, options, comparison);
            opened.RunFunctionAnalyses();
            coverage.Build(opened.Report(0).Project(), opened.Report(1).Project());
            for (size_t row : MostChangedRows(comparison, kDistributions))
                content.distributions.push_back(Distribution(opened, mode, comparison, row));
            content.comparison = &comparison;
            content.coverage = &coverage;
        } catch (const std::exception& e) {
            // Distributions gathered before the failure are dropped, so the page shows none rather
            // than some.
            content.distributions.clear();
            content.problem = e.what();
        }
        // This call is outside the try, so a failing record difference ends the command with its
        // exception and no file is written.
        AddDiffBlocks(opened, content);

        // Binary, so the page is written byte for byte; trunc replaces an older file.
        std::ofstream file(m_htmlFile, std::ios::binary | std::ios::trunc);
        if (!file)
            throw std::runtime_error("cannot write " + m_htmlFile);
        WriteHtmlReport(file, content);
        file.close();
        // Checked again after close, because a failed write or flush shows only in the stream
        // state.
        if (!file)
            throw std::runtime_error("cannot write " + m_htmlFile);
        std::cout << "wrote " << m_htmlFile << '\n';
        if (content.problem.empty())
            return 0;
        PrintError("the page has no comparison: " + content.problem);
        // Exit code 2: the page was written, but without the comparison.
        return 2;
    }

private:
    // Both sides' measurements of a row's function in one set of bins over
    // their joint range, counted one side at a time.
    static FunctionDistribution Distribution(OpenedReports& opened, const CompareMode& mode,
                                             const ComparisonResult& comparison, size_t r)
    {
        const CFuncCompareListData& row = comparison.list.Rows()[r];
        const RowSignificance& test = *comparison.Significance(r);
        FunctionDistribution out{row.sourceText, row.functionText, {}, &test};
        const auto& sides = test.comparison.sides;
        out.picture.timeUnit = kProgramTimeUnit;
        // One bin set over both sides' joint minimum and maximum, so the two counts can be
        // compared bin by bin.
        out.picture.bins = MakeLogBins(std::min(sides[0].minimum, sides[1].minimum),
                                       std::max(sides[0].maximum, sides[1].maximum));
        const std::array<const CRAFuncProp*, 2> functions{row.function1, row.function2};
        for (int side = 0; side < 2; ++side) {
            CFuncPeriodIdx index;
            // The index name depends on the side and on whether the mode lists execution times or
            // periods.
            const std::string name = mode.listMode == CFuncCompareList::kExecutionTimeMode
                                         ? ExecTimePaneIndexName(side)
                                         : PeriodPaneIndexName(side);
            FuncIdxSortedValues values;
            // A failure either to build the index or to attach the sorted values throws, and Run's
            // try turns that into the page's problem.
            if (!BuildMeasurementIndex(index, mode.measurements(opened, side), name, *functions[size_t(side)],
                                       mode.listMode) ||
                !values.Attach(index))
                throw std::runtime_error("the measurements of " + row.functionText + " could not be read");
            out.picture.counts[size_t(side)] = CountInBins(values, out.picture.bins);
        }
        return out;
    }

    static void AddDiffBlocks(OpenedReports& opened, HtmlReportContent& content)
    {
        CLumoReport& report1 = opened.Report(0);
        CLumoReport& report2 = opened.Report(1);
        CMXTestReportDiff diff;
        diff.SetInputs(&report1.Project(), &report1.ReportData()->Data(), 0, -1, &report2.Project(),
                       &report2.ReportData()->Data(), 0, -1);
        CliProgress progress;
        // Any result other than finished throws with the diff's own error message.
        if (diff.Run(&progress, true) != CDiffEngineBase::kFinished)
            throw std::runtime_error(diff.GetErrorMessage());
        const CRAEnvDataEx& settings = opened.App().EnvSettings();
        RecordLines lines1(report1, settings);
        RecordLines lines2(report2, settings);
        content.totalBlocks = diff.Items().size();
        // Only the first kBlocks blocks are kept, and each side shows at most kLinesPerBlock
        // records from the block's start. Example: count1 30 at position1 200 gives records 200 to
        // 211.
        for (size_t b = 0; b < diff.Items().size() && b < kBlocks; ++b) {
            DiffBlockText block{diff.Items()[b], {}, {}};
            for (int64_t i = 0; i < std::min(block.block.count1, kLinesPerBlock); ++i)
                block.lines1.push_back(lines1.Line(uint64_t(block.block.position1 + i)));
            for (int64_t i = 0; i < std::min(block.block.count2, kLinesPerBlock); ++i)
                block.lines2.push_back(lines2.Line(uint64_t(block.block.position2 + i)));
            content.blocks.push_back(std::move(block));
        }
    }

    ReportRequest m_request;
    std::string m_mode = "exec";
    std::string m_htmlFile;
};

}  // namespace

LUMO_REGISTER_COMMAND(ReportCommand)

}  // namespace lumo::cli
