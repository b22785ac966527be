/*
 * Reads a source record from the project file or from an environment file into a CRASourceProp;
 * records carry no tags, so each field is gated by the file version. Both forms share the private
 * helpers for the check state, encoding words, settings records and encoding records, called in
 * the order the file holds them. The project form also reads the function list and links each
 * function back to its source. CheckFiles later compares the recorded size and time with the files
 * on disk and puts the source on the project's lists.
 */
#include "project/SourceRecordReader.h"

#include "platform/ArchiveReader.h"
#include "platform/HostPath.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ModuleRecordReader.h"
#include "project/ProjectPaths.h"
#include "project/records/CRAAutoInsertSettings.h"
#include "project/records/CRASourcefileSettings.h"

#include <sys/stat.h>

namespace lumo {

namespace {

constexpr size_t kMaxTextUnits = 2048;

struct FileFacts {
    bool exists = false;
    int64_t size = 0;
    int64_t time = 0;
};

// Only regular files count; a folder or an unmapped path gives exists false with size and time 0.
FileFacts StatStoredPath(const std::string& stored)
{
    FileFacts facts;
    std::string local = LocalPath(stored);
    struct stat st;
    if (!local.empty() && ::stat(local.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        facts.exists = true;
        facts.size = st.st_size;
        facts.time = st.st_mtime;
    }
    return facts;
}

// The path relative to the root when it lies below it, else unchanged.
std::string RelativeTo(const std::string& path, const std::string& root)
{
    // The root must be followed by a separator and at least one more character: root "C:\proj"
    // turns "c:\PROJ\src\a.c" into "src\a.c" but leaves "C:\project\a.c" unchanged.
    if (root.empty() || path.size() <= root.size() + 1)
        return path;
    std::string head = path.substr(0, root.size());
    char separator = path[root.size()];
    if (SamePathIgnoringCase(head, root) && (separator == '\\' || separator == '/'))
        return path.substr(root.size() + 1);
    return path;
}

int64_t ReadFileSize(ArchiveReader& ar)
{
    // Low word first: low 0x10 and high 0x1 give 0x100000010.
    uint64_t low = ar.ReadUInt32();
    uint64_t high = ar.ReadUInt32();
    return static_cast<int64_t>(low | (high << 32));
}

}  // namespace

void SourceRecordReader::ReadCheckState(CRASourceProp& source, int boolBefore)
{
    if (m_ctx.version < boolBefore)
        source.StoreCheckState(m_ctx.ar.ReadBool() ? CheckState::On : CheckState::Off);
    else
        source.StoreCheckState(static_cast<CheckState>(m_ctx.ar.ReadInt32()));
}

void SourceRecordReader::ReadProjectForm(CRASourceProp& source, CRATestEnv& env)
{
    ArchiveReader& ar = m_ctx.ar;
    const int v = m_ctx.version;
    const std::string root = m_ctx.project.SourceRoot();
    // From 107 the relative path is stored and the absolute one derived from the source root;
    // earlier files stored the absolute path, so the relative one is derived and size and time
    // come from the disk, keeping their old values when the file is absent.
    if (v >= 107) {
        source.m_storedPath = ar.ReadString();
        source.m_displayPath = ar.ReadString(kMaxTextUnits);
        source.m_storedSecondPath = ar.ReadString();
        source.m_key = SourceKey(ar.ReadUInt32());
        source.m_recordedPath = MakeAbsolutePath(source.m_storedPath, root);
        source.m_secondFilePath = MakeAbsolutePath(source.m_storedSecondPath, root);
    } else {
        source.m_recordedPath = ar.ReadString();
        source.m_displayPath = ar.ReadString(kMaxTextUnits);
        source.m_secondFilePath = ar.ReadString();
        source.m_key = SourceKey(ar.ReadUInt32());
        source.m_storedPath = RelativeTo(source.m_recordedPath, root);
        source.m_storedSecondPath = RelativeTo(source.m_secondFilePath, root);
        FileFacts facts = StatStoredPath(source.m_recordedPath);
        if (facts.exists) {
            source.m_fileSize = facts.size;
            source.m_fileTime = facts.time;
        }
    }
    // The project form reads the source text at its recorded location.
    source.m_sourceTextPath = source.m_recordedPath;
    // Before 111 the check state is a bool; from 111 an int32 that can also be Mixed.
    ReadCheckState(source, 111);
    if (v >= 101) {
        source.m_stored.texts[0] = ar.ReadString();
        source.m_stored.texts[1] = ar.ReadString();
    }
    if (v >= 124) {
        source.m_stored.texts[2] = ar.ReadString();
        source.m_stored.texts[3] = ar.ReadString();
    }
    if (v >= 107) {
        source.m_fileSize = ReadFileSize(ar);
        source.m_fileTime = ar.ReadTime();
    }
    if (v >= 109) {
        // The second file's time is present only when this flag is nonzero.
        source.m_secondFilePresent = ar.ReadInt32();
        if (source.m_secondFilePresent != 0)
            source.m_secondFileTime = ar.ReadTime();
    }
    // The function list sits in the middle of the record, so it must be read here, before the
    // encoding words.
    ReadFunctionList(m_ctx, source, env);
    ReadEncodingWords(source);
    if (v >= 153)
        source.m_inProfileWord = ar.ReadInt32();
    if (v >= 157)
        source.m_keySetWord = ar.ReadInt32();
    if (v >= 169)
        source.m_sourceTime = ar.ReadTime();
    if (v >= 174)
        ReadSettingsRecords(source);
    if (v >= 175)
        source.m_inactiveDirectives = ar.ReadBoolArray();
    // Files before 177 do not store this word; 1 stands for it.
    source.m_sourceWord = v >= 177 ? ar.ReadInt32() : 1;
    ReadEncodingRecords(source);
    // Done after the whole record so every function points at the finished source; null entries
    // are skipped.
    for (CRAFuncProp* function : source.Functions())
        if (function != nullptr)
            function->SetSource(&source);
}

void SourceRecordReader::ReadEnvironmentForm(CRASourceProp& source, const std::string& envFolder)
{
    ArchiveReader& ar = m_ctx.ar;
    const int v = m_ctx.version;
    source.m_storedPath = ar.ReadString();
    source.m_recordedPath = MakeAbsolutePath(source.m_storedPath, m_ctx.project.SourceRoot());
    source.m_displayPath = ar.ReadString(kMaxTextUnits);
    source.m_storedSecondPath = ar.ReadString();
    // Unlike the project form, the second path stays as stored and is not resolved against the
    // root.
    source.m_secondFilePath = source.m_storedSecondPath;
    source.m_key = SourceKey(ar.ReadUInt32());
    ReadCheckState(source, 111);
    // The environment form reads these fields without version gates.
    source.m_stored.texts[0] = ar.ReadString();
    source.m_stored.texts[1] = ar.ReadString();
    source.m_fileSize = ReadFileSize(ar);
    source.m_fileTime = ar.ReadTime();
    ReadEncodingWords(source);
    if (v >= 153)
        source.m_inProfileWord = ar.ReadInt32();
    if (v >= 157)
        source.m_keySetWord = ar.ReadInt32();
    if (v >= 174)
        ReadSettingsRecords(source);
    if (v >= 178) {
        source.m_inactiveDirectives = ar.ReadBoolArray();
        source.m_sourceWord = ar.ReadInt32();
    } else {
        source.m_sourceWord = 1;
    }
    ReadEncodingRecords(source);
    if (v >= 199)
        source.m_sourceTime = ar.ReadTime();
    // The text path points at the environment's copy, so CheckFiles checks the copy rather than
    // the original.
    source.m_sourceTextPath = EnvironmentSourceCopyPath(envFolder, source.m_storedPath);
    source.m_loaded = true;
}

// Before 190 the codes stand with their fixed words: a fixed code goes to the
// fixed encoding, else to the detected one.
void SourceRecordReader::ReadEncodingWords(CRASourceProp& source)
{
    ArchiveReader& ar = m_ctx.ar;
    const int v = m_ctx.version;
    int32_t firstCode = 0;
    int32_t secondCode = 0;
    // From 149 to 189 each code is followed by a word that is read and dropped; from 190 only the
    // fixed words stay here and the codes come as CEncoding records.
    if (v >= 149) {
        if (v < 190) {
            firstCode = ar.ReadInt32();
            ar.ReadInt32();
            secondCode = ar.ReadInt32();
            ar.ReadInt32();
        }
        source.m_stored.firstFixedWord = ar.ReadInt32();
    }
    if (v >= 150)
        source.m_stored.secondFixedWord = ar.ReadInt32();
    // Both encodings are reset, then each code goes to one of them: with firstFixedWord nonzero
    // and secondFixedWord 0, m_fixed.first gets firstCode and m_detected.second gets secondCode.
    if (v < 190) {
        source.m_detected = CEncoding{};
        source.m_fixed = CEncoding{};
        (source.m_stored.firstFixedWord != 0 ? source.m_fixed : source.m_detected).first = firstCode;
        (source.m_stored.secondFixedWord != 0 ? source.m_fixed : source.m_detected).second = secondCode;
    }
}

void SourceRecordReader::ReadSettingsRecords(CRASourceProp& source)
{
    ArchiveReader& ar = m_ctx.ar;
    // The order is fixed: auto-insert settings, source-file settings, then one int32 for each
    // element of sourceWords.
    source.m_autoInsert->Read(ar, m_ctx.version);
    source.m_sourcefileSettings->Read(ar, m_ctx.version);
    for (int32_t& word : source.m_stored.sourceWords)
        word = ar.ReadInt32();
}

void SourceRecordReader::ReadEncodingRecords(CRASourceProp& source)
{
    // 190 added the detected encoding record and 191 the fixed one.
    if (m_ctx.version >= 190)
        source.m_detected.Read(m_ctx.ar);
    if (m_ctx.version >= 191)
        source.m_fixed.Read(m_ctx.ar);
}

void SourceRecordReader::CheckFiles(CRASourceProp& source, CRAProject& project)
{
    FileFacts text = StatStoredPath(source.SourceTextPath());
    // A source is either missing or changed, never both, but it can also be on the changed second
    // files list.
    if (!text.exists)
        project.MissingSources().push_back(&source);
    else if (text.size != source.FileSize() || text.time != source.FileTime())
        project.ChangedSources().push_back(&source);
    if (source.HasSecondFile()) {
        FileFacts second = StatStoredPath(source.SecondFilePath());
        // The second file is compared by time only; a missing second file counts as changed.
        if (!second.exists || second.time != source.SecondFileTime())
            project.ChangedSecondFiles().push_back(&source);
    }
}

}  // namespace lumo
