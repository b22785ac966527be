#pragma once
// The program-wide display settings in one place: the time unit of every
// time text, and the record display setting and display options that the
// step tracers use. Whoever shows a setting listens to its signal; changing
// one is a single call, however many panes show it.

#include "report/TimeText.h"

#include <QObject>
#include <array>

namespace lumo::ui {

class DisplaySettings : public QObject {
    Q_OBJECT
public:
    static constexpr int kOptionCount = 2;

    explicit DisplaySettings(QObject* parent = nullptr) : QObject(parent) {}

    int TimeUnit() const { return m_timeUnit; }
    void SetTimeUnit(int unit);
    int RecordDisplay() const { return m_recordDisplay; }
    void SetRecordDisplay(int value);
    int Option(int index) const { return m_options.at(size_t(index)); }
    // Ignored when the index or the value is -1.
    void SetOption(int index, int value);

signals:
    void timeUnitChanged(int unit);
    void recordDisplayChanged(int value);
    void optionChanged(int index, int value);

private:
    int m_timeUnit = kTimeUnitNs;
    int m_recordDisplay = 0;
    std::array<int, kOptionCount> m_options{};
};

}  // namespace lumo::ui
