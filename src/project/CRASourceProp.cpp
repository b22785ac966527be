/*
 * Gives a source file the same check-state behaviour as a module by combining the states of its
 * functions.
 */
#include "project/CRASourceProp.h"

#include "project/CRAFuncProp.h"
#include "project/CheckStateRules.h"
#include "project/records/CRAAutoInsertSettings.h"
#include "project/records/CRASourcefileSettings.h"

namespace lumo {

CRASourceProp::CRASourceProp()
    : m_autoInsert(std::make_unique<CRAAutoInsertSettings>()),
      m_sourcefileSettings(std::make_unique<CRASourcefileSettings>())
{
}

CRASourceProp::~CRASourceProp() = default;

void CRASourceProp::UpdateCheckState()
{
    CommonCheckState common;
    // Null functions and functions without steps do not count; if none remain, the stored state is
    // left unchanged.
    for (CRAFuncProp* function : Functions())
        if (function != nullptr && function->StepCount() > 0)
            common.Add(function->GetCheckState());
    if (common.HasAny())
        StoreCheckState(common.Result());
}

}  // namespace lumo
