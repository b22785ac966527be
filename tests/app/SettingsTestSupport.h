#pragma once
// Points the per-user settings folder at a fresh temporary folder for the
// life of the object, so no test reads or writes a real user's settings.

#include "support/TempDir.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace lumo::test {

class ScopedSettingsRoot {
public:
    ScopedSettingsRoot()
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_old = old;
        ::setenv("XDG_CONFIG_HOME", m_dir.Path().c_str(), 1);
    }
    ~ScopedSettingsRoot()
    {
        if (m_old)
            ::setenv("XDG_CONFIG_HOME", m_old->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    ScopedSettingsRoot(const ScopedSettingsRoot&) = delete;
    ScopedSettingsRoot& operator=(const ScopedSettingsRoot&) = delete;

    // root + "/plkc" + folder ("MX-Lumo", "MX70EV", ...), which may not exist yet.
    std::string Folder(const std::string& folder) const { return m_dir.Path() + "/plkc/" + folder; }
    std::string File(const std::string& folder, const std::string& name) const
    {
        return Folder(folder) + "/" + name;
    }

private:
    TempDir m_dir;
    std::optional<std::string> m_old;
};

}  // namespace lumo::test
