#pragma once
// A model object that holds an ordered list of functions (not owned): the
// base of modules and sources. Entries read from a file may be empty when
// their reference did not resolve.

#include "project/CRAObject.h"

#include <vector>

namespace lumo {

class CRAFuncProp;

class CRAFuncList : public CRAObject {
public:
    // Appends unless the function is already listed; true when added.
    virtual bool AddFunction(CRAFuncProp* function);
    // Inserts at index (clamped to the end) unless already listed.
    virtual bool InsertFunction(size_t index, CRAFuncProp* function);
    size_t GetFunctionCount() const { return m_functions.size(); }
    // Null beyond the end (and for empty entries).
    CRAFuncProp* GetFunctionAt(size_t index) const;
    // An index outside the list is an invalid-argument error.
    void RemoveAt(size_t index);
    void RemoveAll() { m_functions.clear(); }
    // Removes the first occurrence; false when not listed.
    bool RemoveFunction(CRAFuncProp* function);
    const std::vector<CRAFuncProp*>& Functions() const { return m_functions; }

    // Appends an entry read from a file (null for an unresolved reference)
    // and runs the hook for resolved ones.
    void AppendReadEntry(CRAFuncProp* function);

protected:
    // Called after a function was added while reading.
    virtual void OnFunctionAddedWhileReading(CRAFuncProp*) {}

private:
    std::vector<CRAFuncProp*> m_functions;
};

}  // namespace lumo
