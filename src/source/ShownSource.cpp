/*
 * Links a source view to the project: it finds the project source that a shown file belongs to and
 * gathers what colouring that source needs. Only the project's first test environment and that
 * environment's first profile are consulted. A missing environment or profile gives null, false or
 * no steps rather than an error.
 */
#include "source/ShownSource.h"

#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"
#include "project/ProjectPaths.h"
#include "project/records/CRAAutoInsertSettings.h"

namespace lumo {

CRASourceProp* FindShownSource(const CRAProject& project, const std::string& fileName)
{
    const CRATestEnv* env = project.FirstTestEnv();
    if (env == nullptr)
        return nullptr;
    for (const auto& source : env->Sources())
        if (source && SamePathIgnoringCase(source->SourceTextPath(), fileName))
            return source.get();
    return nullptr;
}

bool InactiveCodeSwitchOf(const CRAProject& project, const CRASourceProp& source)
{
    const CRAAutoInsertSettings* own = source.AutoInsertSettings();
    // The source's own settings win only when they say they override. Otherwise the profile
    // decides, and with no environment or profile the answer is false.
    if (own != nullptr && own->UsesOwnInactiveCodeSwitch())
        return own->InactiveCodeSwitch();
    const CRATestEnv* env = project.FirstTestEnv();
    CRAProfile* profile = env != nullptr ? env->FirstProfile() : nullptr;
    return profile != nullptr && profile->AutoInsertSettings().InactiveCodeSwitch();
}

SourceColorInput ColorInputOfSource(const CRAProject& project, const CRASourceProp& source)
{
    SourceColorInput input;
    input.directives = source.InactiveDirectives();
    input.inactiveCodeSwitch = InactiveCodeSwitchOf(project, source);
    input.projectAnalysed = project.IsAnalysed();
    const CRATestEnv* env = project.FirstTestEnv();
    const CRAProfile* profile = env != nullptr ? env->FirstProfile() : nullptr;
    const CRAProfile::StepList* recorded = profile != nullptr ? profile->StepsOfSource(source.Key()) : nullptr;
    // The steps are collected from the source itself, but only when the profile has a non-empty
    // recorded list under the source's key. Otherwise input.steps stays empty and no line is
    // coloured as a step.
    if (recorded != nullptr && !recorded->empty())
        input.steps = CollectStepColorAttrs(source);
    return input;
}

}  // namespace lumo
