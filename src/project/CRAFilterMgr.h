#pragma once
// The view filters of a profile: six filters bound to the project, of which
// the first five are stored, and the index of the current one.

#include "project/CRARepViewFilter.h"

#include <array>
#include <memory>

namespace lumo {

class CRAFilterMgr {
public:
    static constexpr size_t kFilterCount = 6;
    static constexpr size_t kStoredFilters = 5;
    static constexpr int32_t kVersion = 115;

    explicit CRAFilterMgr(CRAProject* project = nullptr);

    void SetProject(CRAProject* project);
    CRAProject* Project() const { return m_project; }

    CRARepViewFilter& Filter(size_t index) { return m_filters.at(index); }
    const CRARepViewFilter& Filter(size_t index) const { return m_filters.at(index); }
    int32_t CurrentIndex() const { return m_current; }
    void SetCurrentIndex(int32_t index) { m_current = index; }
    // The current filter; the first one when the stored index is out of range.
    CRARepViewFilter& CurrentFilter()
    {
        const bool valid = m_current >= 0 && static_cast<size_t>(m_current) < kFilterCount;
        return m_filters[valid ? static_cast<size_t>(m_current) : 0];
    }

    // Clears each of the six filters.
    void ClearAll();

    // A version above 115 is a user exception.
    void Serialize(ArchiveReader& ar);
    void Serialize(ArchiveWriter& ar) const;

private:
    CRAProject* m_project = nullptr;
    std::array<CRARepViewFilter, kFilterCount> m_filters;
    int32_t m_current = 0;
};

}  // namespace lumo
