// The report catalogue: its three archive forms, relocation of a moved
// catalogue, the missing-report check and the selection rows.

#include "project/CRAReportMgr.h"
#include "project/NewerFileFlag.h"
#include "project/StoredPath.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"

#include "mxgen/CatalogueWriter.h"
#include "support/HexFixture.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>

namespace lumo {
namespace {

using test::LoadHexFixture;
using test::TempDir;

// Every archive in these tests is read through this helper, so all readers carry the same archive
// name "catalogue" alongside the bytes.
ArchiveReader ReaderOf(const std::vector<uint8_t>& bytes)
{
    return ArchiveReader(bytes, "catalogue");
}

TEST(Catalogue, ReadsTheFixture)
{
    // A fresh manager read from the fixture must hold exactly its two entries, each with path, two
    // times and comment. Reading must leave the changed flag clear and use up the whole archive,
    // with no trailing bytes left over.
    CRAReportMgr catalogue;
    ArchiveReader archive = ReaderOf(LoadHexFixture("catalogue_v107.hex"));
    catalogue.Serialize(archive);
    ASSERT_EQ(catalogue.Count(), 2u);
    CatalogueEntry first = catalogue.Entry(0);
    EXPECT_EQ(first.path, "C:\\env\\Run1");
    EXPECT_EQ(first.firstTime, 1600000000);
    EXPECT_EQ(first.secondTime, 1600000100);
    EXPECT_EQ(first.comment, "ok");
    CatalogueEntry second = catalogue.Entry(1);
    EXPECT_EQ(second.path, "D:\\r\\Run.02");
    // The second entry stores zero and -1 as its times, so both the zero and the negative case
    // come back unchanged through Serialize.
    EXPECT_EQ(second.firstTime, 0);
    EXPECT_EQ(second.secondTime, -1);
    EXPECT_EQ(second.comment, "");
    EXPECT_EQ(catalogue.Mark(1), 0u);
    EXPECT_EQ(catalogue.EntryFlag(1), 0u);
    EXPECT_FALSE(catalogue.Changed());
    EXPECT_TRUE(archive.AtEnd());
}

TEST(Catalogue, TruncationAtEveryOffsetIsACleanError)
{
    std::vector<uint8_t> bytes = LoadHexFixture("catalogue_v107.hex");
    // Each cut length from 0 up to one byte short of the whole fixture must make Serialize throw
    // ArchiveException rather than return a partial catalogue.
    for (size_t length = 0; length < bytes.size(); ++length) {
        CRAReportMgr catalogue;
        ArchiveReader archive = ReaderOf({bytes.begin(), bytes.begin() + length});
        EXPECT_THROW(catalogue.Serialize(archive), ArchiveException) << "cut at " << length;
        // The relative inline form is the same without the version; it never throws.
        if (length < 4)
            continue;
        // The slice starts at byte 4, just past the leading version, and shares the cut end, so it
        // holds the same truncated entry data without a version.
        ArchiveReader inline_ = ReaderOf({bytes.begin() + 4, bytes.begin() + length});
        EXPECT_FALSE(catalogue.LoadRelativeInlineForm("C:\\base", inline_)) << "cut at " << length;
        // LoadRelativeInlineForm keeps the entries it finished before running out of data. From a
        // cut at 39 bytes of the full fixture, which is 35 bytes of the slice, one entry survives;
        // shorter cuts leave the catalogue empty.
        EXPECT_EQ(catalogue.Count(), length >= 39 ? 1u : 0u) << "cut at " << length;
    }
}

TEST(Catalogue, NewerVersionIsRefused)
{
    // The newer-file flag is process-wide, so it is cleared before the check and again afterwards
    // so that other tests do not see it set.
    ClearNewerFileFlag();
    std::vector<uint8_t> bytes = LoadHexFixture("catalogue_v107.hex");
    // The fixture's version 107 is stored first, and this byte is its low byte. Writing 108 gives
    // a version one step newer, which Serialize refuses with a UserException and records in the
    // newer-file flag.
    bytes[0] = 108;
    CRAReportMgr catalogue;
    ArchiveReader archive = ReaderOf(bytes);
    EXPECT_THROW(catalogue.Serialize(archive), UserException);
    EXPECT_TRUE(NewerFileFlag());
    ClearNewerFileFlag();
    bytes[0] = 50;  // older versions share the layout
    ArchiveReader older = ReaderOf(bytes);
    catalogue.Serialize(older);
    EXPECT_EQ(catalogue.Count(), 2u);
}

TEST(Catalogue, NegativeCountIsBadData)
{
    ArchiveWriter writer;
    writer.WriteInt32(107);
    // The entry count is written as a signed 32-bit value, and -1 must be rejected as bad archive
    // data rather than used as a size.
    writer.WriteInt32(-1);
    CRAReportMgr catalogue;
    ArchiveReader archive = ReaderOf(writer.Bytes());
    EXPECT_THROW(catalogue.Serialize(archive), ArchiveException);
}

// Three entries written in all three archive forms: an absolute path, a path relative to the
// catalogue, and a path on another drive with an empty comment.
const std::vector<mxgen::CatalogueEntry> kEntries = {
    {"C:\\env\\Run1", 1600000000, 1600000100, "first"},
    {"..\\reports\\Run2", 1600000200, 1600000300, "zweiter Lauf \xC3\xA4"},
    {"D:\\other\\Run3", 1, 2, ""},
};

TEST(Catalogue, ReadsEveryFormTheWritersWrite)
{
    // Each writer produces one form: the current archive with a version, the inline form with
    // relative paths, and the old inline form.
    ArchiveWriter current, relative, old;
    mxgen::WriteCatalogue(current, kEntries);
    mxgen::WriteCatalogueInlineRelative(relative, kEntries);
    mxgen::WriteCatalogueInlineOld(old, kEntries);

    CRAReportMgr catalogue;
    ArchiveReader currentReader = ReaderOf(current.Bytes());
    catalogue.Serialize(currentReader);
    ASSERT_EQ(catalogue.Count(), 3u);
    // The current form keeps relative paths exactly as stored; it does not resolve them against
    // any base.
    EXPECT_EQ(catalogue.Entry(1).path, "..\\reports\\Run2");
    EXPECT_EQ(catalogue.Entry(1).comment, kEntries[1].comment);

    ArchiveReader relativeReader = ReaderOf(relative.Bytes());
    // In the relative inline form, relative paths are resolved against the base given here, so
    // "..\reports\Run2" from C:\proj\env becomes C:\proj\reports\Run2. Absolute paths pass through
    // unchanged.
    EXPECT_TRUE(catalogue.LoadRelativeInlineForm("C:\\proj\\env", relativeReader));
    ASSERT_EQ(catalogue.Count(), 3u);
    EXPECT_EQ(catalogue.Entry(0).path, "C:\\env\\Run1");
    EXPECT_EQ(catalogue.Entry(1).path, "C:\\proj\\reports\\Run2");
    EXPECT_EQ(catalogue.Entry(1).secondTime, 1600000300);

    ArchiveReader oldReader = ReaderOf(old.Bytes());
    // The old inline form stores one time per entry and no comment, so loading it copies that time
    // into both time fields and leaves the comment empty.
    catalogue.LoadOldInlineForm(oldReader);
    ASSERT_EQ(catalogue.Count(), 3u);
    CatalogueEntry entry = catalogue.Entry(1);
    EXPECT_EQ(entry.firstTime, 1600000200);
    EXPECT_EQ(entry.secondTime, 1600000200);
    EXPECT_EQ(entry.comment, "");

    // Written back in the current form: the one time twice, an empty comment.
    ArchiveWriter back;
    // Serialize on a writer stores the entries in the current form, so the old entry's duplicated
    // time and empty comment survive the round trip.
    catalogue.Serialize(back);
    CRAReportMgr again;
    ArchiveReader backReader = ReaderOf(back.Bytes());
    again.Serialize(backReader);
    EXPECT_EQ(again.Entry(1).secondTime, 1600000200);
    EXPECT_EQ(again.Entry(1).comment, "");
}

TEST(Catalogue, RelativePaths)
{
    struct Case {
        const char* base;
        const char* relative;
        const char* expected;
    };
    // Worked cases for ResolveRelativeStoredPath. Each ".." removes one folder from the base; from
    // C:\proj\env\sub, "..\..\reports\R1" climbs to C:\proj and then descends. A trailing
    // separator on the base is ignored, "." is dropped, and climbing stops at the drive. An
    // absolute relative part replaces the base entirely, a UNC base keeps its \\server\share root,
    // and forward slashes come out as backslashes.
    const Case cases[] = {
        {"C:\\proj\\env\\sub", "..\\..\\reports\\R1", "C:\\proj\\reports\\R1"},
        {"C:\\proj\\env", ".\\R1", "C:\\proj\\env\\R1"},
        {"C:\\proj\\env\\", "R1", "C:\\proj\\env\\R1"},
        {"C:\\proj", "..\\..\\..\\R1", "C:\\R1"},  // never above the drive
        {"C:\\proj", "D:\\abs\\R1", "D:\\abs\\R1"},
        {"\\\\server\\share\\env", "..\\R1", "\\\\server\\share\\R1"},
        {"C:/proj/env", "../R1", "C:\\proj\\R1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveRelativeStoredPath(c.base, c.relative), c.expected) << c.base << " + " << c.relative;
}

TEST(Catalogue, EntriesAndIndexes)
{
    CRAReportMgr catalogue;
    for (const auto& e : kEntries)
        catalogue.AddEntry({e.path, e.firstTime, e.secondTime, e.comment});
    std::string path, comment;
    int64_t first = 0, second = 0;
    EXPECT_TRUE(catalogue.GetEntry(2, path, first, second, comment));
    EXPECT_EQ(path, "D:\\other\\Run3");
    // Out of range, GetEntry reports failure by returning false, while Entry and RemoveEntry throw
    // InvalidArgumentException instead.
    EXPECT_FALSE(catalogue.GetEntry(3, path, first, second, comment));
    EXPECT_THROW(catalogue.Entry(3), InvalidArgumentException);
    EXPECT_THROW(catalogue.RemoveEntry(3), InvalidArgumentException);
    // Removing entry 0 shifts the remaining entries down by one index and sets the changed flag.
    catalogue.RemoveEntry(0);
    EXPECT_EQ(catalogue.Entry(0).path, "..\\reports\\Run2");
    EXPECT_TRUE(catalogue.Changed());

    ArchiveWriter store;
    // While keep-changed is set, storing does not clear the changed flag; once it is reset, the
    // next store clears the flag.
    catalogue.SetKeepChanged(true);
    catalogue.Serialize(store);
    EXPECT_TRUE(catalogue.Changed());
    catalogue.SetKeepChanged(false);
    catalogue.Serialize(store);
    EXPECT_FALSE(catalogue.Changed());
}

TEST(Catalogue, LockIsReleasedWhenAnArchiveErrorPassesThrough)
{
    CRAReportMgr catalogue;
    std::vector<uint8_t> bytes = LoadHexFixture("catalogue_v107.hex");
    // Ten bytes end well inside the fixture, so Serialize fails partway through, while the manager
    // holds its lock.
    ArchiveReader archive = ReaderOf({bytes.begin(), bytes.begin() + 10});
    EXPECT_THROW(catalogue.Serialize(archive), ArchiveException);
    // Count runs on another thread; if the failed Serialize had left the lock held, this call
    // would block and the five-second wait would time out.
    auto other = std::async(std::launch::async, [&] { return catalogue.Count(); });
    ASSERT_EQ(other.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(other.get(), 0u);
}

// A workspace on local paths: an environment folder with a catalogue and
// report folders beside it.
class CatalogueFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Row dates are formatted in local time, so TZ is pinned to UTC for a fixed result, for
        // example 1600000000 shows as 2020-09-13 12:26:40.
        setenv("TZ", "UTC", 1);
        tzset();
        // The environment folder sits inside the temporary folder, and the catalogue file Env1.ddt
        // is written directly into it.
        m_env = m_dir.File("env");
        std::filesystem::create_directories(m_env);
    }
    // A report here is just an existing folder; no data files are needed for the selection checks.
    void MakeReport(const std::string& folder) { std::filesystem::create_directories(folder); }
    void WriteCatalogue(const std::vector<mxgen::CatalogueEntry>& entries)
    {
        mxgen::WriteCatalogueFile(m_env + "/Env1.ddt", entries);
    }

    TempDir m_dir;
    std::string m_env;
};

TEST_F(CatalogueFolderTest, EmptyCatalogueGivesNoRows)
{
    WriteCatalogue({});
    CRAReportMgr catalogue;
    // A catalogue file with no entries opens without error and yields no rows.
    EXPECT_TRUE(catalogue.OpenForSelection(m_env, "Env1").empty());
}

TEST_F(CatalogueFolderTest, MissingCatalogueFileIsAFileError)
{
    CRAReportMgr catalogue;
    // When no catalogue file with the given name exists, OpenForSelection throws FileException
    // rather than returning an empty list.
    EXPECT_THROW(catalogue.OpenForSelection(m_env, "Nothing"), FileException);
}

TEST_F(CatalogueFolderTest, RowsOfExistingReportsOnly)
{
    MakeReport(m_env + "/Run.01");
    MakeReport(m_env + "/Run3");
    // The middle entry names a folder that is never created, so it counts as a missing report.
    WriteCatalogue({{m_env + "/Run.01", 1600000000, 0, "good"},
                    {m_env + "/Deleted", 1600000001, 0, "gone"},
                    {m_env + "/Run3", 0, 0, ""}});
    CRAReportMgr catalogue;
    std::vector<CatalogueRow> rows = catalogue.OpenForSelection(m_env, "Env1");
    ASSERT_EQ(rows.size(), 2u);
    // The row name drops the folder name from its first dot onward, so "Run.01" shows as "Run".
    // Its time, 1600000000, is shown as a UTC date.
    EXPECT_EQ(rows[0].date, "2020-09-13 12:26:40");
    EXPECT_EQ(rows[0].name, "Run");
    EXPECT_EQ(rows[0].comment, "good");
    // A first time of zero is still formatted, as the epoch, rather than being skipped.
    EXPECT_EQ(rows[1].date, "1970-01-01 00:00:00");
    // The missing entry is gone from the catalogue too; the next took its index.
    ASSERT_EQ(catalogue.Count(), 2u);
    // OpenForSelection removes missing reports from the catalogue itself, not only from the rows
    // it returns.
    EXPECT_EQ(catalogue.Entry(1).path, m_env + "/Run3");
}

TEST_F(CatalogueFolderTest, CopiedCatalogueIsRepointedIntoItsNewFolder)
{
    // Written where the workspace was; now copied here with its reports.
    MakeReport(m_env + "/Run1");
    MakeReport(m_env + "/Run2");
    // Both stored paths point at a folder that no longer exists, but folders with the same names
    // exist beside the catalogue, so OpenForSelection repoints the entries to them.
    WriteCatalogue({{"/old/place/env/Run1", 5, 5, ""}, {"/old/place/env/Run2", 6, 6, ""}});
    CRAReportMgr catalogue;
    std::vector<CatalogueRow> rows = catalogue.OpenForSelection(m_env, "Env1");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(catalogue.Entry(0).path, m_env + "/Run1");
    EXPECT_EQ(catalogue.Entry(1).path, m_env + "/Run2");
}

TEST_F(CatalogueFolderTest, ReportsKeptElsewhereStayWhereTheyAre)
{
    std::string elsewhere = m_dir.File("archive/RunX");
    MakeReport(elsewhere);
    MakeReport(m_env + "/Run1");
    CRAReportMgr catalogue;
    catalogue.AddEntry({elsewhere, 1, 1, ""});
    catalogue.AddEntry({m_env + "/Run1", 2, 2, ""});
    // Relocate returns false when it changes no entry. A report outside the catalogue's folder
    // stays put while no folder with its name exists beside the catalogue.
    EXPECT_FALSE(catalogue.Relocate(m_env + "/Env1.ddt"));
    EXPECT_EQ(catalogue.Entry(0).path, elsewhere);
    // Once a report of that name is beside the catalogue, the entry follows it.
    MakeReport(m_env + "/RunX");
    // Now that a folder with the same name exists beside the catalogue, the entry moves to it and
    // Relocate returns true.
    EXPECT_TRUE(catalogue.Relocate(m_env + "/Env1.ddt"));
    EXPECT_EQ(catalogue.Entry(0).path, m_env + "/RunX");
}

TEST(Catalogue, RelocationComparesFoldersWithoutCase)
{
    CRAReportMgr catalogue;
    catalogue.AddEntry({"X:\\Data\\Env\\Run1", 1, 1, ""});
    catalogue.AddEntry({"X:\\Old\\Run.02", 1, 1, ""});
    // Entry 0 already lies in the catalogue's folder, differing only in case, so it keeps its own
    // spelling. Entry 1 is repointed using the folder exactly as spelled in the catalogue path.
    EXPECT_TRUE(catalogue.Relocate("x:\\data\\env\\Env.ddt"));
    EXPECT_EQ(catalogue.Entry(0).path, "X:\\Data\\Env\\Run1");
    EXPECT_EQ(catalogue.Entry(1).path, "x:\\data\\env\\Run.02");
}

}  // namespace
}  // namespace lumo
