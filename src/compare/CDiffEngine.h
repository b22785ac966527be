#pragma once
// The diff engine over the lines of two text streams. Two lines that both hold
// a test-point call are equal exactly when the call starts in the same column,
// whatever its arguments (the tool renumbers steps between versions); other
// lines compare as they are.

#include "compare/CDiffEngineBase.h"
#include "source/IMXTextStream.h"

#include <string>

namespace lumo {

class CDiffEngine : public CDiffEngineBase {
public:
    static constexpr const char* kTestPointKeyword = "__MxTestPoint";
    static constexpr const char* kObjectTestPointKeyword = "MxTestPointDriver.MxTestPoint";

    // Stores both streams (not owned), builds their line indexes, picks the
    // keyword of object-oriented sources and empties the result.
    void SetSequences(IMXTextStream* first, IMXTextStream* second, bool objectOriented);
    void Reset() override;

    const char* TestPointKeyword() const
    {
        return m_objectOriented ? kObjectTestPointKeyword : kTestPointKeyword;
    }

protected:
    bool HasFirstSequence() const override { return m_first != nullptr; }
    bool HasSecondSequence() const override { return m_second != nullptr; }
    int64_t GetFirstCount() const override { return m_first->GetLineCount(); }
    int64_t GetSecondCount() const override { return m_second->GetLineCount(); }
    int Compare(int64_t i1, int64_t i2) override;
    // Line i1 of the first stream against line i2 of the second.
    virtual int CompareElements(IMXTextStream& first, int64_t i1, IMXTextStream& second, int64_t i2);

    IMXTextStream* FirstStream() const { return m_first; }
    IMXTextStream* SecondStream() const { return m_second; }

private:
    IMXTextStream* m_first = nullptr;
    IMXTextStream* m_second = nullptr;
    bool m_objectOriented = false;
    std::string m_line1;
    std::string m_line2;
};

}  // namespace lumo
