#pragma once
// Line streams in memory for the source diff and step attacher tests.

#include "compare/CDiffItem.h"
#include "compare/CWVProjSourceDiff.h"
#include "source/IMXTextStream.h"

#include <string>
#include <vector>

namespace lumo::test {

class LineStream : public IMXTextStream {
public:
    explicit LineStream(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    void BuildIndex() override { ++indexBuilds; }
    bool GetLine(int64_t index, std::string& line) override
    {
        line.clear();
        if (index < 0 || index >= GetLineCount())
            return false;
        line = m_lines[static_cast<size_t>(index)];
        return true;
    }
    int64_t GetLineCount() const override { return static_cast<int64_t>(m_lines.size()); }

    int indexBuilds = 0;

private:
    std::vector<std::string> m_lines;
};

// The merged items of the source diff of two line lists.
inline std::vector<CDiffItem> SourceDiffBlocks(const std::vector<std::string>& first,
                                               const std::vector<std::string>& second, bool objectOriented = false)
{
    LineStream stream1(first), stream2(second);
    CWVProjSourceDiff diff;
    diff.SetSequences(&stream1, &stream2, objectOriented);
    NullProgress progress;
    diff.Run(&progress, true);
    return diff.Items();
}

}  // namespace lumo::test
