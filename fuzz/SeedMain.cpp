// Writes the seed corpora of the fuzz targets, one folder per target, from
// the writers of mxgen (the demo and sample workspaces, side files, settings
// files, small reports of every format) and the hand-built byte fixtures.
//
//   lumo_fuzz_seeds OUTPUT_FOLDER FIXTURE_FOLDER

#include "mxgen/DemoWorkspace.h"
#include "mxgen/FilterFileWriter.h"
#include "mxgen/HexText.h"
#include "mxgen/HostSettingsWriter.h"
#include "mxgen/LumoSettingsWriter.h"
#include "mxgen/SampleProject.h"
#include "mxgen/ScaleWorkspace.h"
#include "mxgen/SideFileWriter.h"
#include "platform/ArchiveWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// The data-file layout the record_text seeds are cut from: a 512-byte header followed by 16-byte
// records.
constexpr size_t kHeaderSize = 512;
constexpr size_t kRecordSize = 16;
// At most 48 records are copied into one record_text seed; the record_text target itself accepts
// up to 256.
constexpr size_t kRecordTextRecords = 48;

// A missing or unreadable file yields an empty vector rather than an error.
Bytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const Bytes& bytes)
{
    // Parent folders are created first, so no target folder needs separate setup; trunc lets a
    // later seed of the same name replace an earlier one.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Writes each seed to OUTPUT_FOLDER/<target>/<name>, one corpus folder per target, and turns the
// hex-text fixtures into bytes.
class Seeds {
public:
    Seeds(fs::path out, fs::path fixtures) : m_out(std::move(out)), m_fixtures(std::move(fixtures)) {}

    void Add(const std::string& target, const std::string& name, const Bytes& bytes)
    {
        WriteAll(m_out / target / name, bytes);
    }
    void AddFile(const std::string& target, const fs::path& file)
    {
        // The seed name joins the parent folder and the file name, so .../Run/Run.ttd becomes
        // "Run-Run.ttd"; two files that share both names overwrite each other.
        Add(target, file.parent_path().filename().string() + "-" + file.filename().string(), ReadAll(file));
    }
    void AddFixture(const std::string& target, const std::string& fixture)
    {
        Add(target, fixture, Fixture(fixture));
    }
    Bytes Fixture(const std::string& fixture) const
    {
        const Bytes text = ReadAll(m_fixtures / fixture);
        // Fixture files hold hex text, and ParseHexText turns it into the bytes of the seed.
        return mxgen::ParseHexText(std::string(text.begin(), text.end()));
    }
    // Every file below the folder with one of the extensions, to the target.
    void AddFilesEndingIn(const std::string& target, const fs::path& folder, const std::vector<std::string>& endings)
    {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // Only the tail is compared, so the ending ".prj" also matches "x.pprj". A name
            // matching two endings is added twice under one seed name, and the second write
            // replaces the first.
            for (const std::string& ending : endings)
                if (entry.is_regular_file() && name.size() >= ending.size() &&
                    name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                    AddFile(target, entry.path());
        }
    }

private:
    fs::path m_out;
    fs::path m_fixtures;
};

// The record text input: header settings, display options, records.
Bytes RecordTextInput(uint8_t settings, uint8_t options, const Bytes& dataFile)
{
    Bytes input{settings, options};
    // A file of 512 + 100×16 bytes gives min(100, 48) = 48 records, so the input is 2 + 768 = 770
    // bytes. A file of 512 bytes or fewer gives only the two leading bytes, and the division drops
    // a trailing partial record.
    if (dataFile.size() > kHeaderSize) {
        const size_t records = std::min((dataFile.size() - kHeaderSize) / kRecordSize, kRecordTextRecords);
        input.insert(input.end(), dataFile.begin() + kHeaderSize,
                     dataFile.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + records * kRecordSize));
    }
    return input;
}

