#pragma once
// The class table of a test environment: the classes of object-oriented
// sources with their base classes, derived classes and member functions.

#include "project/CRAObject.h"

#include <memory>
#include <string>
#include <vector>

namespace lumo {

class ArchiveReader;
class CRAFuncProp;

class CRAClassProp : public CRAObject {
public:
    std::string name;
    int32_t id = 0;
    std::vector<CRAClassProp*> baseClasses;
    std::vector<CRAClassProp*> derivedClasses;
    std::vector<CRAFuncProp*> memberFunctions;
};

class CRAClassMgr {
public:
    size_t Count() const { return m_classes.size(); }
    // Null outside the table.
    CRAClassProp* ClassAt(int64_t index) const;
    void Clear() { m_classes.clear(); }

    // The class table record. An index outside the table is an invalid-argument error.
    void Read(ArchiveReader& ar);

private:
    std::vector<std::unique_ptr<CRAClassProp>> m_classes;
};

}  // namespace lumo
