/*
 * Reads project files and environment files. ReadProject checks the leading version against the
 * known range, then reads the header fields, the body with its test environments and settings, and
 * a version-gated tail. Files older than 186 derive the first profile's layout code from its
 * steps. ReadProjectFile wraps this, resets the project on any failure and rewords the message
 * around the file path. An environment file starts with a stamp of 10000 plus its version.
 * ReadEnvironmentArchive reads it into a new front test environment of a report project, reports
 * failures in an EnvLoadResult instead of throwing, and builds the first profile's test point
 * table.
 */
#include "project/ProjectFileReader.h"

#include "platform/ArchiveReader.h"
#include "platform/Exceptions.h"
#include "platform/HostPath.h"
#include "platform/ResourceTexts.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"
#include "project/CRATestEnv.h"
#include "project/ProjectPaths.h"
#include "project/TestEnvReader.h"
#include "project/records/CAnalogConfigData.h"
#include "project/records/CRANetSettings.h"
#include "project/records/CRASourcefileSettings.h"
#include "project/records/CUndManager.h"
#include "project/records/CVarInputHistory.h"
#include "project/records/CWriteVarHistory.h"
#include "project/CRAReportMgr.h"

namespace lumo {

namespace {

// Stamps at or above this base mark environment files, whose version is the stamp minus the base.
// For example, stamp 10230 gives version 230.
constexpr int32_t kEnvironmentStampBase = 10000;

// Reads an int32 count, then that many strings; a count of zero or less gives an empty list.
std::vector<std::string> ReadTextList(ArchiveReader& ar)
{
    std::vector<std::string> texts;
    int32_t count = ar.ReadInt32();
    for (int32_t i = 0; i < count; ++i)
        texts.push_back(ar.ReadString());
    return texts;
}

// Older files do not store the layout code of the first profile; it follows
// from the kinds of its steps.
void DeriveLayoutCode(CRAProject& project)
{
    CRATestEnv* env = project.FirstTestEnv();
    CRAProfile* profile = env != nullptr ? env->FirstProfile() : nullptr;
    if (profile == nullptr)
        return;
    // Steps whose flag word is 128 or 4096 are counted. Any 128 step selects code 3. Otherwise any
    // counted step selects 2 or 1, depending on the project's target kind, and no counted step
    // leaves 1.
    int32_t count = 0;
    bool kernelStep = false;
    for (const auto& source : env->Sources()) {
        const CRAProfile::StepList* steps = profile->StepsOfSource(source->Key());
        if (steps == nullptr)
            continue;
        for (const auto& step : *steps) {
            if (step->FlagWord() == 128 || step->FlagWord() == 4096)
                ++count;
            if (step->FlagWord() == 128)
                kernelStep = true;
        }
    }
    int32_t code = 1;
    if (kernelStep)
        code = 3;
    else if (count > 0)
        code = project.StoredFields().targetKind == 12 ? 2 : 1;
    // legacyCount takes the count. Code 1 sets flag 0. Codes 2 and 3 set flag 2, plus flag 1 when
    // the catalogue is not empty, except that code 3 with exactly one counted step sets no flag.
    // For example, a single 128 step gives code 3, count 1 and no flags.
    CRAProfile::Stored& stored = profile->StoredFields();
    stored.legacyCount = count;
    if (count > 0) {
        if (code == 1) {
            stored.legacyFlags[0] = true;
        } else if (!(code == 3 && count == 1)) {
            stored.legacyFlags[2] = true;
            if (env->Catalogue().Count() > 0)
                stored.legacyFlags[1] = true;
        }
    }
    profile->SetLayoutCode(code);
}

// Reads the part after the header in a fixed order: texts and paths, the source key base, the test
// environments, then the shared records.
void ReadBody(const ReadContext& ctx)
{
    ArchiveReader& ar = ctx.ar;
    CRAProject& project = ctx.project;
    CRAProject::Stored& stored = project.StoredFields();
    const int v = ctx.version;
    stored.textD = ar.ReadString();
    stored.targetKind = ar.ReadInt32();
    stored.firstPath = ar.ReadString();
    stored.secondPath = ar.ReadString();
    project.SetSourceKeyBase(ar.ReadUInt32());
    int32_t envCount = ar.ReadInt32();
    for (int32_t i = 0; i < envCount; ++i) {
        // Each environment is inserted at the front before it is read, so the last one in the file
        // ends up first in the project's list.
        CRATestEnv* env = project.InsertTestEnvFront(std::make_unique<CRATestEnv>());
        TestEnvReader(ctx, *env).ReadProjectRecord();
    }
    project.EnvironmentList().Read(ar, v, project.Folder());
    if (v < 189)
        RefuseOlderLayout(ctx, "event definitions");
    project.Events().Read(ar);
    project.NetSettings().Read(ar, v);
    project.VarInputHistory().Read(ar, v);
    project.AnalogConfig().Read(ar, v);
    project.SourcefileSettings().Read(ar, v);
}

}  // namespace

void ReadProject(CRAProject& project, ArchiveReader& ar, const std::string& projectFilePath)
{
    // The version is read before ReadContext is built, because every later read is gated on it.
    int32_t version = ar.ReadInt32();
    ReadContext ctx{ar, version, project};
    // A version far from any the host has written (environment files start
    // with stamps from 10000 on) means the file is something else altogether.
    if (version < 1 || version >= kEnvironmentStampBase)
        throw UserException("not a project file");
    // Versions above kNewestVersion go to RefuseNewerVersion, along with the newest known version.
    if (version > CRAProject::kNewestVersion)
        RefuseNewerVersion(ctx, "project file", version, CRAProject::kNewestVersion);
    // The path and version are recorded only after the range checks.
    project.SetFilePath(projectFilePath);
    project.SetFileVersion(version);
    CRAProject::Stored& stored = project.StoredFields();
    if (version >= 180) {
        char tag[8];
        ar.ReadBytes(tag, sizeof tag);
        project.SetKindTag(std::string(tag, sizeof tag));
        project.SetKindTagWord(ar.ReadInt32());
    }
    stored.textA = ar.ReadString();
    stored.textB = ar.ReadString();
    stored.textC = ar.ReadString(CRAProject::kMaxTextUnits);
    if (version >= 124)
        for (std::string& text : stored.fourTexts)
            text = ar.ReadString();
    if (version >= 131)
        stored.projectWord = ar.ReadInt32();
    for (std::string& text : ReadTextList(ar))
        stored.textList.push_back(std::move(text));
    if (version < 171)
        RefuseOlderLayout(ctx, "project body (test environments, environment list, events and settings)");
    ReadBody(ctx);
    // Version 125 alone has 28 extra bytes after the body, seven 4-byte words, which are skipped
    // unread.
    if (version == 125)
        ar.Skip(7 * 4);
    if (version >= 128) {
        std::string fourth = ar.ReadString();
        // From 195 the stored path is made absolute against the project folder; before that it is
        // kept as stored. The third path below switches the same way at 154.
        stored.fourthPath = version >= 195 ? MakeAbsolutePath(fourth, project.Folder()) : fourth;
    }
    if (version >= 132)
        stored.secondTextList = ReadTextList(ar);
    if (version >= 136)
        project.WriteVarHistory().Read(ar, version);
    else
        project.WriteVarHistory().Reset();
    if (version >= 142) {
        stored.twoWords[0] = ar.ReadInt32();
        stored.twoWords[1] = ar.ReadInt32();
    }
    // Files before 181 get a projectSwitch of 1.
    stored.projectSwitch = version >= 181 ? ar.ReadInt32() : 1;
    if (version >= 152) {
        std::string third = ar.ReadString();
        stored.thirdPath = version >= 154 ? MakeAbsolutePath(third, project.Folder()) : third;
    }
    if (version >= 172)
        stored.projectNumber = ar.ReadInt32();
    // Versions 186 and 187 store the first profile's layout code here, and anything below 186
    // derives it from the steps. From 188 the profile record itself carries the code.
    if (version == 186 || version == 187) {
        int32_t code = ar.ReadInt32();
        if (CRAProfile* profile = project.FirstProfile())
            profile->SetLayoutCode(code);
    } else if (version < 186) {
        DeriveLayoutCode(project);
    }
    if (version >= 192)
        project.SourceAnalysisDb().Read(ar, version);
    // A freshly read project counts as unmodified.
    project.SetModified(false);
}

namespace {

// The message of a failed read: in which file, and what happened (the
// reader's own text without the file name it may start with).
std::string ReadFailure(const std::string& path, const std::string& local, const std::exception& e)
{
    // Removes a leading "path: " prefix and then a leading "local: " prefix, each at most once.
    // For example, with path a.prj, "a.prj: bad data" becomes "bad data".
    std::string reason = e.what();
    for (const std::string& name : {path, local})
        if (!name.empty() && reason.compare(0, name.size() + 2, name + ": ") == 0)
            reason.erase(0, name.size() + 2);
    // The message is the resource text heading, then the path and the reason on separate lines.
    return ResText(20181) + ":\n" + path + "\n" + reason;
}

}  // namespace

// The project is reset before reading and again on every failure, so a failed read leaves no
// partial content. LocalPath's result is used when it is not empty, and the given path otherwise.
void ReadProjectFile(const std::string& path, CRAProject& project)
{
    project.Reset();
    const std::string local = LocalPath(path);
    try {
        ArchiveReader ar(local.empty() ? path : local);
        ReadProject(project, ar, path);
    } catch (const FileException&) {
        project.Reset();
        throw;
    } catch (const ArchiveException& e) {
        project.Reset();
        throw ArchiveException(e.cause(), ReadFailure(path, local, e));
    } catch (const UserException& e) {
        project.Reset();
        throw UserException(ReadFailure(path, local, e));
    } catch (const InvalidArgumentException& e) {
        project.Reset();
        throw InvalidArgumentException(ReadFailure(path, local, e));
    } catch (...) {
        project.Reset();
        throw;
    }
}

// Maps a kind tag to an environment file extension, and any tag not listed gets .pprj.
std::string EnvironmentFileExtension(const std::string& kindTag)
{
    if (kindTag == "KVR")
        return ".kvrppj";
    if (kindTag == "WEAVERX")
        return ".wvppj";
    if (kindTag == "MXDsk")
        return ".mxdppj";
    return ".pprj";
}

std::string EnvironmentFilePath(const std::string& envFolder, const std::string& envName, const std::string& kindTag)
{
    return JoinStoredPath(envFolder, envName + EnvironmentFileExtension(kindTag));
}

EnvLoadResult ReadEnvironmentArchive(ArchiveReader& ar, const std::string& envFolder, CRAProject& reportProject)
{
    EnvLoadResult result;
    // Each failure resets the report project, so no partly read environment remains. It returns
    // the code along with a message of the resource heading, the archive's file name and the
    // reason.
    auto fail = [&](EnvLoadCode code, const std::string& why) {
        reportProject.Reset();
        result.code = code;
        result.message = ResText(29002) + ":\n" + ar.FileName() + "\n" + why;
        return result;
    };
    // The environment is inserted before reading, so the reader fills an object the project
    // already owns.
    CRATestEnv* env = reportProject.InsertTestEnvFront(std::make_unique<CRATestEnv>());
    try {
        int32_t stamp = ar.ReadInt32();
        // A stamp below the base means the file is not an environment file.
        if (stamp < kEnvironmentStampBase)
            return fail(EnvLoadCode::kReadFailed, "not an environment file (stamp " + std::to_string(stamp) + ")");
        ReadContext ctx{ar, stamp - kEnvironmentStampBase, reportProject};
        if (ctx.version > CRAProject::kNewestVersion)
            RefuseNewerVersion(ctx, "environment file", ctx.version, CRAProject::kNewestVersion);
        std::string whyNot;
        switch (TestEnvReader(ctx, *env).ReadEnvironmentFile(envFolder, whyNot)) {
        case EnvFileStatus::kComplete: break;
        case EnvFileStatus::kNoProfile: return fail(EnvLoadCode::kNoProfile, whyNot);
        case EnvFileStatus::kFailed: return fail(EnvLoadCode::kReadFailed, whyNot);
        }
    } catch (const std::exception& e) {
        return fail(EnvLoadCode::kReadFailed, e.what());
    }
    // Even a complete read can leave no profile, and that is reported as kNoProfile.
    CRAProfile* profile = env->FirstProfile();
    if (profile == nullptr)
        return fail(EnvLoadCode::kNoProfile, "the test environment has no profile");
    // Only a fully read environment that has a profile gets its test point table, and the result
    // is returned as default-constructed.
    profile->BuildTestPointTable();
    return result;
}

// The report project is prepared from the start-up project before the file is opened. The path is
// built from the folder, the name and the start-up project's kind tag.
EnvLoadResult LoadReportProject(const CRAProject& startup, const std::string& envFolder, const std::string& envName,
                                CRAProject& reportProject)
{
    const std::string path = EnvironmentFilePath(envFolder, envName, startup.KindTag());
    reportProject.PrepareCopyFrom(startup);
    try {
        std::string local = LocalPath(path);
        ArchiveReader ar(local.empty() ? path : local);
        return ReadEnvironmentArchive(ar, envFolder, reportProject);
    } catch (const std::exception& e) {
        reportProject.Reset();
        return {EnvLoadCode::kReadFailed, ResText(29002) + ":\n" + path + "\n" + e.what()};
    }
}

}  // namespace lumo
