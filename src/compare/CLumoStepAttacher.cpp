/*
 * Links each test step of report #1 with the step at the corresponding source line of report #2,
 * in both directions. AttachMatchedStep checks both projects, clears the old links and pairs
 * sources by remapped key. For each source pair, AttachSourcePair diffs the two source texts,
 * collects the steps with their absolute lines, and lets PairStepsAlongBlocks pair them along the
 * merged blocks. Progress is split into one slice per pair, and each slice is halved between
 * diffing and pairing.
 */
#include "compare/CLumoStepAttacher.h"

#include "compare/CWVProjSourceDiff.h"
#include "compare/ScaledProgress.h"
#include "source/SourceLanguageKind.h"
#include "platform/Exceptions.h"
#include "platform/ResourceTexts.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"
#include "project/CRATestEnv.h"
#include "project/ProjectPaths.h"
#include "source/CLineAccessFile.h"

#include <algorithm>
#include <utility>

namespace lumo {
namespace {

constexpr int kMatchingText = 26021;  // "%s": the source file being matched

}  // namespace

int CLumoStepAttacher::AttachMatchedStep(CRAProject* first, CRAProject* second, IProgress* progress)
{
    if (first == nullptr || second == nullptr) {
        m_message = "Internal error: AttachMatchedStep: Illegal parameter.";
        return kFailed;
    }
    CRATestEnv* env1 = first->FirstTestEnv();
    CRATestEnv* env2 = second->FirstTestEnv();
    if (env1 == nullptr || env2 == nullptr) {
        m_message = "Internal error: AttachMatchedStep: TestEnv not found.";
        return kFailed;
    }
    if (env1->FirstProfile() == nullptr || env2->FirstProfile() == nullptr) {
        m_message = "Internal error: AttachMatchedStep: Profile not found.";
        return kFailed;
    }
    m_pairByNumber = true;
    // Links are cleared in both environments before any pairing, so steps of sources without a
    // partner are left with no link from an earlier run.
    ClearMatchedSteps(*env1);
    ClearMatchedSteps(*env2);
    PairSources(*env1, *env2);

    NullProgress silent;
    // A null progress is replaced by a local silent one, so the code below can report without
    // checking.
    IProgress& whole = progress != nullptr ? *progress : silent;
    whole.SetTitle(ResFormat(kMatchingText, {}));
    whole.SetText(ResFormat(kMatchingText, {}));
    const auto pairs = static_cast<int64_t>(m_firstSources.size());
    for (int64_t i = 0; i < pairs; ++i) {
        CRASourceProp* source1 = m_firstSources[static_cast<size_t>(i)];
        CRASourceProp* source2 = m_secondSources[static_cast<size_t>(i)];
        if (source1 == nullptr || source2 == nullptr)
            continue;
        // With 4 pairs, pair i = 1 gets 25..50 percent of the whole. Integer division keeps the
        // slices adjacent, and the last one ends at 100.
        ScaledProgress stage(whole, static_cast<int>(i * 100 / pairs), static_cast<int>((i + 1) * 100 / pairs));
        const int result = AttachSourcePair(stage, *source1, *source2);
        // The first failing or cancelled pair stops the loop; pairs handled before it keep their
        // links.
        if (result != kDone)
            return result;
    }
    return kDone;
}

void CLumoStepAttacher::ClearMatchedSteps(const CRATestEnv& env)
{
    const CRAProfile* profile = env.FirstProfile();
    for (const auto& source : env.Sources()) {
        const CRAProfile::StepList* steps = profile->StepsOfSource(source->Key());
        if (steps == nullptr)
            continue;
        for (const auto& step : *steps)
            step->SetMatchedStep(nullptr);
    }
}

void CLumoStepAttacher::PairSources(const CRATestEnv& first, const CRATestEnv& second)
{
    m_firstSources.clear();
    m_secondSources.clear();
    const CRAProject* project2 = second.Project();
    const uint32_t base = project2 != nullptr ? project2->SourceKeyBase() : CRAProject::kDefaultSourceKeyBase;
    const uint32_t mask = project2 != nullptr ? project2->SourceMask() : CRAProject::kDefaultSourceMask;
    for (const auto& source : first.Sources()) {
        // Keeps report #1's key bits under the mask and takes the other bits from report #2's
        // base. For example, mask 0xFF and base 0x300 turn key 0x1A7 into 0x3A7. Sources without a
        // partner are skipped, so both lists stay the same length.
        const SourceKey key((base & ~mask) | (source->Key().Value() & mask));
        if (CRASourceProp* partner = second.SourceByKey(key)) {
            m_firstSources.push_back(source.get());
            m_secondSources.push_back(partner);
        }
    }
}

int CLumoStepAttacher::AttachSourcePair(IProgress& progress, CRASourceProp& first, CRASourceProp& second)
{
    const std::string& path1 = first.SourceTextPath();
    progress.SetText(ResFormat(kMatchingText, {LastPathComponent(path1)}));
    ScaledProgress comparing(progress, 0, 50);
    std::vector<CDiffItem> blocks;
    try {
        CLineAccessFile file1(CEncoding(), path1);
        CLineAccessFile file2(CEncoding(), second.SourceTextPath());
        CWVProjSourceDiff diff;
        diff.SetSequences(&file1, &file2, IsObjectOrientedLanguage(LanguageKindOf(path1)));
        const int result = diff.Run(&comparing, true);
        // The engine's RunResult is returned as it is, with the engine's error text.
        if (result != CDiffEngineBase::kFinished) {
            m_message = diff.GetErrorMessage();
            return result;
        }
        // The items are copied out before the engine and both files go out of scope.
        blocks = diff.Items();
    } catch (const PlatformException& error) {
        m_message = error.what();
        return kFailed;
    }

    std::vector<int64_t> lines1, lines2;
    std::vector<CRAStepSimple*> steps1, steps2;
    CollectStepsByLine(first, lines1, steps1);
    CollectStepsByLine(second, lines2, steps2);
    ScaledProgress pairing(progress, 50, 100);
    std::vector<StepIndexPair> pairs;
    const bool finished =
        PairStepsAlongBlocks(blocks, lines1, lines2, pairs, [&](int percent) { return pairing.Report(percent); });
    // The links found so far are set even when pairing was cancelled, before the cancel is
    // reported.
    for (const StepIndexPair& pair : pairs) {
        steps1[pair.first]->SetMatchedStep(steps2[pair.second]);
        steps2[pair.second]->SetMatchedStep(steps1[pair.first]);
    }
    if (!finished || !pairing.Report(100)) {
        m_message = ResText(20355);
        return kCancelled;
    }
    return kDone;
}

void CLumoStepAttacher::CollectStepsByLine(const CRASourceProp& source, std::vector<int64_t>& lines,
                                           std::vector<CRAStepSimple*>& steps)
{
    lines.clear();
    steps.clear();
    for (const CRAFuncProp* function : source.Functions()) {
        if (function == nullptr)
            continue;
        for (CRAStepSimple* step : function->Steps()) {
            if (step == nullptr)
                continue;
            // A step's line is its function's first line plus the step's offset, widened to 64
            // bits before the addition.
            lines.push_back(int64_t{function->FirstLine()} + step->LineOffset());
            steps.push_back(step);
        }
    }
    // An exchange sort, so that steps on the same line come in the order both
    // sides agree on; steps usually arrive sorted already, which it keeps.
    if (std::is_sorted(lines.begin(), lines.end()))
        return;
    // With lines [5, 3, 3] for steps A, B, C: j = 0 swaps with k = 1, giving B3 A5 C3. Then j = 1
    // swaps with k = 2, giving B3 C3 A5, so the lines end up as [3, 3, 5].
    for (size_t j = 0; j < lines.size(); ++j)
        for (size_t k = j + 1; k < lines.size(); ++k)
            if (lines[k] < lines[j]) {
                std::swap(lines[j], lines[k]);
                std::swap(steps[j], steps[k]);
            }
}

}  // namespace lumo
