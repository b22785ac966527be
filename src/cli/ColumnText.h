#pragma once
// Text output in aligned columns: every cell padded to the widest cell of its
// column (titles included), numbers to the right, words to the left, two
// spaces between columns. Rows are collected and printed at once.

#include <ostream>
#include <string>
#include <vector>

namespace lumo::cli {

// A number for a cell, printed with a printf format for one double ("%.1f").
std::string FormattedNumber(const char* format, double value);

class ColumnText {
public:
    enum class Align { Left, Right };
    struct Column {
        std::string title;
        Align align = Align::Left;
    };

    explicit ColumnText(std::vector<Column> columns) : m_columns(std::move(columns)) {}
    // One cell per column; missing cells are empty.
    void Add(std::vector<std::string> cells) { m_rows.push_back(std::move(cells)); }
    void Print(std::ostream& out) const;

private:
    std::vector<Column> m_columns;
    std::vector<std::vector<std::string>> m_rows;
};

}  // namespace lumo::cli
