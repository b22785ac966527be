#pragma once
// Dynamic modules: named call chains (a function and the functions it calls,
// as a tree) that the host treats as a module.

#include "project/CRAObject.h"

#include <memory>
#include <string>
#include <vector>

namespace lumo {

class CRADynamicModule;
class CRAFuncProp;

class CRAFuncChain : public CRAObject {
public:
    SourceKey key;
    int32_t functionIndex = -1;
    CRAFuncProp* function = nullptr;  // null for none or when it did not resolve
    CRADynamicModule* module = nullptr;
    std::vector<std::unique_ptr<CRAFuncChain>> children;

    bool IsEmpty() const { return functionIndex == -1 && children.empty(); }
    // Records the module in this node and every node below it.
    void LinkTo(CRADynamicModule* owner);
};

class CRADynamicModule : public CRAObject {
public:
    static constexpr int32_t kRecordVersion = 153;

    std::string name;
    int32_t word = 0;
    CRAFuncChain chain;

    CRADynamicModule() { chain.SetParent(this); }
};

}  // namespace lumo
