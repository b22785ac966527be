/*
 * Aligns two text streams line by line for the base diff engine. SetSequences stores and indexes
 * the streams. Each Compare the base search issues reads both lines into reusable member buffers.
 * Two lines that both contain the test-point keyword are equal when the keyword starts at the same
 * UTF-16 column; all other lines are ordered as plain byte strings.
 */
#include "compare/CDiffEngine.h"

#include "platform/Utf.h"

namespace lumo {

void CDiffEngine::SetSequences(IMXTextStream* first, IMXTextStream* second, bool objectOriented)
{
    m_first = first;
    m_second = second;
    if (m_first != nullptr)
        m_first->BuildIndex();
    if (m_second != nullptr)
        m_second->BuildIndex();
    m_objectOriented = objectOriented;
    // The base reset empties any earlier result, so the items never describe a previous pair of
    // streams.
    CDiffEngineBase::Reset();
}

void CDiffEngine::Reset()
{
    m_first = nullptr;
    m_second = nullptr;
    m_objectOriented = false;
    CDiffEngineBase::Reset();
}

int CDiffEngine::Compare(int64_t i1, int64_t i2)
{
    return CompareElements(*m_first, i1, *m_second, i2);
}

int CDiffEngine::CompareElements(IMXTextStream& first, int64_t i1, IMXTextStream& second, int64_t i2)
{
    first.GetLine(i1, m_line1);
    second.GetLine(i2, m_line2);
    const char* keyword = TestPointKeyword();
    const size_t found1 = m_line1.find(keyword);
    const size_t found2 = m_line2.find(keyword);
    if (found1 != std::string::npos && found2 != std::string::npos) {
        // Columns count UTF-16 units, as an editor shows them.
        const size_t column1 = Utf16Length(std::string_view(m_line1).substr(0, found1));
        const size_t column2 = Utf16Length(std::string_view(m_line2).substr(0, found2));
        return column1 == column2 ? 0 : (column1 < column2 ? -1 : 1);
    }
    const int order = m_line1.compare(m_line2);
    return order == 0 ? 0 : (order < 0 ? -1 : 1);
}

}  // namespace lumo
