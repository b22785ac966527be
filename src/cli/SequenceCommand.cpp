// mxlumo sequence: the call-sequence analysis of one report, as comparison
// mode 3 runs it: every completed call with its function, its FuncIn and
// FuncOut records and its net time (the time the function itself executed,
// without the functions it called), in the order the calls ended.

#include "analysis/AnalysisHit.h"
#include "analysis/CFuncPeriodData.h"
#include "analysis/FunctionSummary.h"
#include "app/CLumoReport.h"
#include "cli/ColumnText.h"
#include "cli/Command.h"
#include "cli/ReportSelection.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAStepProp.h"
#include "project/CRATestEnv.h"
#include "report/TimeText.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>

namespace lumo::cli {

namespace {

using Json = nlohmann::ordered_json;

struct Call {
    const FunctionSummary* function = nullptr;
    uint64_t start = 0;
    uint64_t end = 0;
    int64_t net = 0;
};

class SequenceCommand : public Command {
public:
    std::string Name() const override { return "sequence"; }
    std::string Description() const override { return "net times of every call of one report"; }

    void Configure(CLI::App& app) override
    {
        AddReportOptions(app, m_request, 1);
        AddFormatOption(app, m_format, true);
    }

    int Run() override
    {
        OpenedReports opened(m_request);
        CLumoReport& report = opened.Report(0);
        opened.RunSequenceAnalyses();
        CRAProject& project = report.Project();
        const std::vector<FunctionSummary> functions =
            SummarizeFunctions(*project.FirstTestEnv(), *project.FirstProfile());
        const std::vector<Call> calls = Calls(report.SequenceTable(), functions);
        switch (m_format) {
        case OutputFormat::Json: {
            Json list = Json::array();
            for (const Call& c : calls)
                list.push_back({{"source", c.function ? c.function->source : std::string()},
                                {"function", c.function ? c.function->name : std::string()},
                                {"start", c.start},
                                {"end", c.end},
                                {"net", c.net}});
            std::cout << Json{{"calls", list}}.dump(2) << '\n';
            break;
        }
        case OutputFormat::Csv:
            std::cout << CsvLine({"source", "function", "start", "end", "net [10 ns]"});
            for (const Call& c : calls)
                std::cout << CsvField(c.function ? c.function->source : "") << ','
                          << CsvField(c.function ? c.function->name : "") << ',' << c.start << ',' << c.end << ','
                          << c.net << '\n';
            break;
        case OutputFormat::Text: {
            // Aligned columns like the record list's, the net time in ns.
            using Align = ColumnText::Align;
            std::cout << "Calls: " << calls.size() << "\n";
            ColumnText table({{"source"}, {"function"}, {"start", Align::Right}, {"end", Align::Right},
                              {"net [ns]", Align::Right}});
            for (const Call& c : calls)
                table.Add({c.function ? c.function->source : "?", c.function ? c.function->name : "?",
                           std::to_string(c.start), std::to_string(c.end), TimeText(c.net, kTimeUnitNs)});
            table.Print(std::cout);
            break;
        }
        }
        return 0;
    }

private:
    // The calls of the table with their functions, found by the key of the
    // FuncOut step that ended them; record numbers widened to 64 bits (the
    // table keeps their low 32 bits, in ascending order of the end record).
    static std::vector<Call> Calls(CFuncPeriodData& table, const std::vector<FunctionSummary>& functions)
    {
        std::unordered_map<uint64_t, const FunctionSummary*> byKey;
        for (const FunctionSummary& summary : functions)
            for (const CRAStepProp* exit : ExitStepsOf(*summary.function))
                byKey.emplace(table.Key(summary.function->Key().Value(), exit->Number().Value()), &summary);
        std::vector<Call> calls;
        uint64_t end = 0;
        for (uint64_t i = 0; i < table.Count(); ++i) {
            stFuncPeriod record;
            if (!table.ReadRecord(i, record))
                throw std::runtime_error("a call could not be read from the sequence table");
            end += uint32_t(record.recordNumber - uint32_t(end));
            Call call;
            auto found = byKey.find(record.key);
            call.function = found != byKey.end() ? found->second : nullptr;
            call.end = end;
            call.start = WidenRecord(end, record.startRecordNumber);
            call.net = record.value;
            calls.push_back(call);
        }
        return calls;
    }

    ReportRequest m_request;
    OutputFormat m_format = OutputFormat::Text;
};

}  // namespace

LUMO_REGISTER_COMMAND(SequenceCommand)

}  // namespace lumo::cli
