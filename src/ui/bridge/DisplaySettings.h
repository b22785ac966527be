#pragma once
// The program-wide display settings in one place: the time unit of every
// time text, and the record display setting and display options that the
// step tracers use. Whoever shows a setting listens to its signal; changing
// one is a single call, however many panes show it.
//
// The record display setting picks how the time column shows time:
// relative only (0), as date and time (1), relative with the clock time (2)
// or relative with date and time (3). Option 0 makes the step column show
// the step's text instead of its number, option 1 shows identifiers in
// hexadecimal.

#include "report/RecordText.h"
#include "report/TimeText.h"

#include <QObject>
#include <array>

namespace lumo::ui {

class DisplaySettings : public QObject {
    Q_OBJECT
public:
    static constexpr int kOptionCount = 2;
    enum RecordDisplay : int { kRelativeTime = 0, kDateTime = 1, kRelativeAndClock = 2, kRelativeAndDateTime = 3 };
    enum Option : int { kStepTextOption = 0, kHexadecimalOption = 1 };

    explicit DisplaySettings(QObject* parent = nullptr) : QObject(parent) {}

    int TimeUnit() const { return m_timeUnit; }
    void SetTimeUnit(int unit);
    int RecordDisplay() const { return m_recordDisplay; }
    void SetRecordDisplay(int value);
    int Option(int index) const { return m_options.at(size_t(index)); }
    // Ignored when the index or the value is -1.
    void SetOption(int index, int value);
    // Source views: the line-number gutter (the environment settings' choice
    // until the user switches it).
    bool SourceLineNumbers() const { return m_sourceLineNumbers; }
    void SetSourceLineNumbers(bool shown);

    // What the record lists make of these settings.
    RecordDisplayOptions RecordOptions() const;

signals:
    void timeUnitChanged(int unit);
    void recordDisplayChanged(int value);
    void optionChanged(int index, int value);
    void sourceLineNumbersChanged(bool shown);
    // Any of them changed: every list, pane and view repaints.
    void changed();

private:
    int m_timeUnit = kTimeUnitNs;
    int m_recordDisplay = 0;
    std::array<int, kOptionCount> m_options{};
    bool m_sourceLineNumbers = false;
};

}  // namespace lumo::ui
