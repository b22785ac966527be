#pragma once
// Process-wide mutexes found by name (the system's named mutexes served the
// same purpose between the objects of one process).

#include <mutex>
#include <string>

namespace lumo {

// The mutex of the name, created on first use; it lives until the process ends.
std::recursive_mutex& NamedMutex(const std::string& name);

}  // namespace lumo
