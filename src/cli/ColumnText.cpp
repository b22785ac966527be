/*
 * Prints collected rows as aligned text columns. Print first takes each column's width as the most
 * shown characters among its title and every row's cell in it. It then sends the title line and
 * each row through one line builder that pads, aligns, joins and trims each line.
 */
#include "cli/ColumnText.h"

#include <algorithm>
#include <cstdio>

namespace lumo::cli {
namespace {

// Characters as shown: UTF-8 continuation bytes take no column.
size_t ShownWidth(const std::string& text)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é", two bytes,
    // counts as one column.
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string FormattedNumber(const char* format, double value)
{
    char text[32];
    // snprintf writes at most 31 characters plus the terminator, so a longer result is cut short
    // rather than overflowing the buffer.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void ColumnText::Print(std::ostream& out) const
{
    std::vector<size_t> widths;
    for (const Column& column : m_columns)
        widths.push_back(ShownWidth(column.title));
    // Cells past the column count are ignored, and a short row leaves the width to the title and
    // the other rows.
    for (const auto& row : m_rows)
        for (size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], ShownWidth(row[c]));
    auto printLine = [&](auto cellOf) {
        std::string line;
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const std::string cell = cellOf(c);
            const std::string padding(widths[c] - ShownWidth(cell), ' ');
            if (c > 0)
                line += "  ";
            line += m_columns[c].align == Align::Right ? padding + cell : cell + padding;
        }
        // Trims trailing padding. An all-blank line gives npos + 1, which wraps to 0, so the whole
        // line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    };
    printLine([&](size_t c) { return m_columns[c].title; });
    for (const auto& row : m_rows)
        printLine([&](size_t c) { return c < row.size() ? row[c] : std::string(); });
}

}  // namespace lumo::cli
