#pragma once
// The colour scheme of the source views: a scheme mode, the colour settings it
// points to, and the run state of one colouring pass. The application has one
// scheme, shared by every source view; the environment settings own the
// colour settings and keep the scheme pointing at them.

#include "source/SyntaxColorSettings.h"

#include <cstdint>

namespace lumo {
class ArchiveReader;
class ArchiveWriter;

class CSyntaxEdit {
public:
    static constexpr int32_t kRecordVersion = 102;
    // The record carries the step mark 2 colour from this version on.
    static constexpr int32_t kStepMark2Version = 102;
    static constexpr int32_t kDefaultMode = 1;

    explicit CSyntaxEdit(SyntaxColorSettings& settings) : m_settings(&settings) {}

    int32_t Mode() const { return m_mode; }
    void SetMode(int32_t mode) { m_mode = mode; }
    const SyntaxColorSettings& Settings() const { return *m_settings; }
    SyntaxColorSettings& Settings() { return *m_settings; }
    void SetSettings(SyntaxColorSettings& settings) { m_settings = &settings; }

    // Modes 1 and 2 have fixed colours; mode 3 knows only the background, the
    // line numbers and the text; every other mode uses the settings' colours.
    ColorRef ColorOf(int type) const;
    ColorRef ColorOf(ColorType type) const { return ColorOf(static_cast<int>(type)); }

    // The record inside the host's settings file. Reading also builds the
    // keyword lists of the user keyword sets. The unchecked-step and
    // inactive-code colours are not stored and keep their values.
    void Read(ArchiveReader& ar);
    void Write(ArchiveWriter& ar) const;

    // Run state of a colouring pass.
    struct RunState {
        bool pendingReset = false;      // next plain character needs a switch back to colour 1
        bool hasSubstringSets = false;  // a set with keywords matches inside words
        bool hasWholeWordSets = false;  // a set with keywords matches whole words
        int currentColor = static_cast<int>(ColorType::PlainText);
    };
    // Clears the run state and finds which kinds of keyword sets are present
    // (a set counts when its keyword text is not empty).
    void ResetRunState();
    RunState& Run() { return m_run; }
    const RunState& Run() const { return m_run; }

private:
    int32_t m_mode = kDefaultMode;
    SyntaxColorSettings* m_settings;
    RunState m_run;
};

}  // namespace lumo
