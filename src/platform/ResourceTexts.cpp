#include "platform/ResourceTexts.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace lumo {
namespace {

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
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

std::mutex g_instanceMutex;

}  // namespace

bool ResourceTexts::Load(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return false;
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
    return "Resource text " + std::to_string(id);
}

std::string ResourceTexts::Format(int id, std::initializer_list<FormatArg> args) const
{
    return FormatText(Text(id), args);
}

std::string ExecutableFolder()
{
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return "./";
    std::string path(buffer, static_cast<size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

ResourceTexts& ResourceTexts::Instance()
{
    static ResourceTexts instance;
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!instance.m_loaded) {
        const char* overridePath = std::getenv("MXLUMO_RESOURCES");
        instance.Load(overridePath ? overridePath : ExecutableFolder() + kFileName);
    }
    return instance;
}

bool ResourceTexts::LoadBesideExecutable()
{
    return Instance().IsLoaded();
}

std::string ResText(int id)
{
    return ResourceTexts::Instance().Text(id);
}

std::string ResFormat(int id, std::initializer_list<FormatArg> args)
{
    return ResourceTexts::Instance().Format(id, args);
}

}  // namespace lumo
