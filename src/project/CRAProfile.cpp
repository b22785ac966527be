/*
 * Owns a profile's functions and steps per source key and finds them by key and index, by key and
 * step number, or by test point number. AppendFunction and RegisterStep fill the per-key tables.
 * The test point table is built on demand from the source list and the steps, and it is not
 * updated when either changes. The order in which keys first appear is kept for the bucket order
 * that older files use.
 */
#include "project/CRAProfile.h"

#include "project/CRAFilterMgr.h"
#include "platform/Exceptions.h"
#include "project/CRAFuncProp.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"
#include "project/CRATestEnv.h"
#include "project/records/CRAAutoInsertSettings.h"

#include <algorithm>
#include <cstring>

namespace lumo {

CRAProfile::CRAProfile()
    : m_filterMgr(std::make_unique<CRAFilterMgr>()), m_autoInsert(std::make_unique<CRAAutoInsertSettings>())
{
    SetTag("MX70");
}

CRAProfile::~CRAProfile() = default;

void CRAProfile::Reset()
{
    // The tables of raw step pointers are emptied before the owned steps are freed.
    m_selectedSteps.clear();
    m_testPoints.clear();
    m_execManager.Clear();
    m_steps.clear();
    m_functions.clear();
    m_functionKeyOrder.clear();
    m_sourceList.clear();
    m_keySet.clear();
    // Only the code is reset; unlike SetLayoutCode, this does not touch the project's source mask.
    m_layoutCode = 1;
    m_filterMgr->ClearAll();
    m_moduleIds.Reset();
    m_autoInsert->Reset();
    m_encoding = CEncoding{};
    m_stored = Stored{};
    SetTag("MX70");
}

CRATestEnv* CRAProfile::TestEnv() const
{
    return GetParent() != nullptr ? GetParent()->GetTestEnv() : nullptr;
}

CRAProject* CRAProfile::Project() const
{
    CRATestEnv* env = TestEnv();
    return env != nullptr ? env->Project() : nullptr;
}

std::string CRAProfile::Tag() const
{
    // At most 8 characters, and fewer when a zero byte comes earlier.
    return std::string(m_tag.data(), strnlen(m_tag.data(), 8));
}

void CRAProfile::SetTag(const std::string& tag)
{
    // Zeroing first clears the tail of a longer old tag. A longer tag is cut, so "ABCDEFGHIJ" is
    // stored as "ABCDEFGH".
    m_tag.fill(0);
    std::memcpy(m_tag.data(), tag.data(), std::min<size_t>(tag.size(), 8));
}

const CRAProfile::FunctionList* CRAProfile::FunctionsOfSource(SourceKey key) const
{
    auto it = m_functions.find(key);
    return it == m_functions.end() ? nullptr : &it->second;
}

CRAFuncProp* CRAProfile::FunctionByRef(FunctionRef ref) const
{
    const FunctionList* list = FunctionsOfSource(ref.key);
    if (list == nullptr || ref.index < 0 || size_t(ref.index) >= list->size())
        return nullptr;
    return (*list)[ref.index].get();
}

void CRAProfile::EnsureSourceTables(SourceKey key)
{
    // try_emplace reports whether the key is new, so each key is recorded once, in order of first
    // appearance.
    if (m_functions.try_emplace(key).second)
        m_functionKeyOrder.push_back(key);
    m_steps.try_emplace(key);
}

CRAFuncProp* CRAProfile::AppendFunction(SourceKey key, std::unique_ptr<CRAFuncProp> function)
{
    EnsureSourceTables(key);
    function->SetParent(this);
    function->SetKey(key);
    FunctionList& list = m_functions[key];
    list.push_back(std::move(function));
    return list.back().get();
}

bool CRAProfile::HasFunctions() const
{
    for (const auto& [key, list] : m_functions)
        if (!list.empty())
            return true;
    return false;
}

std::vector<SourceKey> CRAProfile::FunctionKeysAscending() const
{
    std::vector<SourceKey> keys(m_functionKeyOrder);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// A hash map of integer keys hashes a key as key >> 4 and lists its buckets
// from the first; inside a bucket the latest insertion comes first.
std::vector<SourceKey> CRAProfile::FunctionKeysInBucketOrder() const
{
    // Every key is scanned once per bucket. Example: keys 16, 32 and 288 added in that order map
    // to 1, 2 and 18 % 17 = 1. Bucket 1 lists 288 before 16, so the result is 288, 16, 32.
    std::vector<SourceKey> keys;
    for (uint32_t bucket = 0; bucket < kFunctionTableHashSize; ++bucket)
        for (auto it = m_functionKeyOrder.rbegin(); it != m_functionKeyOrder.rend(); ++it)
            if ((it->Value() >> 4) % kFunctionTableHashSize == bucket)
                keys.push_back(*it);
    return keys;
}

const CRAProfile::StepList* CRAProfile::StepsOfSource(SourceKey key) const
{
    auto it = m_steps.find(key);
    return it == m_steps.end() ? nullptr : &it->second.steps;
}

CRAStepSimple* CRAProfile::RegisterStep(SourceKey key, std::unique_ptr<CRAStepSimple> step)
{
    SourceSteps& tables = m_steps[key];
    // The position is the step's list index. A later step with the same number takes over the
    // entry, so the earlier one stays listed but can no longer be found by number.
    tables.positions[step->Number().Value()] = static_cast<int32_t>(tables.steps.size());
    tables.steps.push_back(std::move(step));
    return tables.steps.back().get();
}

CRAStepSimple* CRAProfile::FindStep(SourceKey key, StepNumber number) const
{
    auto it = m_steps.find(key);
    if (it == m_steps.end())
        return nullptr;
    auto pos = it->second.positions.find(number.Value());
    if (pos == it->second.positions.end() || pos->second < 0)
        return nullptr;
    if (size_t(pos->second) >= it->second.steps.size())
        throw InvalidArgumentException("step position " + std::to_string(pos->second) + " beyond the step list");
    return it->second.steps[pos->second].get();
}

void CRAProfile::BuildTestPointTable()
{
    m_testPoints.clear();
    // A test point number is the table index, not TestPointValue. Example: values 5, -1, 7 in the
    // first source and 2 in the second give 0, 1 and 2 to the steps valued 5, 7 and 2.
    for (CRASourceProp* source : m_sourceList) {
        const StepList* steps = StepsOfSource(source->Key());
        if (steps == nullptr)
            break;  // later sources get no numbers
        for (const auto& step : *steps)
            if (step->TestPointValue() != -1)
                m_testPoints.push_back(step.get());
    }
}

CRAStepSimple* CRAProfile::FindStepByTestPoint(TestPointNumber number) const
{
    if (m_sourceList.empty() || number.Value() < 0 || size_t(number.Value()) >= m_testPoints.size())
        return nullptr;
    return m_testPoints[number.Value()];
}

CRASourceProp* CRAProfile::SourceOfTestPoint(TestPointNumber number) const
{
    CRAStepSimple* step = FindStepByTestPoint(number);
    if (step == nullptr)
        return nullptr;
    // The source is found through the step's parent function; a step whose parent is not a
    // function gives null.
    auto* function = dynamic_cast<CRAFuncProp*>(step->GetParent());
    return function != nullptr ? function->Source() : nullptr;
}

bool CRAProfile::SourceKeyOfTestPoint(TestPointNumber number, SourceKey& key) const
{
    CRAStepSimple* step = FindStepByTestPoint(number);
    CRAFuncProp* function = step != nullptr ? step->Function() : nullptr;
    if (function == nullptr)
        return false;
    key = function->Key();
    return true;
}

bool CRAProfile::StepNumberOfTestPoint(TestPointNumber number, StepNumber& stepNumber) const
{
    CRAStepSimple* step = FindStepByTestPoint(number);
    if (step == nullptr)
        return false;
    stepNumber = step->Number();
    return true;
}

void CRAProfile::AppendSource(CRASourceProp* source)
{
    // Appending does not renumber test points; BuildTestPointTable has to run again.
    m_sourceList.push_back(source);
}

void CRAProfile::SetLayoutCode(int32_t code)
{
    m_layoutCode = code;
    // The code is stored even without a project; the mask follows only when the profile reaches a
    // project through its test environment.
    if (CRAProject* project = Project())
        project->SetSourceMaskFromLayoutCode(code);
}

}  // namespace lumo
