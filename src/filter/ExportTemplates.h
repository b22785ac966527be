#pragma once
// The column templates of the host's export settings: the columns a setting
// starts from, each with its kind and its title (a resource text, or a fixed
// text where the host uses one). Every template column is visible.

#include <cstdint>
#include <span>
#include <string>

namespace lumo {

enum class ExportTemplate { A, B, C, D, E, F, G, H, I, J, K, L, M, N };
inline constexpr int kExportTemplateCount = 14;

struct ExportTemplateColumn {
    int32_t kind;
    int titleId;              // resource text of the title, or 0
    const char* fixedTitle;   // the title itself when titleId is 0

    std::string Title() const;
};

std::span<const ExportTemplateColumn> ExportTemplateColumns(ExportTemplate which);

}  // namespace lumo