void AddWorkspaceSeeds(Seeds& seeds, const fs::path& work)
{
    // The demo and both sample projects are written before the scans below, and the scale
    // workspaces only after them. The extension scans therefore see just these three workspaces.
    const mxgen::DemoWorkspace demo = mxgen::WriteDemoWorkspace((work / "demo").string());
    mxgen::WriteSampleProject((work / "sample229").string(), 229);
    mxgen::WriteSampleProject((work / "sample189").string(), 189);
    seeds.AddFilesEndingIn("project_file", work, {".prj"});
    seeds.AddFilesEndingIn("environment_file", work, {".pprj", ".wprj", ".env"});
    seeds.AddFilesEndingIn("catalogue", work, {".ddt"});
    // Time indexes and source files are taken from the demo workspace only.
    seeds.AddFilesEndingIn("time_index", work / "demo", {".ttd"});
    seeds.AddFilesEndingIn("source_text", work / "demo", {".c"});

    const Bytes run1 = ReadAll(fs::path(demo.report1Folder) / "AS00000000.DAT");
    const Bytes run2 = ReadAll(fs::path(demo.report2Folder) / "AS00000000.DAT");
    seeds.Add("data_file", "demo-run1.DAT", run1);
    // run2 follows run1 directly. The data_file target looks for a second header signature at
    // record boundaries past the first header, so it splits here when run1 is a header plus whole
    // records.
    Bytes twoFiles = run1;
    twoFiles.insert(twoFiles.end(), run2.begin(), run2.end());
    seeds.Add("data_file", "demo-run1-run2.DAT", twoFiles);
    seeds.Add("record_text", "demo-format4", RecordTextInput(0x0B, 0x00, run1));
    // The option byte 0xFF sets every flag that OptionsOf in record_text reads.
    seeds.Add("record_text", "demo-format4-options", RecordTextInput(0xDB, 0xFF, run1));

    // A small report of every format, with several cores and tasks.
    for (int format = 1; format <= 5; ++format) {
        mxgen::ScaleOptions options;
        options.records = 600;
        options.formatType = format;
        options.sources = 3;
        options.functionsPerSource = 3;
        const std::string name = "scale" + std::to_string(format);
        const mxgen::ScaleWorkspace scale = mxgen::WriteScaleWorkspace((work / name).string(), options);
        // at(0) throws when no report folder was written, and main turns that into exit code 2.
        const Bytes data = ReadAll(fs::path(scale.reportFolders.at(0)) / "AS00000000.DAT");
        seeds.Add("data_file", name + ".DAT", data);
        // The low bits carry the format number minus one, and 0x08 is the bit that InputHeader in
        // record_text maps to kFlagMultiCore; format 3 gives 0x0A.
        const uint8_t settings = static_cast<uint8_t>((format - 1) | 0x08);
        seeds.Add("record_text", name, RecordTextInput(settings, 0x00, data));
    }
}

void AddSideFileSeeds(Seeds& seeds)
{
    mxgen::GenMarks marks;
    marks.texts = {"start", "stop", "Überlauf"};
    // The four vectors run in parallel, one entry per mark. Text index 7 has no text among the
    // three, so the seeds also carry an index past the text list.
    marks.times = {0, 1, 1, 5, 90, 100000};
    marks.textIndexes = {0, 1, 2, 1, 7, 0};
    marks.options = {0, 1, 2, 0, 1, 2};
    lumo::ArchiveWriter mk2;
    mxgen::WriteMarksMk2(mk2, marks);
    seeds.Add("marks", "unplaced.mk2", mk2.Bytes());
    lumo::ArchiveWriter mrk;
    mxgen::WriteMarksMrk(mrk, marks);
    seeds.Add("marks", "unplaced.mrk", mrk.Bytes());
    // Records are set only now, so the first two seeds carry no record placement, while placed.mk2
    // carries the same marks with one record each.
    marks.records = {1, 4, 9, 20, 21, 300};
    lumo::ArchiveWriter placed;
    mxgen::WriteMarksMk2(placed, marks);
    seeds.Add("marks", "placed.mk2", placed.Bytes());
    seeds.AddFixture("marks", "marks_mk2.hex");

    std::vector<mxgen::GenSourceStates> states;
    for (uint32_t key : {0x80000010u, 0x80000020u, 0x80000030u, 0x80000040u})
        states.push_back({key, {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {9, 1}}});
    lumo::ArchiveWriter tps;
    mxgen::WriteStepStates(tps, states);
    seeds.Add("step_states", "demo.tps", tps.Bytes());
    seeds.AddFixture("step_states", "step_states_v100.hex");
}

void AddFilterSeeds(Seeds& seeds)
{
    mxgen::GenFilter filter;
    for (int kind : {1, 2, 3, 4, 7, 8, 9, 12, 22, 23})
        filter.on[size_t(kind)] = true;
    filter.sources = {0x80000010, 0x80000020};
    filter.functions = {{0x80000020, 0}, {0x80000030, 1}};
    filter.stepKinds = {0x0019, 0x0020, 0x0040};
    filter.startOpen = false;
    filter.start = 1000;
    filter.markTexts = {"start"};
    filter.markTypes = {1, 0, 1};
    filter.steps = {{0x80000020, 1}, {0x80000010, 0}};
    filter.digitalMask = 0x30;
    filter.digitalLevels = 0x10;
    filter.coreMask = {0x1, 0};
    filter.contextNumbers = {0, 1};
    filter.moduleNames = {"drivers"};
    filter.contextNames = {"main_loop"};
    for (int32_t version : {110, 113, 115}) {
        lumo::ArchiveWriter ar;
        mxgen::WriteFilterRecord(ar, filter, version);
        seeds.Add("view_filter", "demo-v" + std::to_string(version) + ".lumo.settings", ar.Bytes());
    }
    // After the three versioned records, every mode entry is cleared and one more record is
    // written with WriteFilterRecord's default version.
    filter.mode.fill(false);
    lumo::ArchiveWriter hide;
    mxgen::WriteFilterRecord(hide, filter);
    seeds.Add("view_filter", "demo-hide.lumo.settings", hide.Bytes());
    seeds.AddFixture("view_filter", "filter_v115.hex");
}

