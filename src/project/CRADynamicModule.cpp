/*
 * Sets the owning module on a chain node and, recursively, on every descendant.
 */
#include "project/CRADynamicModule.h"

namespace lumo {

void CRAFuncChain::LinkTo(CRADynamicModule* owner)
{
    module = owner;
    for (auto& child : children)
        child->LinkTo(owner);
}

}  // namespace lumo
