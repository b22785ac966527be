/*
 * Keeps one recursive mutex per name in a map guarded by its own mutex. Each mutex lives on the
 * heap and is never removed, so returned references stay valid.
 */
#include "platform/NamedMutex.h"

#include <map>
#include <memory>

namespace lumo {

std::recursive_mutex& NamedMutex(const std::string& name)
{
    static std::mutex registryMutex;
    static std::map<std::string, std::unique_ptr<std::recursive_mutex>> registry;
    std::lock_guard<std::mutex> lock(registryMutex);
    auto& slot = registry[name];
    if (!slot)
        slot = std::make_unique<std::recursive_mutex>();
    return *slot;
}

}  // namespace lumo
