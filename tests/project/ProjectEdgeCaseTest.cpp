// Version gates, refusals and resolution rules of the project and
// environment files, on files written by the mxgen writers.

#include "mxgen/ProjectBuilder.h"
#include "mxgen/ProjectFileWriter.h"
#include "mxgen/ProjectRecordWriters.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"
#include "platform/HostPath.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectFileReader.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace lumo {
namespace {

using namespace mxgen;
using test::TempDir;

// Serves as both the source key and the function key, so every {kKey, n} reference below points
// into the one source that SmallEnvironment builds; FunctionByRef looks it up again as
// SourceKey(kKey).
constexpr uint32_t kKey = 0x80000010;

// One source with one function of two steps, and one profile.
GenEnvironment SmallEnvironment()
{
    GenEnvironment env;
    env.name = "env";
    GenSource source;
    source.path = "src\\a.c";
    source.key = kKey;
    // The source's function list has one (key, index) entry; an entry that matches no function
    // still takes a slot, as the FunctionList test shows.
    source.functions = {{kKey, 0}};
    env.sources = {source};
    GenFunction function;
    function.name = "f";
    function.key = kKey;
    GenStep entry;
    entry.flagWord = 0x0020;
    entry.number = 1;
    // The exit step starts as a copy of the entry step, so only its flag word and its number
    // differ from the entry.
    GenStep exit = entry;
    exit.flagWord = 0x0040;
    exit.number = 2;
    function.steps = {entry, exit};
    GenProfile profile;
    // The profile maps the key to its list of functions, so tests reach the steps through
    // functions[0].second[0].steps.
    profile.functions = {{kKey, {function}}};
    profile.sourceNumbers = {0x10};
    env.profiles = {profile};
    return env;
}

// Reads from memory under the name "env.pprj"; refusal messages must quote this name, as
// StampBelow10000Fails checks.
EnvLoadResult ReadEnvironmentBytes(const std::vector<uint8_t>& bytes, CRAProject& project)
{
    ArchiveReader ar(bytes, "env.pprj");
    return ReadEnvironmentArchive(ar, "E:\\env", project);
}

// Writes env in the layout of the given version, then reads it back, so each version gate of the
// reader can be tried without a file.
EnvLoadResult ReadEnvironment(const GenEnvironment& env, int version, CRAProject& project)
{
    ArchiveWriter writer;
    WriteEnvironment(writer, env, version);
    return ReadEnvironmentBytes(writer.Bytes(), project);
}

// Serialises a project to memory for tests that cut the bytes or call ReadProject directly.
std::vector<uint8_t> ProjectBytes(const GenProject& project)
{
    ArchiveWriter writer;
    WriteProject(writer, project);
    return writer.Bytes();
}

// A version stamp to write and a text that the refusal message must contain.
struct RefusedCase {
    int version;
    const char* mustMention;
};

TEST(ProjectFile, RefusesVersionsItCannotRead)
{
    // 189 is read while 171 and 188 fail at the event definitions and 170 and 125 at the project
    // body; 230 is newer than any readable stamp; zero, negatives and 10229 are not taken as
    // project versions at all.
    const RefusedCase cases[] = {
        {230, "newer"},
        {170, "project body"},
        {125, "project body"},
        {171, "event definitions"},
        {188, "event definitions"},
        {0, "not a project file"},
        {-229, "not a project file"},
        {10229, "not a project file"},  // an environment file's stamp
    };
    TempDir dir;
    // Each case writes its own file, so the path check proves the message names the file that was
    // actually read.
    for (const RefusedCase& c : cases) {
        GenProject gen;
        gen.version = c.version;
        std::string path = dir.File("p" + std::to_string(c.version) + ".prj");
        WriteProjectFile(path, gen);
        CRAProject project;
        // Filled in beforehand so that the check after the catch can prove the reader resets the
        // project even when it refuses the file.
        project.StoredFields().textA = "left over";
        try {
            ReadProjectFile(path, project);
            ADD_FAILURE() << c.version << " was read";
        } catch (const UserException& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find(c.mustMention), std::string::npos) << message;
            // Only stamps from 1 to 9999 are quoted as a version: 230 must appear as "230", while
            // 0, -229 and 10229 must not even bring in the word "version".
            if (c.version > 0 && c.version < 10000)
                EXPECT_NE(message.find(std::to_string(c.version)), std::string::npos) << message;
            else
                EXPECT_EQ(message.find("version"), std::string::npos) << "no absurd version: " << message;
        }
        EXPECT_EQ(project.StoredFields().textA, "") << "the project is reset";
    }
    GenProject ok;
    // 189 is the lowest stamp that the cases show being read.
    ok.version = 189;
    std::string path = dir.File("p189.prj");
    WriteProjectFile(path, ok);
    CRAProject project;
    EXPECT_NO_THROW(ReadProjectFile(path, project));
}

