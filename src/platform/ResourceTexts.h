#pragma once
// The user-visible texts, asked for by number. They live in
// "MX-LumoRes.strings" beside the executables: UTF-8, one "NUMBER<TAB>text"
// per line, with \n, \t and \\ escapes; lines starting with '#' are comments.

#include "platform/TextFormat.h"

#include <map>
#include <string>

namespace lumo {

class ResourceTexts {
public:
    static constexpr const char* kFileName = "MX-LumoRes.strings";

    // Reads a strings file; false when it cannot be opened.
    bool Load(const std::string& path);
    bool IsLoaded() const { return m_loaded; }
    bool Has(int id) const { return m_texts.count(id) != 0; }
    // The text of the number; "Resource text N" when the file has none.
    std::string Text(int id) const;
    std::string Format(int id, std::initializer_list<FormatArg> args) const;

    // The texts in force: those of the innermost ScopedResourceTexts, else the
    // process's own, read once from beside the executable (or from the file
    // MXLUMO_RESOURCES names) on first use.
    static const ResourceTexts& Current();
    // Whether the texts in force were read; false when the file is missing
    // ("DLL load error").
    static bool LoadBesideExecutable();

private:
    std::map<int, std::string> m_texts;
    bool m_loaded = false;
};

// Puts other texts in force while it lives (a test's own texts), then those
// that were in force before; the texts must outlive it.
class ScopedResourceTexts {
public:
    explicit ScopedResourceTexts(const ResourceTexts& texts);
    ~ScopedResourceTexts();
    ScopedResourceTexts(const ScopedResourceTexts&) = delete;
    ScopedResourceTexts& operator=(const ScopedResourceTexts&) = delete;

private:
    const ResourceTexts* m_previous;
};

// Shorthands for ResourceTexts::Current().
std::string ResText(int id);
std::string ResFormat(int id, std::initializer_list<FormatArg> args);

// The folder of the running executable, with a trailing '/'.
std::string ExecutableFolder();

}  // namespace lumo
