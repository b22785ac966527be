#pragma once
// Readers of the module record and of the function list record that modules
// and sources share.

#include "project/ReadContext.h"

namespace lumo {

class CRAFuncList;
class CRAModuleProp;
class CRATestEnv;

// int32 count, then (source key, index) references resolved in the first
// profile of the environment; an unresolved reference appends an empty entry.
void ReadFunctionList(const ReadContext& ctx, CRAFuncList& list, CRATestEnv& env);

class ModuleRecordReader {
public:
    ModuleRecordReader(const ReadContext& ctx, CRATestEnv& env) : m_ctx(ctx), m_env(env) {}
    void Read(CRAModuleProp& module, int depth = 0);

private:
    void ReadEntryAndExitLists(CRAModuleProp& module);

    const ReadContext& m_ctx;
    CRATestEnv& m_env;
};

}  // namespace lumo
