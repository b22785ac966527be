#pragma once
// A readable fixture for the route pass and the net-time pass: a report is
// written from a line of tokens and its execution route and net times are
// printed back as short texts.
//
// Tokens (one record each, times 10, 20, 30, ... unless "=T" is appended;
// an optional "C:" prefix puts the record on core C):
//   f>  FuncIn of f      f.  statement of f     f<  FuncOut of f
//   k!  the step of k that is both FuncIn and FuncOut
//   @N  event record: task switch to task number N
// Functions f, g, h and k belong to one source.
//
// Route items print as "R:F" (F "-" for none), with "/tT" for a task other
// than 0 and "cC" for a core other than 0; calls as "F R1-R2=net".

#include "AnalyzerTestSupport.h"

#include "analysis/NetTimePass.h"
#include "analysis/RoutePass.h"
#include "report/CMXReportDataMgr.h"
#include "routing/CRoutedCoreProcTable.h"
#include "routing/CRoutedItemList.h"

#include <sstream>

namespace lumo::test {

inline constexpr uint16_t kBothInOut = kFuncIn | kFuncOut;

class SequenceTest : public AnalyzerTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"f", "g", "h"}) {
            mxgen::FunctionBuilder& function = Source().AddFunction(name, 10);
            function.AddStep(kFuncIn);
            function.AddStep(kStatement, 1);
            function.AddStep(kFuncOut, 2);
        }
        Source().AddFunction("k", 40).AddStep(kBothInOut);
        LoadProject();
        m_route.SetTempFolder(m_dir.Path());
        m_timeline.SetTempFolder(m_dir.Path());
    }

    // The step number of a token's function and kind.
    static uint16_t StepOf(char function, char kind)
    {
        if (function == 'k')
            return 10;
        const uint16_t base = uint16_t(3 * (function - 'f'));
        return uint16_t(base + (kind == '>' ? 1 : kind == '.' ? 2 : 3));
    }

    std::vector<mxgen::Record> Records(const std::string& script)
    {
        std::vector<mxgen::Record> records;
        std::istringstream tokens(script);
        std::string token;
        m_functionOfRecord.clear();
        while (tokens >> token) {
            int core = 0;
            uint64_t time = 10 * (records.size() + 1);
            if (size_t colon = token.find(':'); colon != std::string::npos) {
                core = std::stoi(token.substr(0, colon));
                token = token.substr(colon + 1);
            }
            if (size_t equals = token.find('='); equals != std::string::npos) {
                time = std::stoull(token.substr(equals + 1));
                token = token.substr(0, equals);
            }
            if (token[0] == '@') {
                records.push_back(m_encoder.Event(uint32_t(std::stoul(token.substr(1))), time, core));
                m_functionOfRecord.push_back('-');
            } else {
                records.push_back(Tp(StepOf(token[0], token[1]), time, core));
                m_functionOfRecord.push_back(token[0]);
            }
        }
        return records;
    }

    bool Route(const std::string& script, RoutePassTuning tuning = {}, IProgress* progress = nullptr)
    {
        WriteReport(Records(script));
        return RunRoute(tuning, progress);
    }
    bool RunRoute(RoutePassTuning tuning = {}, IProgress* progress = nullptr)
    {
        RoutePass pass(&m_project, &m_notifier);
        pass.SetTuning(tuning);
        const bool ok = pass.Run(m_reportFolder, m_tasks, m_timeline, m_route, progress);
        m_routeCounters = pass.Counters();
        return ok;
    }

    std::string FunctionName(const CRAFuncProp* function) const
    {
        return function == nullptr ? "-" : function->Name();
    }

    std::string RouteText()
    {
        std::string text;
        for (uint64_t i = 0; i < m_route.Count(); ++i) {
            stRoutedItem item;
            EXPECT_TRUE(m_route.Read(i, item));
            if (!text.empty())
                text += ' ';
            text += std::to_string(item.recordNumber) + ":" + FunctionName(m_route.Function(item.function));
            if (item.task != 0)
                text += "/t" + std::to_string(item.task);
            if (item.core != 0)
                text += "c" + std::to_string(item.core);
        }
        return text;
    }

    // The net-time pass over the route of the last Route() into a table of
    // the test folder.
    NetTimeResult NetTimes(IProgress* progress = nullptr)
    {
        ReportOpenOptions options;
        options.indexTempFolder = m_dir.Path();
        if (!m_data.Open(m_reportFolder, &m_project, options)) {
            ADD_FAILURE() << "report data not opened";
            return NetTimeResult::kReadFailed;
        }
        m_sequence.SetTempFolder(m_dir.Path());
        EXPECT_TRUE(m_sequence.Open(kSequenceTableName));
        m_sequence.SetDescriptor(m_data.Data().Field());
        return RunNetTimePass(m_data.Data(), m_project, m_route, m_sequence, progress, &m_netCounters);
    }

    std::string CallsText()
    {
        std::string text;
        for (uint64_t i = 0; i < m_sequence.Count(); ++i) {
            stFuncPeriod call;
            EXPECT_TRUE(m_sequence.ReadRecord(i, call));
            if (!text.empty())
                text += ' ';
            const char function = call.recordNumber < m_functionOfRecord.size()
                                      ? m_functionOfRecord[call.recordNumber]
                                      : '?';
            text += std::string(1, function) + " " + std::to_string(call.startRecordNumber) + "-" +
                    std::to_string(call.recordNumber) + "=" + std::to_string(call.value);
        }
        return text;
    }

    CRoutedProcData m_tasks;
    CRoutedCoreProcTable m_timeline;
    CRoutedItemList m_route;
    RoutePassCounters m_routeCounters;
    CMXReportDataMgr m_data;
    CFuncPeriodData m_sequence;
    NetTimeCounters m_netCounters;
    std::vector<char> m_functionOfRecord;
};

}  // namespace lumo::test
