#pragma once
// A function's branch pairs: two step lists whose entries pair up by
// position. An entry whose step is absent or did not resolve is an empty slot,
// so both lists keep their stored lengths.

#include "project/CRAObject.h"

#include <memory>
#include <vector>

namespace lumo {

class CRAStepSimple;

class CFuncBranchPairData : public CRAObject {
public:
    std::vector<CRAStepSimple*>& First() { return m_first; }
    std::vector<CRAStepSimple*>& Second() { return m_second; }
    const std::vector<CRAStepSimple*>& First() const { return m_first; }
    const std::vector<CRAStepSimple*>& Second() const { return m_second; }
    void Clear()
    {
        m_first.clear();
        m_second.clear();
    }

private:
    std::vector<CRAStepSimple*> m_first;
    std::vector<CRAStepSimple*> m_second;
};

// A function's decision tree; built by the host's tools, not stored in the
// files the explorer reads.
class CRADecisionNode {
public:
    std::vector<std::unique_ptr<CRADecisionNode>> children;
    CRAStepSimple* step = nullptr;
};

class CRADecisionTree {
public:
    std::unique_ptr<CRADecisionNode> root;
};

}  // namespace lumo
