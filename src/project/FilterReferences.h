#pragma once
// How the view filter's file form names project objects, and how the names
// are resolved against the first test environment and its first profile of
// the filter's project. Unresolvable references are dropped (null); a
// negative module child index or a function index outside an existing
// function list is an invalid-argument error.

#include "project/CRARepViewFilter.h"

#include <cstdint>
#include <vector>

namespace lumo {

class CRAProfile;
class CRATestEnv;

class FilterReferenceReader {
public:
    // Throws UserException when the project has no test environment or profile.
    FilterReferenceReader(ArchiveReader& ar, CRAProject* project);

    CRASourceProp* ReadSource();
    CRAFuncProp* ReadFunction();
    CRAStepSimple* ReadStep();
    CRAModuleProp* ReadModulePath();
    // Null (an empty entry) for an index outside the module list.
    CRAModuleProp* ReadModuleListIndex();
    // An object with a null pointer when it did not resolve.
    FilterObject ReadObject();

private:
    ArchiveReader& m_ar;
    CRAProject* m_project;
    CRATestEnv* m_env;
    CRAProfile* m_profile;
};

class FilterReferenceWriter {
public:
    FilterReferenceWriter(ArchiveWriter& ar, const CRAProject* project);

    void WriteSource(const CRASourceProp* source);
    void WriteFunction(const CRAFuncProp* function);
    void WriteStep(const CRAStepSimple* step);
    void WriteModulePath(const CRAModuleProp* module);
    void WriteModuleListIndex(const CRAModuleProp* module);
    void WriteObject(const FilterObject& object);
    bool HasTestEnv() const { return m_env != nullptr; }

private:
    ArchiveWriter& m_ar;
    const CRATestEnv* m_env;
};

// Child indexes from the root of the module tree down to the module.
std::vector<int32_t> ModuleTreePath(const CRAModuleProp& module);

}  // namespace lumo
