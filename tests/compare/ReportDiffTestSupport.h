#pragma once
// Two reports of one environment for the record difference tests, written
// record by record with the mxgen writers and opened as the explorer opens
// them: each report with a project of its own, the steps of both projects
// matched by the step attacher.
//
// The environment "Env" has one source (number 1) with one function "f":
//   step 1  FuncIn         step 4  variable (its value follows as a dump chunk)
//   step 2  statement      step 5  decision (its data follow as a dump chunk)
//   step 3  statement      step 6  FuncOut
// Step 99 of source 1 names no step.

#include "compare/CLumoStepAttacher.h"
#include "mxgen/ProjectBuilder.h"
#include "mxgen/RecordEncoder.h"
#include "mxgen/ReportWriter.h"
#include "project/CRAProject.h"
#include "project/ProjectFileReader.h"
#include "report/CMXReportData.h"
#include "report/IRecordFilterHook.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumo::test {

enum : uint16_t { kFuncIn = 1, kStatement2, kStatement3, kVariable, kDecision, kFuncOut, kNoStep = 99 };

using Records = std::vector<mxgen::Record>;

// Records in the order they are added; times grow by 10 per timed record.
class RecordList {
public:
    explicit RecordList(uint64_t startTime = 0) : m_encoder(4), m_time(startTime) {}

    RecordList& Step(uint16_t step)
    {
        m_records.push_back(m_encoder.TestPoint(1, step, NextTime()));
        return *this;
    }
    RecordList& Steps(std::initializer_list<uint16_t> steps)
    {
        for (uint16_t step : steps)
            Step(step);
        return *this;
    }
    // A step whose data follow it, with the data as one dump chunk.
    RecordList& WithData(uint16_t step, const std::vector<uint8_t>& data)
    {
        Step(step);
        for (const mxgen::Record& record : m_encoder.DumpChunk(data))
            m_records.push_back(record);
        return *this;
    }
    RecordList& Performance(uint32_t period)
    {
        m_records.push_back(m_encoder.Performance(period, period / 2));
        return *this;
    }
    RecordList& Raw(const mxgen::Record& record)
    {
        m_records.push_back(record);
        return *this;
    }
    const mxgen::RecordEncoder& Encoder() const { return m_encoder; }
    const Records& Get() const { return m_records; }

private:
    uint64_t NextTime() { return m_time += 10; }

    mxgen::RecordEncoder m_encoder;
    Records m_records;
    uint64_t m_time;
};

inline void WriteRecords(const std::string& folder, const Records& records)
{
    std::filesystem::create_directories(folder);
    mxgen::DataFileWriter writer(mxgen::DataFilePath(folder, 0), {});
    for (const mxgen::Record& record : records)
        writer.Add(record);
    writer.Close();
}

// A view filter that shows the records whose numbers keep() accepts; the
// loader decides performance and dump records itself (they stay rows).
class KeepRecordsHook : public IRecordFilterHook {
public:
    explicit KeepRecordsHook(std::function<bool(uint64_t)> keep) : m_keep(std::move(keep)) {}
    FilterSwitches Switches() const override { return {}; }
    bool NeedsBinding() const override { return false; }
    void TestRecords(const FilterBatch& batch, uint8_t* pass) override
    {
        for (size_t i = 0; i < batch.count; ++i)
            pass[i] = m_keep(batch.Number(i).Value()) ? 1 : 0;
    }
    bool ContextNumberPasses(int64_t) const override { return true; }
    bool ContextNamePasses(int32_t) const override { return true; }

private:
    std::function<bool(uint64_t)> m_keep;
};

class ReportPair {
    TempDir m_dir;  // first: it outlives the open reports

public:
    ReportPair(const Records& first, const Records& second)
    {
        mxgen::ProjectBuilder builder;
        mxgen::EnvBuilder& env = builder.AddEnvironment("Env");
        mxgen::SourceBuilder& source = env.AddSource("src\\f.c", "void f(void) {}\n");
        mxgen::FunctionBuilder& f = source.AddFunction("f", 1);
        f.AddStep(0x0020);
        f.AddStep(0x0010, 1);
        f.AddStep(0x0010, 2);
        f.AddStep(0x0200, 3);
        f.AddDecision(mxgen::GenDecision{}, 0, 4);
        f.AddStep(0x0040, 5);
        env.AddReport("Run1", 1700000000);
        env.AddReport("Run2", 1700000000);
        const mxgen::ProjectBuilder::Output out = builder.Write(m_dir.Path());
        projectFile = out.projectFile;
        const std::string envFolder = out.environmentFolders.at(0);
        folders = {(std::filesystem::path(envFolder) / "Run1").string(),
                   (std::filesystem::path(envFolder) / "Run2").string()};
        WriteRecords(folders[0], first);
        WriteRecords(folders[1], second);
        std::filesystem::create_directories(WorkFolder());

        ReadProjectFile(projectFile, m_startup);
        for (int side = 0; side < 2; ++side) {
            const EnvLoadResult loaded = LoadReportProject(m_startup, envFolder, "Env", projects[side]);
            if (!loaded.Ok())
                throw std::runtime_error(loaded.message);
        }
        CLumoStepAttacher attacher;
        if (attacher.AttachMatchedStep(&projects[0], &projects[1], nullptr) != CLumoStepAttacher::kDone)
            throw std::runtime_error("the steps could not be matched");
        for (int side = 0; side < 2; ++side)
            if (!data[side].OpenFolder(&projects[side], folders[side], true, CReportSharedBase::kReportWindow,
                                       nullptr))
                throw std::runtime_error("cannot open " + folders[side]);
    }

    // Made with the pair.
    std::string WorkFolder() const { return m_dir.File("work"); }

    // Loads a side through a view filter that shows the records keep()
    // accepts (and, with excludeDump, no dump record).
    void Filter(int side, std::function<bool(uint64_t)> keep, bool excludeDump = false)
    {
        data[side].SetIndexTempFolder(m_dir.Path());
        data[side].SetExcludeDump(excludeDump);
        if (!data[side].SetViewFilter(std::make_unique<KeepRecordsHook>(std::move(keep))) ||
            data[side].Load(nullptr) != 1)
            throw std::runtime_error("the filter could not be loaded");
    }
    // The records a side's rows show, taken from the records it was written with.
    Records Shown(int side, const Records& written)
    {
        Records shown;
        for (uint64_t row = 0; row < data[side].RowCount(); ++row)
            shown.push_back(written.at(data[side].RowToRecord(RowNumber(row)).value().Value()));
        return shown;
    }

    std::string projectFile;
    std::array<std::string, 2> folders;
    std::array<CRAProject, 2> projects;
    std::array<CMXReportData, 2> data;

private:
    CRAProject m_startup;
};

// The files left in a folder (none when it does not exist).
inline std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace lumo::test
