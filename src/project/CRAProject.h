#pragma once
// The project: its settings, the list of test environments on disk and the
// test environments read from the project file (the start-up project) or
// from one environment file (a report's own copy).

#include "project/CRAEventDefine.h"
#include "project/CRAObject.h"
#include "project/CRAProfileMgr.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

class CAnalogConfigData;
class CRANetSettings;
class CRAProfile;
class CRASourceProp;
class CRASourcefileSettings;
class CRAStepSimple;
class CRATestEnv;
class CUndManager;
class CVarInputHistory;
class CWriteVarHistory;

class CRAProject : public CRAObject {
public:
    static constexpr int kNewestVersion = 229;
    static constexpr uint32_t kDefaultSourceKeyBase = 0x80000010;
    static constexpr uint32_t kDefaultSourceMask = 0x3FFF;
    static constexpr size_t kMaxTextUnits = 2048;

    CRAProject();
    ~CRAProject() override;

    // Deletes the test environments, empties every text and list and restores the defaults.
    void Reset();

    // The project answers with its first test environment.
    CRATestEnv* GetTestEnv() override { return FirstTestEnv(); }
    CRATestEnv* FirstTestEnv() const { return m_envs.empty() ? nullptr : m_envs.front().get(); }
    const std::vector<std::unique_ptr<CRATestEnv>>& TestEnvs() const { return m_envs; }
    // New environments go to the front of the list.
    CRATestEnv* InsertTestEnvFront(std::unique_ptr<CRATestEnv> env);
    CRAProfile* FirstProfile() const;

    // Lookups of what test report records carry.
    SourceKey ComposeSourceKey(SourceNumber number) const;
    SourceNumber SourceNumberOf(SourceKey key) const;
    CRASourceProp* FindSource(SourceNumber number) const;
    CRAStepSimple* FindStep(SourceNumber number, StepNumber step) const;

    // Source keys.
    uint32_t SourceKeyBase() const { return m_sourceKeyBase; }
    void SetSourceKeyBase(uint32_t base) { m_sourceKeyBase = base; }
    uint32_t SourceMask() const { return m_sourceMask; }
    void SetSourceMask(uint32_t mask);
    // Codes 0, 1, 2, 4: 0x3FFF0; 3: 0x1FFF0; others 0.
    void SetSourceMaskFromLayoutCode(int32_t code);

    // Kind tag: 8 characters, "MX70" by default.
    std::string KindTag() const;
    void SetKindTag(const std::string& tag);
    int32_t KindTagWord() const { return m_kindTagWord; }

    int32_t FileVersion() const { return m_fileVersion; }
    const std::string& FilePath() const { return m_filePath; }
    // Folder of the project file (the base of relative stored paths).
    const std::string& Folder() const { return m_folder; }
    void SetFilePath(const std::string& path);
    // The folder against which source paths are made absolute.
    std::string SourceRoot() const;

    CRAProfileMgr& EnvironmentList() { return m_profileMgr; }
    const CRAProfileMgr& EnvironmentList() const { return m_profileMgr; }
    CRAEventCtrl& Events() { return m_events; }

    // Settings objects.
    CRANetSettings& NetSettings() { return *m_netSettings; }
    CVarInputHistory& VarInputHistory() { return *m_varInputHistory; }
    CAnalogConfigData& AnalogConfig() { return *m_analogConfig; }
    const CAnalogConfigData& AnalogConfig() const { return *m_analogConfig; }
    CRASourcefileSettings& SourcefileSettings() { return *m_sourcefileSettings; }
    CWriteVarHistory& WriteVarHistory() { return *m_writeVarHistory; }
    CUndManager& SourceAnalysisDb() { return *m_undManager; }

    // Results of the source file checks after reading.
    std::vector<CRASourceProp*>& MissingSources() { return m_missingSources; }
    std::vector<CRASourceProp*>& ChangedSources() { return m_changedSources; }
    std::vector<CRASourceProp*>& ChangedSecondFiles() { return m_changedSecondFiles; }
    const std::vector<CRASourceProp*>& MissingSources() const { return m_missingSources; }
    const std::vector<CRASourceProp*>& ChangedSources() const { return m_changedSources; }
    const std::vector<CRASourceProp*>& ChangedSecondFiles() const { return m_changedSecondFiles; }
    void ClearSourceChecks();
    // Profiles whose encoding named a code page the system does not support.
    std::vector<CRAProfile*>& UnsupportedEncodingProfiles() { return m_unsupportedEncodings; }

    // Own flag, the environment list, the first environment or a settings flag.
    bool IsAnythingModified() const;
    std::array<bool, 3>& SettingsModifiedFlags() { return m_settingsModified; }

    // Project fields the explorer keeps but does not interpret.
    struct Stored {
        std::string textA;
        std::string textB;  // the absolute source root when fourTexts[0] is empty
        std::string textC;
        std::array<std::string, 4> fourTexts;  // [0]: the relative source root
        int32_t projectWord = 0;
        std::vector<std::string> textList;
        std::string textD;
        int32_t targetKind = 0;
        std::string firstPath;
        std::string secondPath;
        std::string thirdPath;
        std::string fourthPath;
        std::vector<std::string> secondTextList;
        std::array<int32_t, 2> twoWords{};
        int32_t projectSwitch = 1;
        int32_t projectNumber = 0;
    };
    Stored& StoredFields() { return m_stored; }
    const Stored& StoredFields() const { return m_stored; }

    void SetFileVersion(int version) { m_fileVersion = version; }
    void SetKindTagWord(int32_t word) { m_kindTagWord = word; }

    // Set by a successful function analysis of the project's report.
    bool IsAnalysed() const { return m_analysed; }
    void SetAnalysed(bool analysed) { m_analysed = analysed; }
    // The hue (0..239) the next new event colour takes; each call advances
    // the counter by 65 modulo 240.
    int32_t NextEventHue()
    {
        int32_t hue = m_eventHue;
        m_eventHue = (m_eventHue + 65) % 240;
        return hue;
    }

    // A report's own copy starts from the start-up project: its settings,
    // source keys, paths and environment list, but no test environments.
    void PrepareCopyFrom(const CRAProject& startup);

private:
    std::array<char, 9> m_kindTag{};
    int32_t m_kindTagWord = 0;
    int m_fileVersion = kNewestVersion;
    std::string m_filePath;
    std::string m_folder;
    uint32_t m_sourceKeyBase = kDefaultSourceKeyBase;
    uint32_t m_sourceMask = kDefaultSourceMask;
    uint32_t m_sourceMaskComplement = ~kDefaultSourceMask;
    Stored m_stored;
    std::vector<std::unique_ptr<CRATestEnv>> m_envs;
    CRAProfileMgr m_profileMgr;
    CRAEventCtrl m_events;
    std::unique_ptr<CRANetSettings> m_netSettings;
    std::unique_ptr<CVarInputHistory> m_varInputHistory;
    std::unique_ptr<CAnalogConfigData> m_analogConfig;
    std::unique_ptr<CRASourcefileSettings> m_sourcefileSettings;
    std::unique_ptr<CWriteVarHistory> m_writeVarHistory;
    std::unique_ptr<CUndManager> m_undManager;
    std::vector<CRASourceProp*> m_missingSources;
    std::vector<CRASourceProp*> m_changedSources;
    std::vector<CRASourceProp*> m_changedSecondFiles;
    std::vector<CRAProfile*> m_unsupportedEncodings;
    std::array<bool, 3> m_settingsModified{};
    bool m_analysed = false;
    int32_t m_eventHue = 0;
};

}  // namespace lumo
