/*
 * Takes a snapshot of each step's line and state for colouring, orders the snapshots by line, and
 * picks a colour from a snapshot. A snapshot keeps a raw pointer to its step, so the steps must
 * outlive it.
 */
#include "source/CStepColorAttr.h"

#include "project/CRAFuncProp.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"
#include "project/StepFlags.h"

#include <algorithm>
#include <utility>

namespace lumo {

CStepColorAttr StepColorAttrOf(const CRAStepSimple& step)
{
    CStepColorAttr attr;
    attr.line = step.Line();
    attr.executed = step.StateFlag2();
    attr.checked = step.GetCheckState() != CheckState::Off;
    attr.mark1 = step.StoredValue(9) == 1;
    attr.mark2 = step.StoredValue(11) == 1;
    attr.functionCall = StepFlags::StatementKindOf(step.FlagWord()) == StepFlags::kFuncCall;
    attr.step = &step;
    return attr;
}

std::vector<CStepColorAttr> CollectStepColorAttrs(const CRASourceProp& source)
{
    std::vector<CStepColorAttr> attrs;
    for (const CRAFuncProp* function : source.Functions()) {
        if (function == nullptr)
            continue;
        for (const CRAStepSimple* step : function->Steps())
            if (step != nullptr)
                attrs.push_back(StepColorAttrOf(*step));
    }
    const auto byLine = [](const CStepColorAttr& a, const CStepColorAttr& b) { return a.line < b.line; };
    // Steps already in line order are returned as they are, in function and step order.
    if (std::is_sorted(attrs.begin(), attrs.end(), byLine))
        return attrs;
    // The exchange sort puts equal lines in the attacher's order: [5a, 5b, 3] becomes [3, 5b, 5a],
    // because 3 swaps with 5a.
    for (size_t j = 0; j < attrs.size(); ++j)
        for (size_t k = j + 1; k < attrs.size(); ++k)
            if (attrs[k].line < attrs[j].line)
                std::swap(attrs[j], attrs[k]);
    return attrs;
}

ColorType StepLineColor(const CStepColorAttr& attr, bool projectAnalysed)
{
    if (!attr.checked)
        return ColorType::UncheckedStep;
    if (attr.mark2)
        return ColorType::StepMark2;
    // Executed counts only once the project was analysed, and an unchecked state and mark 2 both
    // take precedence over it.
    if (projectAnalysed && attr.executed)
        return ColorType::ExecutedStep;
    return attr.mark1 ? ColorType::StepMark1 : ColorType::Step;
}

ColorType FunctionCallColor(const CStepColorAttr& attr, bool projectAnalysed)
{
    if (!attr.checked)
        return ColorType::UncheckedStep;
    if (projectAnalysed && attr.executed)
        return ColorType::ExecutedStep;
    return attr.mark1 ? ColorType::StepMark1 : ColorType::Step;
}

}  // namespace lumo
