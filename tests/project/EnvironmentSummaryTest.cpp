// The summary of a generated workspace: every environment, every source and
// every report still on disk.

#include "mxgen/SampleProject.h"
#include "platform/HostPath.h"
#include "project/CRAProject.h"
#include "project/EnvironmentSummary.h"
#include "project/ProjectFileReader.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lumo {
namespace {

// Writes a sample workspace with the generator, reads its project file and checks what
// SummarizeEnvironments returns for it. The summary lists two environments in order, each with its
// sources and their function and step counts, and only those reports whose folders still exist.
// The second test moves the whole workspace and deletes one environment folder, so the summary
// must cope with moved and missing folders.
TEST(EnvironmentSummary, ListsEveryEnvironmentSourceAndReport)
{
    test::TempDir dir;
    mxgen::ProjectBuilder::Output out = mxgen::WriteSampleProject(dir.Path());
    CRAProject project;
    ReadProjectFile(out.projectFile, project);
    std::vector<EnvironmentSummary> envs = SummarizeEnvironments(project);
    ASSERT_EQ(envs.size(), 2u);
    EXPECT_EQ(envs[0].name, "release");
    // The streamed message is evaluated only when the check fails, so front() is read only from a
    // non-empty list.
    EXPECT_TRUE(envs[0].errors.empty()) << envs[0].errors.front();
    ASSERT_EQ(envs[0].sources.size(), 2u);
    EXPECT_EQ(envs[0].sources[0].path, "src\\main.c");
    EXPECT_EQ(envs[0].sources[0].key, SourceKey(0x80000010));
    EXPECT_EQ(envs[0].sources[0].functions, 1u);
    EXPECT_EQ(envs[0].sources[0].steps, 3u);
    EXPECT_EQ(envs[0].sources[1].steps, 7u);
    ASSERT_EQ(envs[0].reports.size(), 2u) << "the report whose folder is gone is left out";
    EXPECT_EQ(envs[0].reports[0].name, "run1");
    EXPECT_EQ(envs[0].reports[1].comment, "second run");
    // LocalPath turns the stored report path back into the folder the generator wrote.
    EXPECT_EQ(LocalPath(envs[0].reports[0].path), out.environmentFolders[0] + "/run1");
    EXPECT_EQ(envs[1].name, "debug");
    EXPECT_EQ(envs[1].sources.size(), 2u);
    EXPECT_EQ(envs[1].reports.size(), 1u);
}

TEST(EnvironmentSummary, MovedCataloguesAndMissingFolders)
{
    test::TempDir dir;
    mxgen::ProjectBuilder::Output out = mxgen::WriteSampleProject(dir.Path() + "/first");
    // The whole workspace moves: the catalogue still names the old folders.
    std::filesystem::rename(dir.Path() + "/first", dir.Path() + "/moved");
    // Deletes the debug environment's folder, so its summary must show it as missing.
    std::filesystem::remove_all(dir.Path() + "/moved/debug");
    CRAProject project;
    ReadProjectFile(dir.Path() + "/moved/sample.prj", project);
    std::vector<EnvironmentSummary> envs = SummarizeEnvironments(project);
    ASSERT_EQ(envs.size(), 2u);
    ASSERT_EQ(envs[0].reports.size(), 2u);
    // The report path follows the move instead of pointing at the old location.
    EXPECT_EQ(LocalPath(envs[0].reports[0].path), dir.Path() + "/moved/release/run1");
    EXPECT_FALSE(envs[1].folderExists);
    // With its folder gone, the environment lists no sources rather than failing the summary.
    EXPECT_TRUE(envs[1].sources.empty());
}

}  // namespace
}  // namespace lumo
