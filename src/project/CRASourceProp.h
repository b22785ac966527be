#pragma once
// A source file of a test environment: its paths, its key, the recorded size
// and time of the file, its encodings and the functions defined in it.

#include "project/CEncoding.h"
#include "project/CRAFuncList.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

class CRAAutoInsertSettings;
class CRASourcefileSettings;

class CRASourceProp : public CRAFuncList {
public:
    CRASourceProp();
    ~CRASourceProp() override;

    SourceKey Key() const { return m_key; }
    void SetKey(SourceKey key) { m_key = key; }

    // The source path as stored (relative to the source root, or absolute).
    const std::string& StoredPath() const { return m_storedPath; }
    // The stored path made absolute against the source root.
    const std::string& RecordedPath() const { return m_recordedPath; }
    // The file whose text is shown: the source itself (project file) or the
    // environment's copy of it (environment file).
    const std::string& SourceTextPath() const { return m_sourceTextPath; }
    const std::string& DisplayPath() const { return m_displayPath; }
    const std::string& StoredSecondPath() const { return m_storedSecondPath; }
    const std::string& SecondFilePath() const { return m_secondFilePath; }

    int64_t FileSize() const { return m_fileSize; }
    int64_t FileTime() const { return m_fileTime; }
    bool HasSecondFile() const { return m_secondFilePresent != 0; }
    int64_t SecondFileTime() const { return m_secondFileTime; }
    int64_t SourceTime() const { return m_sourceTime; }

    const CEncoding& DetectedEncoding() const { return m_detected; }
    const CEncoding& FixedEncoding() const { return m_fixed; }
    bool InProfile() const { return m_inProfileWord != 0; }
    bool InKeySet() const { return m_keySetWord != 0; }
    // One entry per conditional directive line: true when the code after it is inactive.
    const std::vector<bool>& InactiveDirectives() const { return m_inactiveDirectives; }
    // A table found out of step with the text is dropped for the rest of the session.
    void ClearInactiveDirectives() { m_inactiveDirectives.clear(); }
    int32_t SourceWord() const { return m_sourceWord; }
    // Set when the environment file's form was read (the text is the environment's copy).
    bool IsLoaded() const { return m_loaded; }

    CRAAutoInsertSettings* AutoInsertSettings() const { return m_autoInsert.get(); }
    CRASourcefileSettings* SourcefileSettings() const { return m_sourcefileSettings.get(); }

    // Both check-state derivation and tree views treat a source like a module.
    void UpdateCheckState() override;

    // Fields the record readers fill.
    struct Stored {
        std::array<std::string, 4> texts;       // two from 101, two from 124
        int32_t firstFixedWord = 0;
        int32_t secondFixedWord = 0;
        std::array<int32_t, 4> sourceWords{};  // two pairs, from 174
    };
    Stored& StoredFields() { return m_stored; }
    const Stored& StoredFields() const { return m_stored; }

private:
    friend class SourceRecordReader;

    SourceKey m_key;
    std::string m_storedPath;
    std::string m_recordedPath;
    std::string m_sourceTextPath;
    std::string m_displayPath;
    std::string m_storedSecondPath;
    std::string m_secondFilePath;
    int64_t m_fileSize = 0;
    int64_t m_fileTime = 0;
    int32_t m_secondFilePresent = 0;
    int64_t m_secondFileTime = 0;
    int64_t m_sourceTime = 0;
    CEncoding m_detected;
    CEncoding m_fixed;
    int32_t m_inProfileWord = 0;
    int32_t m_keySetWord = 0;
    std::vector<bool> m_inactiveDirectives;
    int32_t m_sourceWord = 1;
    bool m_loaded = false;
    Stored m_stored;
    std::unique_ptr<CRAAutoInsertSettings> m_autoInsert;
    std::unique_ptr<CRASourcefileSettings> m_sourcefileSettings;
};

}  // namespace lumo
