/*
 * Reads and writes the significance settings as a JSON object. A missing, oversized or unparsable
 * file yields read false with default settings. Each value that is present falls back to its
 * default on its own. Writing builds the object in a fixed key order and passes the text to
 * ReplaceFile, turning a PlatformException into false.
 */
#include "compare/SignificanceSettingsFile.h"

#include "platform/Exceptions.h"
#include "platform/FileIo.h"
#include "platform/SettingsFolder.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lumo {
namespace {

// The version is written to every file, but reading does not look at it.
constexpr int kFileVersion = 1;
// A settings file is a few dozen bytes; anything far larger is not ours.
constexpr std::uintmax_t kMaximumFileBytes = 64 * 1024;

// The number under the name when it is one and passes the check.
double NumberOr(const nlohmann::json& object, const char* name, double fallback, bool (*valid)(double))
{
    const auto found = object.find(name);
    // A value stored as a string, such as "0.05", counts as missing.
    if (found == object.end() || !found->is_number())
        return fallback;
    const double value = found->get<double>();
    return valid(value) ? value : fallback;
}

}  // namespace

SignificanceSettingsRead ReadSignificanceSettingsFile(const std::string& path)
{
    SignificanceSettingsRead result;
    result.path = path;
    std::error_code error;
    // On error, file_size returns the largest uintmax_t, so a size that cannot be read also fails
    // the check.
    if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > kMaximumFileBytes)
        return result;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a parse error gives a discarded value instead of throwing.
    const nlohmann::json object = nlohmann::json::parse(text.str(), nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return result;
    // read is set even when both values then fall back to their defaults.
    result.read = true;
    result.settings.level = NumberOr(object, "level", SignificanceSettings::kDefaultLevel,
                                     SignificanceSettings::ValidLevel);
    result.settings.minimumEffect = NumberOr(object, "minimumEffect", SignificanceSettings::kDefaultMinimumEffect,
                                             SignificanceSettings::ValidMinimumEffect);
    return result;
}

SignificanceSettingsRead ReadSignificanceSettings()
{
    return ReadSignificanceSettingsFile(SettingsFilePath(kSignificanceSettingsFile));
}

bool WriteSignificanceSettingsFile(const std::string& path, const SignificanceSettings& settings)
{
    const nlohmann::ordered_json object = {
        {"version", kFileVersion}, {"level", settings.level}, {"minimumEffect", settings.minimumEffect}};
    const std::string text = object.dump(2) + "\n";
    try {
        ReplaceFile(path, text.data(), text.size());
        return true;
    } catch (const PlatformException&) {
        return false;
    }
}

bool WriteSignificanceSettings(const SignificanceSettings& settings)
{
    std::optional<std::string> path = SettingsPath(kSignificanceSettingsFile);
    // When no path is given, nothing is written and the result is false.
    return path && WriteSignificanceSettingsFile(*path, settings);
}

}  // namespace lumo
