/*
 * Loads numbered user texts from a tab-separated file and serves them by id. The process's texts
 * load once, from MXLUMO_RESOURCES or from the file beside the executable. ScopedResourceTexts
 * installs other texts for its lifetime and restores the previous ones; Current, ResText and
 * ResFormat read whichever texts are installed.
 */
#include "platform/ResourceTexts.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace lumo {
namespace {

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is kept as it is, and an unknown escape keeps both
        // characters, so "\q" stays "\q".
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        switch (next) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += next; break;
        }
    }
    return out;
}

// The texts of the innermost ScopedResourceTexts; none: the process's own.
std::atomic<const ResourceTexts*> g_scopedTexts{nullptr};

const ResourceTexts& ProcessTexts()
{
    static const ResourceTexts texts = [] {
        ResourceTexts loaded;
        const char* overridePath = std::getenv("MXLUMO_RESOURCES");
        loaded.Load(overridePath ? overridePath : ExecutableFolder() + ResourceTexts::kFileName);
        return loaded;
    }();
    return texts;
}

}  // namespace

bool ResourceTexts::Load(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return false;
    // Cleared only after the file opened, so a failed Load keeps the earlier texts.
    m_texts.clear();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        char* end = nullptr;
        long id = std::strtol(line.c_str(), &end, 10);
        // The id must fill everything before the tab: "12x\tA" is skipped, while "12\tA" stores A
        // under 12.
        if (end != line.c_str() + tab)
            continue;
        m_texts[static_cast<int>(id)] = Unescape(line.substr(tab + 1));
    }
    m_loaded = true;
    return true;
}

std::string ResourceTexts::Text(int id) const
{
    auto it = m_texts.find(id);
    if (it != m_texts.end())
        return it->second;
    // A missing id yields a placeholder naming it rather than empty text.
    return "Resource text " + std::to_string(id);
}

std::string ResourceTexts::Format(int id, std::initializer_list<FormatArg> args) const
{
    return FormatText(Text(id), args);
}

std::string ExecutableFolder()
{
    char buffer[4096];
    // readlink adds no terminator; the returned length builds the string.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return "./";
    std::string path(buffer, static_cast<size_t>(length));
    // Keeps the trailing slash so that a file name can be appended directly.
    return path.substr(0, path.rfind('/') + 1);
}

const ResourceTexts& ResourceTexts::Current()
{
    const ResourceTexts* scoped = g_scopedTexts.load(std::memory_order_acquire);
    return scoped ? *scoped : ProcessTexts();
}

bool ResourceTexts::LoadBesideExecutable()
{
    return Current().IsLoaded();
}

// Scopes nest: each one remembers the texts it replaced and restores them, which holds when scopes
// end in reverse order.
ScopedResourceTexts::ScopedResourceTexts(const ResourceTexts& texts)
    : m_previous(g_scopedTexts.exchange(&texts, std::memory_order_acq_rel))
{
}

ScopedResourceTexts::~ScopedResourceTexts()
{
    g_scopedTexts.store(m_previous, std::memory_order_release);
}

std::string ResText(int id)
{
    return ResourceTexts::Current().Text(id);
}

std::string ResFormat(int id, std::initializer_list<FormatArg> args)
{
    return ResourceTexts::Current().Format(id, args);
}

}  // namespace lumo
