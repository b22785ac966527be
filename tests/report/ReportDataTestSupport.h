#pragma once
// Report data test helpers: report folders written record by record with the
// mxgen writers, a scale workspace read back as a report's project, and a
// filter hook whose decisions and switches a test sets.

#include "mxgen/RecordEncoder.h"
#include "mxgen/ReportWriter.h"
#include "mxgen/ScaleWorkspace.h"
#include "project/CRAProject.h"
#include "project/ProjectFileReader.h"
#include "report/CMXReportDataMgr.h"
#include "report/IRecordFilterHook.h"
#include "support/RecordingNotifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumo::test {

// Writes a report folder whose data files hold the given record counts; with
// a null maker record i is a test point of source 1, step 1, at time 10 × i
// + 5 (so every record's time names its global number).
inline void WriteCountedReport(const std::string& folder, const std::vector<uint64_t>& fileCounts, int format = 4,
                               std::function<mxgen::Record(const mxgen::RecordEncoder&, uint64_t)> maker = nullptr)
{
    mxgen::DataHeaderOptions header;
    header.formatType = static_cast<uint32_t>(format);
    mxgen::RecordEncoder encoder(format);
    std::filesystem::create_directories(folder);
    uint64_t global = 0;
    for (size_t f = 0; f < fileCounts.size(); ++f) {
        mxgen::DataFileWriter writer(mxgen::DataFilePath(folder, static_cast<uint32_t>(f)), header);
        for (uint64_t i = 0; i < fileCounts[f]; ++i, ++global)
            writer.Add(maker ? maker(encoder, global) : encoder.TestPoint(1, 1, 10 * global + 5));
        writer.Close();
    }
}

// The time stamp WriteCountedReport gives record n.
inline uint64_t CountedTime(uint64_t n) { return 10 * n + 5; }

// A scale workspace and the report's own project read from it.
struct ScaleFixture {
    TempDir dir;
    mxgen::ScaleWorkspace workspace;
    CRAProject startup;
    CRAProject project;

    explicit ScaleFixture(const mxgen::ScaleOptions& options)
    {
        workspace = mxgen::WriteScaleWorkspace(dir.Path(), options);
        ReadProjectFile(workspace.projectFile, startup);
        EnvLoadResult loaded = LoadReportProject(startup, workspace.environmentFolder, "Scale", project);
        EXPECT_TRUE(loaded.Ok()) << loaded.message;
    }
    const std::string& Report() const { return workspace.reportFolders.at(0); }
};

// A filter hook driven by the test: a record passes when keep(number) says
// so; the switches and context tests are set directly.
class ScriptedHook : public IRecordFilterHook {
public:
    std::function<bool(const FilterRecordContext&)> keep = [](const FilterRecordContext&) { return true; };
    FilterSwitches switches;
    std::function<bool(int64_t)> contextNumberPasses = [](int64_t) { return true; };
    std::function<bool(int32_t)> contextNamePasses = [](int32_t) { return true; };
    bool needsBinding = true;
    // Called before each batch; lets a test stop the loader part way.
    std::function<void()> beforeBatch;
    std::atomic<int> batches{0};

    FilterSwitches Switches() const override { return switches; }
    bool NeedsBinding() const override { return needsBinding; }
    void TestRecords(const FilterBatch& batch, uint8_t* pass) override
    {
        ++batches;
        if (beforeBatch)
            beforeBatch();
        for (size_t i = 0; i < batch.count; ++i) {
            if (!batch.candidates[i])
                continue;
            pass[i] = keep(batch.Context(i)) ? 1 : 0;
        }
    }
    bool ContextNumberPasses(int64_t number) const override { return contextNumberPasses(number); }
    bool ContextNamePasses(int32_t index) const override { return contextNamePasses(index); }
};

// The record numbers of every row.
inline std::vector<uint64_t> RowRecords(CMXReportData& data)
{
    std::vector<uint64_t> records;
    for (uint64_t r = 0; r < data.RowCount(); ++r) {
        std::optional<RecordNumber> record = data.RowToRecord(RowNumber(r));
        records.push_back(record ? record->Value() : ~uint64_t(0));
    }
    return records;
}

}  // namespace lumo::test
