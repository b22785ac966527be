/*
 * Turns project objects into the view filter's numeric references and back again. Sources are
 * written by key and read back as a source number that the project composes into a key. Functions
 * are stored as a key plus an index in the profile's function list, and steps as a key plus a step
 * number. Modules are stored either as a child-index path from the root or as an index in the
 * module list. Each reader call reads the same fields, in the same order, that its writer
 * counterpart writes.
 */
#include "project/FilterReferences.h"

#include "platform/ArchiveReader.h"
#include "platform/ArchiveWriter.h"
#include "platform/Exceptions.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAProfile.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"
#include "project/CRATestEnv.h"

#include <algorithm>

namespace lumo {

FilterReferenceReader::FilterReferenceReader(ArchiveReader& ar, CRAProject* project)
    : m_ar(ar), m_project(project), m_env(project != nullptr ? project->FirstTestEnv() : nullptr),
      m_profile(m_env != nullptr ? m_env->FirstProfile() : nullptr)
{
    // Every later lookup goes through the first profile, so a project without one is refused here
    // rather than at the first reference.
    if (m_profile == nullptr)
        throw UserException(ar.FileName() + ": a view filter needs a project with a test environment and a profile");
}

CRASourceProp* FilterReferenceReader::ReadSource()
{
    // The project turns the stored number into a full key; an unknown key gives null.
    SourceKey key = m_project->ComposeSourceKey(SourceNumber(m_ar.ReadUInt32()));
    return m_env->SourceByKey(key);
}

CRAFuncProp* FilterReferenceReader::ReadFunction()
{
    SourceKey key(m_ar.ReadUInt32());
    int32_t index = m_ar.ReadInt32();
    const CRAProfile::FunctionList* list = m_profile->FunctionsOfSource(key);
    // A source with no function list in the profile drops the reference as null; only an index
    // outside an existing list is an error.
    if (list == nullptr)
        return nullptr;
    if (index < 0 || size_t(index) >= list->size())
        throw InvalidArgumentException(m_ar.FileName() + ": function index " + std::to_string(index) +
                                       " outside the function list of its source (offset " +
                                       std::to_string(m_ar.Position()) + ")");
    return (*list)[index].get();
}

CRAStepSimple* FilterReferenceReader::ReadStep()
{
    SourceKey key(m_ar.ReadUInt32());
    StepNumber number(m_ar.ReadUInt16());
    // Null when the profile has no step with this key and number.
    return m_profile->FindStep(key, number);
}

CRAModuleProp* FilterReferenceReader::ReadModulePath()
{
    int32_t length = m_ar.ReadInt32();
    CRAModuleProp* module = &m_env->RootModule();
    // Every index is read even after the path breaks off, which keeps the stream aligned; a length
    // of 0 or less yields the root.
    for (int32_t i = 0; i < length; ++i) {
        int32_t child = m_ar.ReadInt32();
        if (child < 0)
            throw InvalidArgumentException(m_ar.FileName() + ": negative module index in a module path (offset " +
                                           std::to_string(m_ar.Position()) + ")");
        // Once a child is missing, the result stays null for the rest of the path.
        module = module != nullptr ? module->SubModuleAt(size_t(child)) : nullptr;
    }
    return module;
}

CRAModuleProp* FilterReferenceReader::ReadModuleListIndex()
{
    int32_t index = m_ar.ReadInt32();
    const auto& modules = m_env->Modules();
    return index >= 0 && size_t(index) < modules.size() ? modules[index].get() : nullptr;
}

FilterObject FilterReferenceReader::ReadObject()
{
    int32_t tag = m_ar.ReadInt32();
    if (tag == FilterObject::kFunction)
        return {FilterObject::kFunction, ReadFunction()};
    if (tag == FilterObject::kModule)
        return {FilterObject::kModule, ReadModulePath()};
    // Any tag other than function or module is reported as bad data.
    m_ar.ThrowBadData("unknown object tag " + std::to_string(tag) + " in a view filter");
}

std::vector<int32_t> ModuleTreePath(const CRAModuleProp& module)
{
    std::vector<int32_t> path;
    const CRAModuleProp* current = &module;
    // Walks up to the root, recording each module's position among its parent's children, then
    // reverses the list. A module that is child 0 of the root's child 2 gets {2, 0}, and the root
    // itself gets an empty path.
    while (const CRAModuleProp* parent = current->ParentModule()) {
        const auto& subs = parent->SubModules();
        auto it = std::find_if(subs.begin(), subs.end(), [&](const auto& sub) { return sub.get() == current; });
        path.push_back(static_cast<int32_t>(it - subs.begin()));
        current = parent;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

FilterReferenceWriter::FilterReferenceWriter(ArchiveWriter& ar, const CRAProject* project)
    : m_ar(ar), m_env(project != nullptr ? project->FirstTestEnv() : nullptr)
{
}

void FilterReferenceWriter::WriteSource(const CRASourceProp* source)
{
    // A null source is written as key 0.
    m_ar.WriteUInt32(source != nullptr ? source->Key().Value() : 0);
}

void FilterReferenceWriter::WriteFunction(const CRAFuncProp* function)
{
    int32_t index = -1;
    uint32_t key = 0;
    if (function != nullptr) {
        key = function->Key().Value();
        // The index stays -1 when the function has no profile, its source has no list, or the
        // function is not in that list.
        if (const CRAProfile* profile = function->Profile())
            if (const CRAProfile::FunctionList* list = profile->FunctionsOfSource(function->Key())) {
                auto it = std::find_if(list->begin(), list->end(),
                                       [&](const auto& f) { return f.get() == function; });
                if (it != list->end())
                    index = static_cast<int32_t>(it - list->begin());
            }
    }
    m_ar.WriteUInt32(key);
    m_ar.WriteInt32(index);
}

void FilterReferenceWriter::WriteStep(const CRAStepSimple* step)
{
    // The key comes from the step's function; a null step, or a step with no function, writes key
    // 0.
    const CRAFuncProp* function = step != nullptr ? step->Function() : nullptr;
    m_ar.WriteUInt32(function != nullptr ? function->Key().Value() : 0);
    m_ar.WriteUInt16(step != nullptr ? step->Number().Value() : 0);
}

void FilterReferenceWriter::WriteModulePath(const CRAModuleProp* module)
{
    // A null module is written as an empty path, which ReadModulePath reads back as the root.
    std::vector<int32_t> path = module != nullptr ? ModuleTreePath(*module) : std::vector<int32_t>{};
    m_ar.WriteInt32(static_cast<int32_t>(path.size()));
    for (int32_t index : path)
        m_ar.WriteInt32(index);
}

// An entry that is not in the list is written as the list's length.
void FilterReferenceWriter::WriteModuleListIndex(const CRAModuleProp* module)
{
    const auto& modules = m_env->Modules();
    auto it = std::find_if(modules.begin(), modules.end(), [&](const auto& m) { return m.get() == module; });
    // A null module is written as the list's length, which ReadModuleListIndex reads back as null.
    m_ar.WriteInt32(static_cast<int32_t>(module == nullptr ? modules.size() : size_t(it - modules.begin())));
}

void FilterReferenceWriter::WriteObject(const FilterObject& object)
{
    m_ar.WriteInt32(object.tag);
    // The body after the tag takes the form that ReadObject expects for that tag.
    if (object.tag == FilterObject::kFunction)
        WriteFunction(dynamic_cast<const CRAFuncProp*>(object.object));
    else
        WriteModulePath(dynamic_cast<const CRAModuleProp*>(object.object));
}

}  // namespace lumo
