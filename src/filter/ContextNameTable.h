#pragma once
// The report's table of context (task) names, as the view filter's context
// name condition reads it. The task table of the call routing fills it once
// a report has been analysed; until then a report has no such table.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace lumo {

class IContextNameTable {
public:
    virtual ~IContextNameTable() = default;
    virtual size_t ContextNameCount() const = 0;
    // The name of entry index (below ContextNameCount()).
    virtual std::string ContextName(size_t index) const = 0;
};

// A table held in memory (tests, the command line).
class ContextNameList : public IContextNameTable {
public:
    ContextNameList() = default;
    explicit ContextNameList(std::vector<std::string> names) : m_names(std::move(names)) {}
    size_t ContextNameCount() const override { return m_names.size(); }
    std::string ContextName(size_t index) const override { return m_names.at(index); }

private:
    std::vector<std::string> m_names;
};

}  // namespace lumo
