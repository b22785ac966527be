#pragma once
// Analyzer test helpers: a project written with the mxgen builders and read
// back as a report's project, a report folder whose records a test lists
// one by one, and the analysis run on both with the five tables kept in the
// test's own folder.

#include "analysis/CEventTriggerArray.h"
#include "analysis/CFuncPeriodData.h"
#include "analysis/CRAAnalyzer.h"
#include "mxgen/ProjectBuilder.h"
#include "mxgen/RecordEncoder.h"
#include "mxgen/ReportWriter.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRAStepProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "routing/CRoutedProcData.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lumo::test {

// Step flag words of the generated projects.
inline constexpr uint16_t kFuncIn = 0x0020;
inline constexpr uint16_t kFuncOut = 0x0040;
inline constexpr uint16_t kStatement = 0x0010;
inline constexpr uint16_t kIdleStep = 0x0100;
inline constexpr uint16_t kVariableStep = 0x0200;
inline constexpr uint16_t kWriteStep = 0x2000;

// The source number records carry for the n-th source (1-based) of a builder.
inline uint32_t RecordSource(int n) { return uint32_t(n); }
inline uint32_t SourceKeyOf(int n) { return 0x80000000u | uint32_t(n) << 4; }

class AnalyzerTest : public ::testing::Test {
protected:
    AnalyzerTest() : m_env(m_builder.AddEnvironment("Env")) {}

    // The first source, created on first use.
    mxgen::SourceBuilder& Source()
    {
        if (m_source == nullptr)
            m_source = &m_env.AddSource("src\\main.c", "int main(void) {}\n");
        return *m_source;
    }

    // Writes the project and reads the report's project back.
    void LoadProject()
    {
        m_env.AddReport("Run1", 1700000000, "run");
        mxgen::ProjectBuilder::Output out = m_builder.Write(m_dir.Path());
        ReadProjectFile(out.projectFile, m_startup);
        m_envFolder = out.environmentFolders.at(0);
        m_reportFolder = (std::filesystem::path(m_envFolder) / "Run1").string();
        EnvLoadResult loaded = LoadReportProject(m_startup, m_envFolder, "Env", m_project);
        ASSERT_TRUE(loaded.Ok()) << loaded.message;
    }

    // Replaces the report's records (one data file per list).
    void WriteReport(const std::vector<std::vector<mxgen::Record>>& files, mxgen::DataHeaderOptions header = {})
    {
        std::filesystem::remove_all(m_reportFolder);
        std::filesystem::create_directories(m_reportFolder);
        for (size_t f = 0; f < files.size(); ++f) {
            mxgen::DataFileWriter writer(mxgen::DataFilePath(m_reportFolder, uint32_t(f)), header);
            for (const mxgen::Record& record : files[f])
                writer.Add(record);
            writer.Close();
        }
    }
    void WriteReport(const std::vector<mxgen::Record>& records, mxgen::DataHeaderOptions header = {})
    {
        WriteReport(std::vector<std::vector<mxgen::Record>>{records}, header);
    }

    // Runs the analysis; the tables live in the test folder.
    bool Analyze(AnalyzerTuning tuning = {}, IProgress* progress = nullptr, CRoutedProcData* tasks = nullptr,
                 uint32_t option = 0)
    {
        std::error_code ignored;
        std::filesystem::create_directories(TableFolder(), ignored);
        CRAAnalyzer::Tables tables{};
        for (size_t i = 0; i < m_tables.size(); ++i) {
            m_tables[i].SetTempFolder(TableFolder());
            tables[i] = &m_tables[i];
        }
        CRAAnalyzer analyzer(&m_project, option, &m_notifier);
        analyzer.SetTaskTable(tasks);
        analyzer.SetTuning(tuning);
        bool ok = analyzer.Analyze(&m_triggers, tables, m_reportFolder, progress);
        m_counters = analyzer.Counters();
        return ok;
    }
    std::string TableFolder() const { return m_tableFolder.empty() ? m_dir.File("tables") : m_tableFolder; }

    CRAProfile& Profile() { return *m_project.FirstProfile(); }
    CRAStepProp* Step(uint16_t number, int source = 1)
    {
        return dynamic_cast<CRAStepProp*>(Profile().FindStep(SourceKey(SourceKeyOf(source)), StepNumber(number)));
    }
    CRAStepSimple* AnyStep(uint16_t number, int source = 1)
    {
        return Profile().FindStep(SourceKey(SourceKeyOf(source)), StepNumber(number));
    }
    CRAFuncProp* Function(int index, int source = 1)
    {
        return Profile().FunctionByRef({SourceKey(SourceKeyOf(source)), index});
    }
    std::vector<stFuncPeriod> Table(FuncTable table)
    {
        std::vector<stFuncPeriod> records;
        CFuncPeriodData& data = m_tables[size_t(table)];
        for (uint64_t i = 0; i < data.Count(); ++i) {
            stFuncPeriod record;
            EXPECT_TRUE(data.ReadRecord(i, record));
            records.push_back(record);
        }
        return records;
    }
    // Values of a table's records, in table order.
    std::vector<int64_t> Values(FuncTable table)
    {
        std::vector<int64_t> values;
        for (const stFuncPeriod& record : Table(table))
            values.push_back(record.value);
        return values;
    }

    // Format 4 records of the first source.
    mxgen::Record Tp(uint16_t step, uint64_t time, int core = 0, uint32_t dataWord = 0) const
    {
        return m_encoder.TestPoint(RecordSource(1), step, time, core, dataWord);
    }

    TempDir m_dir;
    mxgen::ProjectBuilder m_builder;
    mxgen::EnvBuilder& m_env;
    mxgen::SourceBuilder* m_source = nullptr;
    mxgen::RecordEncoder m_encoder{4};
    CRAProject m_startup;
    CRAProject m_project;
    std::string m_envFolder;
    std::string m_reportFolder;
    std::string m_tableFolder;  // default: "tables" in the test folder
    std::array<CFuncPeriodData, kFuncTableCount> m_tables;
    CEventTriggerArray m_triggers;
    RecordingNotifier m_notifier;
    AnalysisCounters m_counters;
};

}  // namespace lumo::test