void AddSettingsSeeds(Seeds& seeds)
{
    for (int32_t version : {158, 159, 160, 162}) {
        mxgen::HostSettingsOptions options;
        options.version = version;
        seeds.Add("host_settings", "host-v" + std::to_string(version) + ".prf", mxgen::HostSettingsBytes(options));
    }
    seeds.AddFixture("host_settings", "host_settings_v162.hex");

    mxgen::CompareSettingsOptions compare;
    lumo::ArchiveWriter plain;
    mxgen::WriteCompareSettings(plain, compare);
    seeds.Add("compare_settings", "defaults.prf", plain.Bytes());
    compare.markSmall = compare.markLarge = true;
    // Both marking flags are on and the small limit is negative, unlike the defaults seed above.
    compare.smallLimit = -5;
    lumo::ArchiveWriter marked;
    mxgen::WriteCompareSettings(marked, compare);
    seeds.Add("compare_settings", "marked.prf", marked.Bytes());
    // The compare_settings target writes the same input to both the compare file and the
    // significance file, so a JSON seed belongs in its corpus too.
    seeds.Add("compare_settings", "significance.json", Text("{\"version\": 1, \"level\": 0.01, \"minimumEffect\": 0.3}\n"));
}

void AddFixtureSeeds(Seeds& seeds)
{
    seeds.AddFixture("project_file", "project_v229.hex");
    seeds.AddFixture("environment_file", "environment_v229.hex");
    seeds.AddFixture("catalogue", "catalogue_v107.hex");
    seeds.AddFixture("time_index", "time_index.hex");
    for (const char* fixture : {"report_format1.hex", "report_format4.hex"}) {
        seeds.AddFixture("data_file", fixture);
        const Bytes data = seeds.Fixture(fixture);
        // fixture[13] is the character after "report_format". For report_format1.hex it is '1',
        // which selects 0x18; report_format4.hex gets 0x1B.
        seeds.Add("record_text", fixture, RecordTextInput(fixture[13] == '1' ? 0x18 : 0x1B, 0x25, data));
    }
}

// A few lines in the character codes and line ends the readers detect.
void AddSourceSeeds(Seeds& seeds)
{
    const std::string lines = "int main(void)\r\n{\r\n    return 0; /* end */\r\n}\r\n";
    // The little-endian copy starts with FF FE; the big-endian copy has no marker.
    Bytes utf16le{0xFF, 0xFE}, utf16be;
    for (char c : lines) {
        // Each character becomes two bytes, with a zero high byte placed according to the byte
        // order.
        utf16le.insert(utf16le.end(), {uint8_t(c), 0});
        utf16be.insert(utf16be.end(), {0, uint8_t(c)});
    }
    seeds.Add("source_text", "utf16le-bom.c", utf16le);
    seeds.Add("source_text", "utf16be.c", utf16be);
    // The literal is split before "e" because the hex escape would otherwise take the following e
    // as one more hex digit.
    seeds.Add("source_text", "utf8-bom.c", Text("\xEF\xBB\xBF// gr\xC3\xBC\xC3\x9F" "e\nint x;\n"));
    seeds.Add("source_text", "shift-jis.c", Text("// \x82\xA0\x82\xA2\x93\xFA\x96\x7B\r\nint x;\r\n"));
    seeds.Add("source_text", "euc-jp.c", Text("// \xA4\xA2\xA4\xA4\xC6\xFC\xCB\xDC\nint x;\n"));
    seeds.Add("source_text", "euc-kr.c", Text("// \xB0\xA1\xB3\xAA\xB4\xD9\nint x;\n"));
    seeds.Add("source_text", "iso-2022-kr.c", Text("\x1B$)C\n// \x0E\x30\x21\x0F\nint x;\n"));
    // Lines end in CR alone here, and with CRLF, LF and CR mixed in the next seed.
    seeds.Add("source_text", "cr-only.c", Text("int a;\rint b;\rint c;\r"));
    seeds.Add("source_text", "mixed.c", Text("int a;\r\nint b;\nint c;\r"));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumo_fuzz_seeds OUTPUT_FOLDER FIXTURE_FOLDER\n");
        return 2;
    }
    try {
        const fs::path out = argv[1];
        const fs::path work = out / ".work";
        // Removing the output first drops seeds left by an earlier run. The work folder lies
        // inside it and is removed at the end only when every step succeeded.
        fs::remove_all(out);
        Seeds seeds(out, argv[2]);
        AddWorkspaceSeeds(seeds, work);
        AddSideFileSeeds(seeds);
        AddFilterSeeds(seeds);
        AddSettingsSeeds(seeds);
        AddFixtureSeeds(seeds);
        AddSourceSeeds(seeds);
        fs::remove_all(work);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumo_fuzz_seeds: %s\n", e.what());
        return 2;
    }
    return 0;
}
