/*
 * Builds a small project in memory and writes it to disk as a folder tree. FunctionBuilder
 * collects steps numbered from a counter owned by its SourceBuilder, so step numbers run on across
 * all functions of one source. SourceBuilder gives each source its key, and EnvBuilder gathers
 * sources, modules and reports and turns them into a GenEnvironment with a single profile.
 * ProjectBuilder::Write first writes each environment's source copies and stats the relative
 * sources, so their size and time reach the record. Only then does it build the environment, write
 * the catalogue and environment files and add the environment to the project file, which is
 * written last.
 */
#include "mxgen/ProjectBuilder.h"

#include "mxgen/CatalogueWriter.h"
#include "mxgen/ProjectFileWriter.h"
#include "platform/ArchiveWriter.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

namespace mxgen {

namespace fs = std::filesystem;

// Tags are compared exactly; any other tag, including the default "MX70", gives ".pprj".
std::string EnvironmentExtension(const std::string& kindTag)
{
    if (kindTag == "KVR")
        return ".kvrppj";
    if (kindTag == "WEAVERX")
        return ".wvppj";
    if (kindTag == "MXDsk")
        return ".mxdppj";
    return ".pprj";
}

// The step counter points at the owning SourceBuilder's field; sources are held in a deque, whose
// emplace_back leaves existing elements in place, so the pointer stays valid while new sources are
// added.
FunctionBuilder::FunctionBuilder(uint32_t key, int32_t index, std::string name, int32_t firstLine,
                                 uint16_t* nextStepNumber)
    : m_index(index), m_nextStepNumber(nextStepNumber)
{
    m_data.name = std::move(name);
    m_data.qualifiedName = m_data.name;
    m_data.key = key;
    m_data.firstLine = firstLine;
}

GenStep& FunctionBuilder::AddStep(uint16_t flagWord, int32_t lineOffset)
{
    GenStep& step = m_steps.emplace_back();
    step.flagWord = flagWord;
    // The counter belongs to the source, not the function: two functions with two steps each get
    // numbers 1, 2 and 3, 4. The uint16_t wraps after 65535.
    step.number = (*m_nextStepNumber)++;
    // Both values are the step's index within its own function: 0 for its first step, 1 for its
    // second.
    step.storedValue1 = static_cast<int32_t>(m_steps.size()) - 1;
    step.displayNumber = step.storedValue1;
    step.lineOffset = lineOffset;
    return step;
}

GenStep& FunctionBuilder::AddDecision(const GenDecision& decision, uint16_t extraFlags, int32_t lineOffset)
{
    // The caller's bits are ORed onto 0x0019, so extraFlags 0x0100 gives a flag word of 0x0119.
    GenStep& step = AddStep(static_cast<uint16_t>(0x0019 | extraFlags), lineOffset);
    step.decision = decision;
    return step;
}

GenFunction FunctionBuilder::Build() const
{
    GenFunction function = m_data;
    // Steps are copied from the deque into the record's vector in the order they were added.
    function.steps.assign(m_steps.begin(), m_steps.end());
    return function;
}

SourceBuilder::SourceBuilder(int32_t number, std::string storedPath, std::string text)
    : m_number(number), m_text(std::move(text))
{
    m_data.path = std::move(storedPath);
    m_data.displayPath = m_data.path;
    // Number 16 gives key 0x80000010, the same value as GenProject's default sourceKeyBase.
    m_data.key = 0x80000000u | static_cast<uint32_t>(number);
}

FunctionBuilder& SourceBuilder::AddFunction(const std::string& name, int32_t firstLine)
{
    int32_t index = static_cast<int32_t>(m_functions.size());
    // The function is listed in the source's refs under the same key and index that its builder
    // reports through Ref().
    m_data.functions.push_back({m_data.key, index});
    return m_functions.emplace_back(m_data.key, index, name, firstLine, &m_nextStepNumber);
}

EnvBuilder::EnvBuilder(std::string name)
{
    m_data.name = std::move(name);
    m_data.root.name = "<root>";
}

SourceBuilder& EnvBuilder::AddSource(const std::string& storedPath, const std::string& text)
{
    // The first source gets (0 + 1) << 4 = 16, the second 32, so the low four bits stay zero.
    int32_t number = static_cast<int32_t>(m_sources.size() + 1) << 4;
    return m_sources.emplace_back(number, storedPath, text);
}

GenModule& EnvBuilder::AddModule(const std::string& name)
{
    GenModule& module = m_modules.emplace_back();
    module.name = name;
    return module;
}

void EnvBuilder::AddReport(const std::string& name, int64_t firstTime, const std::string& comment, bool createFolder)
{
    m_reports.push_back({name, firstTime, comment, createFolder});
}

void EnvBuilder::SetFilters(std::vector<GenFilter> filters, int32_t current)
{
    // The filters are serialized at once, and the bytes are later copied verbatim into the
    // environment record; changing the filters afterwards needs another call.
    lumo::ArchiveWriter ar;
    WriteFilterManager(ar, filters, current);
    m_data.filterManagerRecord = ar.Bytes();
}

GenEnvironment EnvBuilder::Build() const
{
    GenEnvironment env = m_data;
    // Sources, profile functions and source numbers are rebuilt from the builders on every call,
    // so anything set directly in Data() or Profile() for these is replaced.
    env.sources.clear();
    GenProfile profile = m_profile;
    profile.functions.clear();
    profile.sourceNumbers.clear();
    for (const SourceBuilder& source : m_sources) {
        env.sources.push_back(source.Data());
        profile.sourceNumbers.push_back(source.Number());
        std::vector<GenFunction> functions;
        for (const FunctionBuilder& function : source.Functions())
            functions.push_back(function.Build());
        profile.functions.emplace_back(source.Key(), std::move(functions));
    }
    env.profiles = {profile};
    env.modules.assign(m_modules.begin(), m_modules.end());
    env.reports.clear();
    for (const Report& report : m_reports)
        env.reports.push_back({report.name, report.time, report.time, report.comment});
    return env;
}

namespace {

// Turns a stored path into a local relative path by replacing backslashes: "src\main.c" becomes
// "src/main.c".
std::string LocalOf(const std::string& stored)
{
    std::string local = stored;
    for (char& c : local)
        if (c == '\\')
            c = '/';
    return local;
}

void WriteTextFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // The stream's state after the write shows both a failed open and a failed write; either one
    // throws.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Writes the text unless the file already holds it, so that a source shared
// by several environments keeps the time stamp the first one recorded.
void WriteTextFileIfChanged(const fs::path& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (held == text)
            return;
    }
    WriteTextFile(path, text);
}

// The environment's copy of a source: "src\abs" keeps a path with a drive
// (without its colon), "src\rel" a relative one.
fs::path CopyPath(const fs::path& envFolder, const std::string& stored)
{
    // A drive path loses only its first colon: "C:\work\a.c" becomes envFolder/src/abs/C/work/a.c,
    // and "lib\x.c" becomes envFolder/src/rel/lib/x.c.
    size_t colon = stored.find(':');
    if (colon == std::string::npos)
        return envFolder / "src" / "rel" / LocalOf(stored);
    return envFolder / "src" / "abs" / LocalOf(stored.substr(0, colon) + stored.substr(colon + 1));
}

}  // namespace

