/*
 * Lays out the project file and the environment file through an ArchiveWriter as a fixed sequence
 * of fields, where each version threshold adds or changes a field. WriteProject writes a header,
 * stops there below version 171 and otherwise goes on with the body environments, the environment
 * list, the events and the settings records written by the shared record writers. WriteEnvironment
 * stamps 10000 plus the version and writes sources, profiles, per-source function refs, modules
 * and reports with relative paths. It then adds further records by version. Readers depend on this
 * exact order, so a new field must be inserted at the position its version dictates.
 */
#include "mxgen/ProjectFileWriter.h"

#include "mxgen/CatalogueWriter.h"
#include "mxgen/ProjectRecordWriters.h"
#include "mxgen/SettingsRecordWriters.h"
#include "platform/ArchiveWriter.h"

#include <algorithm>

namespace mxgen {

using lumo::ArchiveWriter;

namespace {

void WriteTexts(ArchiveWriter& ar, const std::vector<std::string>& texts)
{
    ar.WriteInt32(static_cast<int32_t>(texts.size()));
    for (const std::string& text : texts)
        ar.WriteString(text);
}

// All names are written first and then all folders, under a single count, so a reader pairs them
// by position.
void WriteEnvironmentList(ArchiveWriter& ar, const GenProject& p)
{
    const int v = p.version;
    ar.WriteInt32(p.currentEnvironment);
    ar.WriteString(p.defaultFolder);
    ar.WriteInt32(static_cast<int32_t>(p.environmentList.size()));
    for (const auto& entry : p.environmentList)
        ar.WriteString(entry.first);
    for (const auto& entry : p.environmentList)
        ar.WriteString(entry.second);
    if (v >= 124 && v <= 139)
        ar.WriteString(p.defaultFolder);
}

// Each event's own version decides whether its colour and option follow, while the record version
// decides the trailing display word.
void WriteEvents(ArchiveWriter& ar, const GenProject& p)
{
    ar.WriteInt32(p.eventRecordVersion);
    ar.WriteInt32(static_cast<int32_t>(p.events.size()));
    for (const GenEvent& event : p.events) {
        ar.WriteInt32(event.version);
        ar.WriteString(event.name);
        ar.WriteInt32(event.word);
        WriteTexts(ar, event.members);
        if (event.version >= 102) {
            ar.WriteUInt32(event.colour);
            ar.WriteBool(event.option);
        }
    }
    if (p.eventRecordVersion >= 102)
        ar.WriteInt32(p.eventDisplayWord);
}

}  // namespace

void WriteProject(ArchiveWriter& ar, const GenProject& p)
{
    const int v = p.version;
    ar.WriteInt32(v);
    if (v >= 180) {
        // The kind tag takes exactly 8 bytes: "MX70" is followed by four zero bytes, and a longer
        // tag is cut after its eighth character.
        char tag[8] = {};
        std::copy_n(p.kindTag.data(), std::min<size_t>(p.kindTag.size(), 8), tag);
        ar.WriteBytes(tag, sizeof tag);
        ar.WriteInt32(p.kindTagWord);
    }
    ar.WriteString(p.textA);
    ar.WriteString(p.textB);
    ar.WriteString(p.textC);
    if (v >= 124)
        for (const std::string& text : p.fourTexts)
            ar.WriteString(text);
    if (v >= 131)
        ar.WriteInt32(p.projectWord);
    WriteTexts(ar, p.textList);
    // Below 171 the file ends after the header written so far.
    if (v < 171)
        return;  // an older body follows, which readers refuse
    ar.WriteString(p.textD);
    ar.WriteInt32(p.targetKind);
    ar.WriteString(p.firstPath);
    ar.WriteString(p.secondPath);
    ar.WriteUInt32(p.sourceKeyBase);
    ar.WriteInt32(static_cast<int32_t>(p.bodyEnvironments.size()));
    for (const GenEnvironment& env : p.bodyEnvironments)
        WriteTestEnvRecord(ar, env, v);
    WriteEnvironmentList(ar, p);
    WriteEvents(ar, p);  // versions before 189 stored an older form, which readers refuse
    WriteNetSettings(ar, v);
    WriteVarInputHistory(ar, v);
    WriteAnalogConfig(ar, v);
    WriteSourcefileSettings(ar, v);
    // Only version 125 carries these seven zero words.
    if (v == 125)
        for (int i = 0; i < 7; ++i)
            ar.WriteInt32(0);
    if (v >= 128)
        ar.WriteString(p.fourthPath);
    if (v >= 132)
        WriteTexts(ar, p.secondTextList);
    if (v >= 136)
        WriteWriteVarHistory(ar, v);
    if (v >= 142) {
        ar.WriteInt32(p.twoWords[0]);
        ar.WriteInt32(p.twoWords[1]);
    }
    // The order in the file is fixed by this code, not by version number: the switch from 181
    // comes before the path from 152.
    if (v >= 181)
        ar.WriteInt32(p.projectSwitch);
    if (v >= 152)
        ar.WriteString(p.thirdPath);
    if (v >= 172)
        ar.WriteInt32(p.projectNumber);
    if (v == 186 || v == 187)
        ar.WriteInt32(p.layoutCode);
    if (v >= 192)
        WriteSourceAnalysisDb(ar, v);
}

void WriteProjectFile(const std::string& path, const GenProject& project)
{
    // Constructing the writer with a path targets that file, and Close is called once the whole
    // record has been written.
    ArchiveWriter ar(path);
    WriteProject(ar, project);
    ar.Close();
}

void WriteEnvironment(ArchiveWriter& ar, const GenEnvironment& env, int v)
{
    // The stamp keeps the version recoverable: version 229 is written as 10229.
    ar.WriteInt32(10000 + v);
    ar.WriteInt32(static_cast<int32_t>(env.sources.size()));
    for (const GenSource& source : env.sources)
        WriteSourceEnvironmentForm(ar, source, v);
    ar.WriteInt32(static_cast<int32_t>(env.profiles.size()));
    for (const GenProfile& profile : env.profiles)
        WriteProfileRecord(ar, profile, v);
    // The source count is written a second time, followed by one function-ref list per source in
    // the same order as the source records above.
    ar.WriteInt32(static_cast<int32_t>(env.sources.size()));
    for (const GenSource& source : env.sources)
        WriteFunctionRefs(ar, source.functions);
    WriteModuleRecord(ar, env.root, v);
    ar.WriteInt32(static_cast<int32_t>(env.modules.size()));
    for (const GenModule& module : env.modules)
        WriteModuleRecord(ar, module, v);
    std::vector<CatalogueEntry> entries;
    for (const GenReport& report : env.reports)
        entries.push_back({report.path, report.firstTime, report.secondTime, report.comment});
    // Reports are written with the relative paths held in GenReport, unlike the project body's
    // copy, which uses full paths.
    WriteCatalogueInlineRelative(ar, entries);
    if (v >= 135)
        WriteDynamicModules(ar, env);
    if (v >= 118)
        WriteEnvironmentFilterRecord(ar, env);
    if (v >= 120)
        WriteAnalogMonitorDataSet(ar, v);
    if (v >= 131)
        ar.WriteInt32(env.projectWord);
    if (v >= 156)
        WriteClassTable(ar, env.classes);
}

void WriteEnvironmentFile(const std::string& path, const GenEnvironment& env, int version)
{
    ArchiveWriter ar(path);
    WriteEnvironment(ar, env, version);
    ar.Close();
}

}  // namespace mxgen
