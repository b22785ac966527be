#pragma once
// What the function analysis tells the user: resource text numbers and the
// internal messages that are not resource texts.

namespace lumo::AnalyzerTexts {

inline constexpr int kNoProfile = 20160;
inline constexpr int kNoProject = 20161;
inline constexpr int kNoTestEnv = 20162;
inline constexpr int kNotACodeStep = 20297;
inline constexpr int kProgressMessage = 21060;
inline constexpr int kProgressTitle = 21061;

inline constexpr const char* kMemoryExhausted = "Memory space exhausted.";
inline constexpr const char* kFileLoadThreadFailed = "Internal error: File load thread could not started.";
inline constexpr const char* kPeriodThreadFailed = "Internal error: Period analyze thread could not started.";
inline constexpr const char* kExecTimeThreadFailed = "Internal error: Exec time analyze thread could not started.";
inline constexpr const char* kExecCountThreadFailed = "Internal error: Exec count analyze thread could not started.";
inline constexpr const char* kAnalyzeThreadFailed = "Internal error: Analyze thread could not started.";
// Progress text: the message, the record reached and the total.
inline constexpr const char* kProgressFormat = "%s(%lld/%lld)";

}  // namespace lumo::AnalyzerTexts
