#pragma once
// Reader of the profile record and of the step attributes that follow it
// (the per-profile records of full steps, the selected steps and the named
// sections).

#include "project/ProjectIds.h"
#include "project/ReadContext.h"

#include <vector>

namespace lumo {

class CRAFuncProp;
class CRAProfile;
class CRAStepDecision;
class CRAStepProp;
class CRAStepSimple;

class ProfileRecordReader {
public:
    ProfileRecordReader(const ReadContext& ctx, CRAProfile& profile) : m_ctx(ctx), m_profile(profile) {}

    // The profile record, then the step attributes.
    void ReadRecordAndAttributes();
    void ReadRecord();
    void ReadStepAttributes();

private:
    void ReadFunctions(std::vector<SourceKey>& keys);
    void ReadFunctionRelations(const std::vector<SourceKey>& keys);
    void ReadFunctionRelation(CRAFuncProp& function);
    void ReadSettingsRow();
    void ReadModuleIds();
    void ReadEncoding();
    void ReadCallLists();
    void ReadStepRecord(CRAStepProp& step);
    void ReadBranchTargets(CRAStepDecision& step);
    void ReadSections();

    StepRef ReadStepRef();
    // A step reference that must resolve to a full step (user exception otherwise).
    CRAStepProp* ReadRequiredFullStep(const char* what);

    const ReadContext& m_ctx;
    CRAProfile& m_profile;
};

}  // namespace lumo