TEST(ProjectFile, MissingFileAndDamagedFileNameTheFile)
{
    TempDir dir;
    CRAProject project;
    // A file that does not exist fails with a file error rather than an archive error.
    EXPECT_THROW(ReadProjectFile(dir.File("none.prj"), project), FileException);
    std::vector<uint8_t> bytes = ProjectBytes(GenProject{});
    // Halving leaves a file that ends early; the reader is expected to raise an archive error that
    // names the path, not a user error.
    bytes.resize(bytes.size() / 2);
    std::string path = dir.File("half.prj");
    {
        // Binary mode keeps the bytes exactly as the writer produced them.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    try {
        ReadProjectFile(path, project);
        ADD_FAILURE();
    } catch (const ArchiveException& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
}

TEST(EnvironmentFile, StampBelow10000Fails)
{
    ArchiveWriter writer;
    WriteEnvironment(writer, SmallEnvironment(), 229);
    std::vector<uint8_t> bytes = writer.Bytes();
    // The stamp 10229 fills the first four bytes low byte first, and its two high bytes are zero;
    // setting the two low bytes to 229 and 0 therefore leaves the stamp 229.
    bytes[0] = 229 & 0xFF;  // 229 instead of 10229
    bytes[1] = 0;
    CRAProject project;
    EnvLoadResult result = ReadEnvironmentBytes(bytes, project);
    // A bad stamp yields a result code instead of an exception, and the message quotes both the
    // raw stamp and the archive name.
    EXPECT_EQ(result.code, EnvLoadCode::kReadFailed);
    EXPECT_NE(result.message.find("stamp 229"), std::string::npos);
    EXPECT_NE(result.message.find("env.pprj"), std::string::npos);

    CRAProject newer;
    // 230 is refused for environment files just as it is for project files.
    EXPECT_EQ(ReadEnvironment(SmallEnvironment(), 230, newer).code, EnvLoadCode::kReadFailed);
    CRAProject old;
    // At 170 the refusal names the profile record, which that version cannot read.
    EnvLoadResult refused = ReadEnvironment(SmallEnvironment(), 170, old);
    EXPECT_NE(refused.message.find("profile record"), std::string::npos) << refused.message;
}

TEST(EnvironmentFile, TheLastProfileInTheFileBecomesTheFirst)
{
    GenEnvironment env = SmallEnvironment();
    // Resizing copies the first profile into the new slots, so all three are valid profiles that
    // differ only in their tags.
    env.profiles.resize(3, env.profiles[0]);
    env.profiles[0].tag = "one";
    env.profiles[1].tag = "two";
    env.profiles[2].tag = "three";
    CRAProject project;
    ASSERT_TRUE(ReadEnvironment(env, 229, project).Ok());
    ASSERT_EQ(project.FirstTestEnv()->Profiles().size(), 3u);
    // Profiles are inserted at the front, so the last one read, "three", ends up first.
    EXPECT_EQ(project.FirstProfile()->Tag(), "three");
}

TEST(EnvironmentFile, NoProfileAndCountMismatch)
{
    GenEnvironment env = SmallEnvironment();
    env.profiles.clear();
    CRAProject project;
    // An environment without profiles gets its own code, kNoProfile, rather than kReadFailed.
    EXPECT_EQ(ReadEnvironment(env, 229, project).code, EnvLoadCode::kNoProfile);

    // The second source count stands right after the profiles.
    GenEnvironment small = SmallEnvironment();
    // Rebuilds the start of the file by hand: the stamp, a source count of 1, the source form, a
    // profile count of 1 and the profile record. Its size is the offset of the second source
    // count, as long as WriteEnvironment emits the same sequence.
    ArchiveWriter head;
    head.WriteInt32(10229);
    head.WriteInt32(1);
    WriteSourceEnvironmentForm(head, small.sources[0], 229);
    head.WriteInt32(1);
    WriteProfileRecord(head, small.profiles[0], 229);
    ArchiveWriter whole;
    WriteEnvironment(whole, small, 229);
    std::vector<uint8_t> bytes = whole.Bytes();
    size_t at = head.Bytes().size();
    // Guards that the offset really falls on the count's low byte, which holds 1.
    ASSERT_EQ(bytes[at], 1);
    // With 2 here the second count disagrees with the first, and the message must give both
    // numbers.
    bytes[at] = 2;
    CRAProject mismatch;
    EnvLoadResult result = ReadEnvironmentBytes(bytes, mismatch);
    EXPECT_EQ(result.code, EnvLoadCode::kReadFailed);
    EXPECT_NE(result.message.find("1 sources but 2"), std::string::npos) << result.message;
}

// The version written, the legacy count stored in the profile, and the value the reader is
// expected to report.
struct LegacyCountCase {
    int version;
    int32_t stored;
    int32_t expected;
};

TEST(ProfileRecord, LegacyCountAndLayoutCodeGates)
{
    // Below 188 a stored count is raised by one (0 reads as 1, 4 as 5) while -1 stays -1; from 188
    // on the stored value is kept as it is.
    const LegacyCountCase cases[] = {{187, 0, 1}, {186, 4, 5}, {187, -1, -1}, {188, 0, 0}, {229, 6, 6}};
    for (const LegacyCountCase& c : cases) {
        GenEnvironment env = SmallEnvironment();
        env.profiles[0].legacyCount = c.stored;
        // The layout code is the same in every case, so the mask checked below changes with the
        // version alone.
        env.profiles[0].layoutCode = 7;
        CRAProject project;
        ASSERT_TRUE(ReadEnvironment(env, c.version, project).Ok()) << c.version;
        EXPECT_EQ(project.FirstProfile()->StoredFields().legacyCount, c.expected) << c.version;
        EXPECT_EQ(project.SourceMask(), c.version >= 188 ? 0u : 0x3FFFu) << c.version;
    }
}

TEST(ProfileRecord, AValueListOfTwentyKeepsSeventeen)
{
    GenEnvironment env = SmallEnvironment();
    // Twenty values 0 to 19; at 229 only 17 are kept.
    for (uint32_t i = 0; i < 20; ++i)
        env.profiles[0].values.push_back(i);
    CRAProject project;
    ASSERT_TRUE(ReadEnvironment(env, 229, project).Ok());
    EXPECT_EQ(project.FirstProfile()->StoredFields().values.size(), 17u);
    CRAProject old;
    // At 178 the value list is not read at all, so it comes back empty.
    ASSERT_TRUE(ReadEnvironment(env, 178, old).Ok());
    EXPECT_TRUE(old.FirstProfile()->StoredFields().values.empty());
}

TEST(ProfileRecord, UnresolvedReferencesThatMustResolveAreUserErrors)
{
    GenEnvironment partner = SmallEnvironment();
    GenStep& exit = partner.profiles[0].functions[0].second[0].steps[1];
    // Names step 9 of the function, which has only steps 1 and 2, as a partner of the exit step.
    exit.execTimePartners = {{{kKey, 9}, {}}};
    CRAProject project;
    EnvLoadResult result = ReadEnvironment(partner, 229, project);
    EXPECT_EQ(result.code, EnvLoadCode::kReadFailed);
    EXPECT_NE(result.message.find("execution-time partner"), std::string::npos) << result.message;
    // A failed load leaves no partly read environment behind.
    EXPECT_TRUE(project.TestEnvs().empty());

    // A section whose steps do not resolve is left out; that is not an error.
    GenEnvironment section = SmallEnvironment();
    // The section ends at step 7, which does not exist, so it is dropped without failing the load.
    section.profiles[0].sections = {{"s", {kKey, 1}, {kKey, 7}, 0}};
    // Of the two selected steps, only step 2 resolves; step 7 is dropped, which leaves one.
    section.profiles[0].selectedSteps = {{kKey, 7}, {kKey, 2}};
    CRAProject ok;
    ASSERT_TRUE(ReadEnvironment(section, 229, ok).Ok());
    EXPECT_EQ(ok.FirstProfile()->ExecManager().Count(), 0u);
    EXPECT_EQ(ok.FirstProfile()->SelectedSteps().size(), 1u);
}

TEST(FunctionList, AnEntryWithoutFunctionsBecomesAnEmptyEntry)
{
    GenEnvironment env = SmallEnvironment();
    // The first entry's key matches no function and the third asks for index 5 of a key that has
    // one function; both keep their slots as null, so the count stays 3.
    env.sources[0].functions = {{0x80000999, 0}, {kKey, 0}, {kKey, 5}};
    CRAProject project;
    ASSERT_TRUE(ReadEnvironment(env, 229, project).Ok());
    const CRASourceProp& source = *project.FirstTestEnv()->Sources()[0];
    ASSERT_EQ(source.GetFunctionCount(), 3u);
    EXPECT_EQ(source.GetFunctionAt(0), nullptr);
    EXPECT_NE(source.GetFunctionAt(1), nullptr);
    EXPECT_EQ(source.GetFunctionAt(2), nullptr);
}

TEST(FunctionRecord, AFlagWordWithoutKindBitsEndsTheSteps)
{
    GenEnvironment env = SmallEnvironment();
    auto& steps = env.profiles[0].functions[0].second[0].steps;
    GenStep end;
    end.flagWord = 0x0000;
    // The inserted step sits between entry and exit; since the list ends at it, the exit step is
    // never read and one step remains.
    steps.insert(steps.begin() + 1, end);  // the writer stops the list there too
    CRAProject project;
    ASSERT_TRUE(ReadEnvironment(env, 229, project).Ok());
    CRAFuncProp* function = project.FirstProfile()->FunctionByRef({SourceKey(kKey), 0});
    EXPECT_EQ(function->StepCount(), 1);
}

TEST(ModuleRecord, EntryListsNeedAProfile)
{
    GenEnvironment env = SmallEnvironment();
    env.root.entryFunctions = {{kKey, 0}};
    GenProject gen;
    gen.bodyEnvironments = {env};
    // The root module still lists an entry function, but no profile is left that could resolve it,
    // so the read must fail as a user error.
    gen.bodyEnvironments[0].profiles.clear();
    std::vector<uint8_t> bytes = ProjectBytes(gen);
    ArchiveReader ar(bytes, "p.prj");
    CRAProject project;
    EXPECT_THROW(ReadProject(project, ar, "p.prj"), UserException);
}

TEST(ModuleRecord, NestingBeyondTheLimitIsBadData)
{
    GenEnvironment env = SmallEnvironment();
    GenModule* module = &env.root;
    // Builds a chain of 5000 nested modules, deeper than the reader accepts; the load must end
    // with a result that mentions nesting.
    for (int depth = 0; depth < 5000; ++depth)
        module = &module->subModules.emplace_back();
    CRAProject project;
    EnvLoadResult result = ReadEnvironment(env, 229, project);
    EXPECT_EQ(result.code, EnvLoadCode::kReadFailed);
    EXPECT_NE(result.message.find("nested"), std::string::npos) << result.message;
}

TEST(RecordVersions, NewerRecordsAreRefused)
{
    GenEnvironment dynamic = SmallEnvironment();
    // The dynamic module record carries 154, a record version the reader refuses; the message
    // names the record kind.
    dynamic.dynamicModules.push_back({154, "d", 0, {}});
    CRAProject project;
    EnvLoadResult result = ReadEnvironment(dynamic, 229, project);
    EXPECT_NE(result.message.find("dynamic module"), std::string::npos) << result.message;

    GenEnvironment classes = SmallEnvironment();
    // A class record built like this also makes the load fail.
    classes.classes = {{"A", 1, {3}, {}}};
    CRAProject other;
    EXPECT_FALSE(ReadEnvironment(classes, 229, other).Ok());
}

TEST(CallLists, BeforeVersion224TheyFollowTheTableBucketOrder)
{
    // Keys 0x80000010 (bucket 9 of 17) and 0x80000090 (bucket 0): ascending
    // order and bucket order differ.
    for (int version : {223, 224}) {
        // Both versions must give the same resolved call lists, in the order they were built and
        // with the duplicate kept.
        ProjectBuilder builder(version);
        EnvBuilder& env = builder.AddEnvironment("env");
        std::vector<SourceBuilder*> sources;
        for (int i = 0; i < 9; ++i)
            sources.push_back(&env.AddSource("s" + std::to_string(i) + ".c"));
        FunctionBuilder& first = sources[0]->AddFunction("first");
        FunctionBuilder& ninth = sources[8]->AddFunction("ninth");
        first.Data().callList = {ninth.Ref()};
        ninth.Data().callList = {first.Ref(), first.Ref()};
        TempDir dir;
        ProjectBuilder::Output out = builder.Write(dir.Path());
        CRAProject project;
        ReadProjectFile(out.projectFile, project);
        CRAProfile* profile = project.FirstProfile();
        // The first source gets key 0x80000010 and the ninth gets 0x80000090, the two keys the
        // comment above compares.
        CRAFuncProp* f1 = profile->FunctionByRef({SourceKey(0x80000010), 0});
        CRAFuncProp* f9 = profile->FunctionByRef({SourceKey(0x80000090), 0});
        ASSERT_NE(f1, nullptr);
        ASSERT_NE(f9, nullptr);
        EXPECT_EQ(f1->CallList(), std::vector<CRAFuncProp*>{f9}) << version;
        EXPECT_EQ(f9->CallList(), (std::vector<CRAFuncProp*>{f1, f1})) << version;
        // Before 224 the reader sets the option to true whatever the profile held.
        EXPECT_EQ(profile->StoredFields().option, version < 224) << "forced before 224";
    }
}

TEST(SourceChecks, MissingChangedAndChangedSecondFiles)
{
    TempDir dir;
    ProjectBuilder builder(229);
    EnvBuilder& env = builder.AddEnvironment("env");
    env.AddSource("src\\same.c", "same\n");
    env.AddSource("src\\changed.c", "old\n");
    env.AddSource("src\\gone.c", "gone\n");
    SourceBuilder& second = env.AddSource("src\\second.c", "x\n");
    second.Data().secondFilePresent = 1;
    second.Data().secondPath = "src\\second.h";
    // The stored time of 1 is what puts this source in the changed second files list below.
    second.Data().secondFileTime = 1;
    ProjectBuilder::Output out = builder.Write(dir.Path());
    {
        // Rewrites the file with different, longer content, so it no longer matches what the
        // builder recorded.
        std::ofstream changed(dir.File("src/changed.c"), std::ios::trunc);
        changed << "a longer text\n";
    }
    std::filesystem::remove(dir.File("src/gone.c"));
    CRAProject project;
    ReadProjectFile(out.projectFile, project);
    // Collects the paths as stored, with backslashes, which is the form the expectations compare
    // against.
    auto names = [](const std::vector<CRASourceProp*>& list) {
        std::vector<std::string> result;
        for (const CRASourceProp* source : list)
            result.push_back(source->StoredPath());
        return result;
    };
    EXPECT_EQ(names(project.MissingSources()), std::vector<std::string>{"src\\gone.c"});
    EXPECT_EQ(names(project.ChangedSources()), std::vector<std::string>{"src\\changed.c"});
    EXPECT_EQ(names(project.ChangedSecondFiles()), std::vector<std::string>{"src\\second.c"});
    // A second read into the same project must not add to the lists left by the first read.
    ReadProjectFile(out.projectFile, project);
    EXPECT_EQ(project.MissingSources().size(), 1u) << "the lists are emptied for each read";
}

TEST(EnvironmentList, RelocatesTheCurrentEnvironmentUnderTheDefaultFolder)
{
    TempDir dir;
    // Only "envs" holds an envA folder, so only the first pass can find the environment under its
    // default folder.
    std::filesystem::create_directories(dir.File("envs/envA"));
    for (bool exists : {true, false}) {
        GenProject gen;
        gen.currentEnvironment = 0;
        gen.defaultFolder = exists ? "envs" : "nowhere";
        gen.environmentList = {{"envA", "X:\\old\\envA"}};
        std::string path = dir.File("p.prj");
        WriteProjectFile(path, gen);
        CRAProject project;
        ReadProjectFile(path, project);
        const CRAProfileMgr& list = project.EnvironmentList();
        if (exists) {
            EXPECT_EQ(list.CurrentIndex(), 0);
            // Relocated to the project directory plus the default folder; slashes are made uniform
            // before comparing.
            EXPECT_EQ(WithForwardSlashes(list.FolderAt(0)), dir.Path() + "/envs/envA");
        } else {
            // When the folder is not found, no environment is current and the stored path is kept
            // unchanged.
            EXPECT_EQ(list.CurrentIndex(), -1);
            EXPECT_EQ(list.FolderAt(0), "X:\\old\\envA");
        }
    }
}

}  // namespace
}  // namespace lumo
