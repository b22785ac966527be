#pragma once
// Reader of the function record (read inside a profile record) with its
// steps, each created by the class its flag word selects.

#include "project/ReadContext.h"

#include <cstdint>
#include <memory>

namespace lumo {

class CRAFuncProp;
class CRAProfile;
class CRAStepSimple;

class FunctionRecordReader {
public:
    FunctionRecordReader(const ReadContext& ctx, CRAProfile& profile) : m_ctx(ctx), m_profile(profile) {}

    // The function must already belong to the profile.
    void Read(CRAFuncProp& function);

    // The step class a flag word selects; null for a flag word that ends a step list.
    static std::unique_ptr<CRAStepSimple> CreateStep(uint16_t flagWord);

private:
    void ReadLegacyData(CRAFuncProp& function);
    void ReadSteps(CRAFuncProp& function);
    void ReadTail(CRAFuncProp& function);
    void ReadBranchPairs(CRAFuncProp& function);

    const ReadContext& m_ctx;
    CRAProfile& m_profile;
};

}  // namespace lumo
