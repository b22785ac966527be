#pragma once
// Pairs each step of report #1's project with the step of report #2's project
// that stands at the same place in the same source file, so that records of
// two builds that number their steps differently can be compared. The pair is
// stored in both steps as their matched step.
//
// Sources are paired by key; each pair of source files is compared line by
// line (CWVProjSourceDiff) and the steps are paired along the difference's
// blocks. Result codes: 0 done, 1 failed (Message() says why), 2 cancelled.

#include "compare/StepPairing.h"
#include "platform/IProgress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class CRAProject;
class CRASourceProp;
class CRAStepSimple;
class CRATestEnv;

class CLumoStepAttacher {
public:
    enum Result : int { kDone = 0, kFailed = 1, kCancelled = 2 };

    // Clears every matched step of both projects' first environments, then
    // pairs the steps of each pair of sources. progress may be null. Pairs
    // attached before a failure or a cancel stay attached.
    int AttachMatchedStep(CRAProject* first, CRAProject* second, IProgress* progress);

    // Fills the source arrays: each source of the first environment, in
    // order, whose key composed with the second project's key base and mask
    // names a source of the second environment.
    void PairSources(const CRATestEnv& first, const CRATestEnv& second);

    // Compares the two source files and pairs their steps; progress runs from
    // 0 to 100 over the comparison and the pairing.
    int AttachSourcePair(IProgress& progress, CRASourceProp& first, CRASourceProp& second);

    // The source's steps (each function in order, its steps in order) with
    // their 1-based lines, sorted together by line.
    static void CollectStepsByLine(const CRASourceProp& source, std::vector<int64_t>& lines,
                                   std::vector<CRAStepSimple*>& steps);

    const std::string& Message() const { return m_message; }
    const std::vector<CRASourceProp*>& FirstSources() const { return m_firstSources; }
    const std::vector<CRASourceProp*>& SecondSources() const { return m_secondSources; }
    bool PairByNumber() const { return m_pairByNumber; }

private:
    static void ClearMatchedSteps(const CRATestEnv& env);

    std::string m_message;
    std::vector<CRASourceProp*> m_firstSources;
    std::vector<CRASourceProp*> m_secondSources;
    bool m_pairByNumber = false;
};

}  // namespace lumo
