/*
 * Reads the class table in two passes. The first pass reads each class's name, id and index lists
 * of base and derived classes. The second pass, run once every class exists, turns the indexes
 * into pointers, so an index may name a later class. Member functions are not filled here.
 */
#include "project/CRAClassMgr.h"

#include "platform/ArchiveReader.h"
#include "platform/Exceptions.h"

#include <algorithm>

namespace lumo {

CRAClassProp* CRAClassMgr::ClassAt(int64_t index) const
{
    // For example, with 3 classes, indexes 0 to 2 resolve, while 3 or -1 give null.
    return index >= 0 && size_t(index) < m_classes.size() ? m_classes[index].get() : nullptr;
}

namespace {

void AppendOnce(std::vector<CRAClassProp*>& list, CRAClassProp* cls)
{
    // A class listed more than once in a stored list is kept only once.
    if (std::find(list.begin(), list.end(), cls) == list.end())
        list.push_back(cls);
}

std::vector<int32_t> ReadIndexes(ArchiveReader& ar)
{
    std::vector<int32_t> indexes;
    int32_t count = ar.ReadInt32();
    for (int32_t i = 0; i < count; ++i)
        indexes.push_back(ar.ReadInt32());
    return indexes;
}

}  // namespace

void CRAClassMgr::Read(ArchiveReader& ar)
{
    m_classes.clear();
    struct Links {
        std::vector<int32_t> bases, derived;
    };
    std::vector<Links> links;
    int32_t count = ar.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
        auto cls = std::make_unique<CRAClassProp>();
        cls->name = ar.ReadString();
        cls->id = ar.ReadInt32();
        Links l;
        l.bases = ReadIndexes(ar);
        l.derived = ReadIndexes(ar);
        links.push_back(std::move(l));
        m_classes.push_back(std::move(cls));
    }
    auto resolve = [&](int32_t index) {
        CRAClassProp* cls = ClassAt(index);
        // The first bad index throws, and the classes read so far stay in the table.
        if (cls == nullptr)
            throw InvalidArgumentException(ar.FileName() + ": class table index " + std::to_string(index) +
                                           " outside the table of " + std::to_string(m_classes.size()));
        return cls;
    };
    for (size_t i = 0; i < m_classes.size(); ++i) {
        for (int32_t index : links[i].bases)
            AppendOnce(m_classes[i]->baseClasses, resolve(index));
        for (int32_t index : links[i].derived)
            AppendOnce(m_classes[i]->derivedClasses, resolve(index));
    }
}

}  // namespace lumo
