/*
 * Reads and writes the saved check states of a profile's steps. ReadStepStates parses every source
 * and step entry into StoredSource lists first, so bad data throws before the project changes. It
 * then sets each differing state on the step found by source key and number and refreshes
 * functions, sources and the module tree. WriteStepStates writes the same layout: version, source
 * count, then per source its key, step count and (number, state) pairs. ReadStepStateFile turns a
 * thrown PlatformException into a formatted problem text.
 */
#include "report/StepStateFile.h"

#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"
#include "project/CRATestEnv.h"
#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"
#include "platform/ResourceTexts.h"
#include "report/ReportFolder.h"

#include <sys/stat.h>
#include <vector>

namespace lumo {
namespace {

// Resource text for a damaged file, formatted with the path and the error's reason.
constexpr int kTextStepStatesDamaged = 29152;

struct StoredStep {
    // Stored as 16 bits, followed by a 32-bit state, so each step entry takes 6 bytes.
    uint16_t number;
    int32_t state;
};

struct StoredSource {
    // Each source entry takes at least 8 bytes: its key and its step count.
    uint32_t key;
    std::vector<StoredStep> steps;
};

// Sub-modules first, so that a module sees its children's new states.
void UpdateModuleTree(CRAModuleProp& module)
{
    for (const auto& sub : module.SubModules())
        UpdateModuleTree(*sub);
    module.UpdateCheckState();
}

// Rejects a negative count, or one whose entries of bytesPerEntry could not fit in the remaining
// bytes, before it sizes a vector. Example: 60 bytes left at 6 per entry allow at most 10.
int32_t ReadCountField(ArchiveReader& ar, size_t bytesPerEntry, const char* what)
{
    int32_t count = ar.ReadInt32();
    if (count < 0 || static_cast<uint64_t>(count) > ar.RemainingBytes() / bytesPerEntry)
        ar.ThrowBadData(what);
    return count;
}

}  // namespace

bool ReadStepStates(ArchiveReader& ar, CRAProject& project)
{
    // A newer version returns before anything is read further or applied.
    if (ar.ReadInt32() > kStepStateVersion)
        return false;
    std::vector<StoredSource> sources(static_cast<size_t>(ReadCountField(ar, 8, "source count beyond the file")));
    for (StoredSource& source : sources) {
        source.key = static_cast<uint32_t>(ar.ReadInt32());
        source.steps.resize(static_cast<size_t>(ReadCountField(ar, 6, "step count beyond the file")));
        for (StoredStep& step : source.steps) {
            step.number = ar.ReadUInt16();
            step.state = ar.ReadInt32();
            // Only the states 0 to 2 are accepted.
            if (step.state < 0 || step.state > 2)
                ar.ThrowBadData("check state out of range");
        }
    }

    // Only the first test environment's first profile receives the states; without it, nothing is
    // applied.
    CRATestEnv* env = project.FirstTestEnv();
    CRAProfile* profile = env != nullptr ? env->FirstProfile() : nullptr;
    if (profile == nullptr)
        return false;
    for (const StoredSource& source : sources) {
        for (const StoredStep& stored : source.steps) {
            CRAStepSimple* step = nullptr;
            // A step the profile does not know, by throwing or by null, is skipped.
            try {
                step = profile->FindStep(SourceKey(source.key), StepNumber(stored.number));
            } catch (const InvalidArgumentException&) {
                step = nullptr;
            }
            CheckState state = static_cast<CheckState>(stored.state);
            // An unchanged state leaves the project unmodified.
            if (step == nullptr || step->GetCheckState() == state)
                continue;
            step->SetCheckState(state, false);  // marks its function changed
            project.SetModified(true);
        }
    }
    // Functions, then sources, then modules are refreshed, so each level sees its children's new
    // states.
    for (const auto& source : env->Sources()) {
        for (CRAFuncProp* function : source->Functions())
            if (function != nullptr)
                function->UpdateCheckState();
        source->UpdateCheckState();
    }
    UpdateModuleTree(env->RootModule());
    return true;
}

void WriteStepStates(ArchiveWriter& ar, const CRAProject& project)
{
    ar.WriteInt32(kStepStateVersion);
    CRATestEnv* env = project.FirstTestEnv();
    CRAProfile* profile = env != nullptr ? env->FirstProfile() : nullptr;
    // Without a profile a source count of 0 is written, which ReadStepStates can still parse.
    if (profile == nullptr) {
        ar.WriteInt32(0);
        return;
    }
    ar.WriteInt32(static_cast<int32_t>(env->Sources().size()));
    for (const auto& source : env->Sources()) {
        ar.WriteInt32(static_cast<int32_t>(source->Key().Value()));
        const CRAProfile::StepList* steps = profile->StepsOfSource(source->Key());
        // A source without a step list gets a count of 0 so the reader stays aligned with the next
        // source.
        ar.WriteInt32(steps != nullptr ? static_cast<int32_t>(steps->size()) : 0);
        if (steps == nullptr)
            continue;
        for (const auto& step : *steps) {
            ar.WriteUInt16(step->Number().Value());
            ar.WriteInt32(static_cast<int32_t>(step->GetCheckState()));
        }
    }
}

bool ReadStepStateFile(const std::string& localFolder, CRAProject& project, std::string& problem)
{
    std::string path = SideFilePath(localFolder, ".tps");
    struct stat st;
    // A missing path or something other than a regular file returns false with problem left
    // untouched.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    try {
        ArchiveReader ar(path);
        return ReadStepStates(ar, project);
    } catch (const PlatformException& error) {
        problem = ResFormat(kTextStepStatesDamaged, {path, error.what()});
        return false;
    }
}

}  // namespace lumo