ProjectBuilder::ProjectBuilder(int version)
{
    m_project.version = version;
}

EnvBuilder& ProjectBuilder::AddEnvironment(const std::string& name)
{
    return m_envs.emplace_back(name);
}

ProjectBuilder::Output ProjectBuilder::Write(const std::string& folder, const std::string& fileName)
{
    const int v = m_project.version;
    // The root is made absolute, so environment folders before version 197, catalogue paths and
    // the returned paths are all absolute.
    fs::path root = fs::absolute(folder);
    fs::create_directories(root);
    Output output;
    output.projectFile = (root / fileName).string();
    GenProject project = m_project;
    project.bodyEnvironments.clear();
    project.environmentList.clear();
    for (EnvBuilder& builder : m_envs) {
        fs::path envFolder = root / builder.Name();
        fs::create_directories(envFolder / "src" / "rel");
        fs::create_directories(envFolder / "src" / "abs");
        // Sources are written before builder.Build() because the stat below updates Data(), and
        // Build copies that data.
        for (SourceBuilder& source : builder.m_sources) {
            const std::string& stored = source.Data().path;
            WriteTextFile(CopyPath(envFolder, stored), source.Text());
            if (stored.find(':') == std::string::npos) {
                // A relative source is also written below the project root, for example
                // root/src/main.c; its size and modification time come from that file. If stat
                // fails, the earlier values (0 by default) remain.
                fs::path original = root / LocalOf(stored);
                WriteTextFileIfChanged(original, source.Text());
                struct stat st;
                if (::stat(original.c_str(), &st) == 0) {
                    source.Data().fileSize = st.st_size;
                    source.Data().fileTime = st.st_mtime;
                }
            }
        }
        GenEnvironment env = builder.Build();
        // From version 197 the environment list stores the folder as the bare environment name;
        // earlier versions store the absolute path.
        env.folder = v >= 197 ? builder.Name() : envFolder.string();
        std::vector<CatalogueEntry> catalogue;
        for (const EnvBuilder::Report& report : builder.m_reports) {
            fs::path reportFolder = envFolder / report.name;
            if (report.create)
                fs::create_directories(reportFolder);
            // The catalogue names each report folder by absolute path, with the same time as both
            // its first and second time.
            catalogue.push_back({reportFolder.string(), report.time, report.time, report.comment});
        }
        WriteCatalogueFile((envFolder / (builder.Name() + ".ddt")).string(), catalogue);
        std::string envFile = (envFolder / (builder.Name() + EnvironmentExtension(project.kindTag))).string();
        WriteEnvironmentFile(envFile, env, v);
        if (m_inBody) {
            // The project file's own copy names its reports by full path.
            GenEnvironment body = env;
            // body.reports and catalogue are both built from m_reports in the same order, so index
            // i refers to the same report in each.
            for (size_t i = 0; i < body.reports.size(); ++i)
                body.reports[i].path = catalogue[i].path;
            project.bodyEnvironments.push_back(std::move(body));
        }
        // Every environment is listed here, whether or not its body was added above.
        project.environmentList.emplace_back(builder.Name(), env.folder);
        output.environmentFolders.push_back(envFolder.string());
        output.environmentFiles.push_back(envFile);
    }
    WriteProjectFile(output.projectFile, project);
    return output;
}

}  // namespace mxgen
