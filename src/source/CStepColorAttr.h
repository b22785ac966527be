#pragma once
// How one step of the shown source colours its line: the step's line and
// state, taken when the colouring starts.

#include "source/SyntaxColorSettings.h"

#include <cstdint>
#include <vector>

namespace lumo {

class CRASourceProp;
class CRAStepSimple;

struct CStepColorAttr {
    int32_t line = 0;  // 1-based: the function's first line plus the step's line offset
    bool executed = false;
    bool checked = false;
    bool mark1 = false;         // stored value 9 is 1
    bool mark2 = false;         // stored value 11 is 1
    bool functionCall = false;  // statement kind 8: only the call is coloured
    const CRAStepSimple* step = nullptr;
};

CStepColorAttr StepColorAttrOf(const CRAStepSimple& step);

// One attribute per step of the source's functions, in ascending line order.
// Steps on the same line keep the order the step attacher sorts them in (an
// exchange sort, which is not stable), so both agree on which comes first.
std::vector<CStepColorAttr> CollectStepColorAttrs(const CRASourceProp& source);

// The colour of a step line that is not a function call: grey when the step
// is unchecked, else mark 2, executed (once the project was analysed), mark 1,
// or the plain step colour.
ColorType StepLineColor(const CStepColorAttr& attr, bool projectAnalysed);
// The colour of the test point call on a function-call step line (mark 2
// plays no part here).
ColorType FunctionCallColor(const CStepColorAttr& attr, bool projectAnalysed);

}  // namespace lumo
