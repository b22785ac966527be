#pragma once
// When the comparison list calls a timing difference real: the adjusted
// p-value must reach the significance level, and the effect (Cliff's delta)
// must be at least the minimum effect, so that a tiny but consistent shift
// in a long run is not flagged.

namespace lumo {

enum class Verdict : int {
    kNotTested = -1,  // a report has no measurement of the function
    kNoChange = 0,    // no significant change
    kSlower = 1,      // report #2 is slower
    kFaster = 2,      // report #2 is faster
};

struct SignificanceSettings {
    // The usual level of a test.
    static constexpr double kDefaultLevel = 0.05;
    // Below 0.147 an effect is commonly called negligible (Romano et al.).
    static constexpr double kDefaultMinimumEffect = 0.147;

    double level = kDefaultLevel;                  // adjusted p-value at most this, in (0, 1]
    double minimumEffect = kDefaultMinimumEffect;  // |Cliff's delta| at least this, in [0, 1]

    static bool ValidLevel(double level) { return level > 0 && level <= 1; }
    static bool ValidMinimumEffect(double effect) { return effect >= 0 && effect <= 1; }

    // Slower or faster when significant and large enough, else no change.
    Verdict Judge(double adjustedP, double cliffsDelta) const;

    bool operator==(const SignificanceSettings&) const = default;
};

}  // namespace lumo
