/*
 * Decides for each report record whether a view filter lets it through. RecordPasses runs the
 * checks in a fixed order: context name, context number and core first, then the step list and the
 * time range. Next come the item conditions of ItemConditions, whose early show skips the rest,
 * and last the marks, inputs and object attributes. Each switched-on kind works out whether the
 * record's item is in that kind's set and passes the answer to Rejects together with the kind.
 */
#include "filter/FilterRecordCheck.h"

#include "source/SourceLanguageKind.h"
#include "filter/ContextNameTable.h"
#include "platform/Exceptions.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepDecision.h"
#include "project/StepFlags.h"
#include "report/CMarkData.h"
#include "report/CMXReportField.h"

namespace lumo {
namespace {

// A step carrying either flag is hidden by the hide-special condition in either mode.
constexpr uint16_t kHiddenSpecialBits = StepFlags::kEventTrigger | StepFlags::kKernelInfo;
// Record stamps per second; stamp / kStampsPerSecond gives whole seconds, so 250000000 gives 2.
constexpr uint64_t kStampsPerSecond = 100000000;

bool IsObjectOrientedStep(const CRAStepSimple& step)
{
    const CRAFuncProp* function = step.Function();
    const CRASourceProp* source = function != nullptr ? function->Source() : nullptr;
    return source != nullptr && IsObjectOrientedLanguage(LanguageKindOf(source->StoredPath()));
}

// Steps of object-oriented sources count as function exits.
uint16_t AdjustedFlags(const CRAStepSimple& step)
{
    const uint16_t f = step.FlagWord();
    if (!IsObjectOrientedStep(step))
        return f;
    // With sub-kind bits the flags are kept and the exit bit is added. Without them, the 0x10 and
    // 0x40 bits are cleared first, so 0x51 becomes 0x01 plus the exit bit.
    if ((f & StepFlags::kSubKindMask) != 0)
        return f | StepFlags::kFuncExit;
    return (f & 0xFFAF) | StepFlags::kFuncExit;
}

int32_t DecisionKindOf(const CRAStepSimple& step)
{
    const auto* decision = dynamic_cast<const CRAStepDecision*>(&step);
    return decision != nullptr ? decision->DecisionType() : 0;
}

bool EntryMatches(uint32_t entry, uint16_t f, uint16_t adjusted, int32_t decisionKind)
{
    // An entry packs a code in its low 16 bits and a value in its high 16; 0x00050000 plus the
    // decision-kind code asks for decision kind 5, and value 0 means any kind except 2, 4, 6 and
    // 7.
    const uint32_t code = entry & 0xFFFF;
    const uint32_t value = entry >> 16;
    // This branch needs the step's whole flag word to equal the code; any other step falls through
    // to the bit tests below.
    if (code == kDecisionKindEntry && f == kDecisionKindEntry) {
        if (value == 0)
            return decisionKind != 2 && decisionKind != 4 && decisionKind != 6 && decisionKind != 7;
        return decisionKind == static_cast<int32_t>(value);
    }
    // Entry and exit entries match when every bit of the entry is in the adjusted flags, so an
    // entry with both bits needs both.
    if ((entry & (StepFlags::kFuncEntry | StepFlags::kFuncExit)) != 0)
        return (adjusted & entry) == entry;
    // Every other entry must equal one of these masked views exactly; some of the views use the
    // adjusted flags and some the raw ones.
    for (uint32_t part : {uint32_t(adjusted & 0x1F), uint32_t(f & 0x80), uint32_t(adjusted & 0x20F),
                          uint32_t(f & 0x800), uint32_t(f & 0x2000)})
        if (entry == part)
            return true;
    return false;
}

const CRAObject* AsObject(const CRAObject* object) { return object; }

}  // namespace

FilterRecordCheck::FilterRecordCheck(const CRARepViewFilter& filter, const FilterCheckInputs& inputs)
    : m_filter(filter), m_inputs(inputs)
{
}

bool FilterRecordCheck::RecordPasses(const FilterRecordContext& record) const
{
    // Each check returns as soon as it fails, so later checks run only for records the earlier
    // ones let through.
    if (!ContextAndCorePass(record) || !StepListPasses(record.step) || !TimePasses(*record.record))
        return false;
    switch (ItemConditions(record.source, record.function, record.step)) {
    case ItemOutcome::Hide: return false;
    case ItemOutcome::ShowEarly: return true;
    case ItemOutcome::Continue: break;
    }
    return MarksAndInputsPass(record) && ObjectAttributesPass(record.function, record.step);
}

bool FilterRecordCheck::ContextNumberPasses(int64_t number) const
{
    if (!m_filter.IsOn(kFilterContextNumbers))
        return true;
    return !Rejects(kFilterContextNumbers, m_filter.InNumberSet(kFilterContextNumbers, static_cast<uint32_t>(number)));
}

bool FilterRecordCheck::ContextNamePasses(int32_t nameIndex) const
{
    const IContextNameTable* names = m_inputs.contextNames;
    // Without a name table, the name condition lets every record through.
    if (!m_filter.IsOn(kFilterContextNames) || names == nullptr)
        return true;
    // A record with no name index passes only in mode 0.
    if (nameIndex < 0)
        return m_filter.Mode(kFilterContextNames) == 0;
    // An index past the table counts as neither a match nor a miss; it throws, and the message
    // holds the index and the table size.
    if (static_cast<size_t>(nameIndex) >= names->ContextNameCount())
        throw InvalidArgumentException("context name index " + std::to_string(nameIndex) + " is beyond the " +
                                       std::to_string(names->ContextNameCount()) + " names of the report");
    return !Rejects(kFilterContextNames,
                    m_filter.InStringSet(kFilterContextNames, names->ContextName(static_cast<size_t>(nameIndex))));
}

bool FilterRecordCheck::ContextAndCorePass(const FilterRecordContext& record) const
{
    if (!ContextNamePasses(record.contextNameIndex))
        return false;
    if (!m_inputs.pass.skipContextNumbers && !ContextNumberPasses(record.contextNumber))
        return false;
    // Without a report field no core can be read, so the core condition is not applied.
    if (m_filter.IsOn(kFilterCores) && m_inputs.pass.field != nullptr) {
        const int core = m_inputs.pass.field->CoreNumber(*record.record);
        const std::vector<uint32_t>& mask = m_filter.CoreMask();
        // Core 37 reads bit 5 of word 1. A negative core becomes a huge index, which falls beyond
        // the mask and passes.
        const size_t word = static_cast<size_t>(core) / 32;
        if (word < mask.size()) {  // a core beyond the mask passes
            const bool set = (mask[word] >> (core % 32) & 1) != 0;
            if (Rejects(kFilterCores, set))
                return false;
        }
    }
    return true;
}

bool FilterRecordCheck::StepListPasses(const CRAStepSimple* step) const
{
    return !m_filter.IsOn(kFilterSteps) ||
           !Rejects(kFilterSteps, step != nullptr && m_filter.InObjectSet(kFilterSteps, step));
}

bool FilterRecordCheck::TimePasses(const MXRecord& record) const
{
    if (!m_filter.IsOn(kFilterTime))
        return true;
    const FilterTimeRange& time = m_filter.Time();
    const uint64_t stamp = record.TimeStamp();
    bool inside = true;
    if (time.timeKind == 1) {
        const int64_t start = m_inputs.pass.startTime;
        if (start == 0)
            return true;  // no calendar time without the report's start
        // Exact whatever start time the report's header holds.
        const __int128 seconds = static_cast<__int128>(start) + stamp / kStampsPerSecond;
        if (!time.calendarStartOpen && seconds < time.calendarStart)
            inside = false;
        if (!time.calendarEndOpen && seconds > time.calendarEnd)
            inside = false;
    } else {
        // Relative bounds are divided by 10 before the comparison, with integer division, so a
        // start of 1005 compares as stamp 100. Both bounds are inclusive, as are the calendar
        // ones.
        if (!time.startOpen && stamp < time.start / 10)
            inside = false;
        if (!time.endOpen && stamp > time.end / 10)
            inside = false;
    }
    return !Rejects(kFilterTime, inside);
}

ItemOutcome FilterRecordCheck::ItemConditions(const CRASourceProp* source, const CRAFuncProp* function,
                                             const CRAStepSimple* step) const
{
    // A missing item hides in mode 1 and ends the test, shown, in mode 0.
    auto noItem = [this](int kind) { return m_filter.Mode(kind) == 1 ? ItemOutcome::Hide : ItemOutcome::ShowEarly; };

    // The conditions run in this order, and the first hide or missing item ends the test, so a
    // record without a step is decided by the step-kind condition before the source condition is
    // looked at.
    if (m_filter.IsOn(kFilterStepKinds)) {
        if (step == nullptr)
            return noItem(kFilterStepKinds);
        const uint16_t f = step->FlagWord();
        const uint16_t adjusted = AdjustedFlags(*step);
        const int32_t decisionKind = DecisionKindOf(*step);
        bool matched = false;
        for (uint32_t entry : m_filter.StepKinds())
            if (EntryMatches(entry, f, adjusted, decisionKind)) {
                matched = true;
                break;
            }
        if (Rejects(kFilterStepKinds, matched))
            return ItemOutcome::Hide;
    }
    if (m_filter.IsOn(kFilterSources)) {
        if (source == nullptr)
            return noItem(kFilterSources);
        if (Rejects(kFilterSources, m_filter.InObjectSet(kFilterSources, source)))
            return ItemOutcome::Hide;
    }
    if (m_filter.IsOn(kFilterFunctions)) {
        if (function == nullptr)
            return noItem(kFilterFunctions);
        if (Rejects(kFilterFunctions, m_filter.InObjectSet(kFilterFunctions, function)))
            return ItemOutcome::Hide;
    }
    // Hide-special needs no Rejects: flagged steps hide in either mode, and records without a step
    // are not affected.
    if (m_filter.IsOn(kFilterHideSpecial) && step != nullptr && (step->FlagWord() & kHiddenSpecialBits) != 0)
        return ItemOutcome::Hide;
    if (m_filter.IsOn(kFilterModules)) {
        if (function == nullptr)
            return noItem(kFilterModules);
        const CRAModuleProp* module = function->Module();
        if (Rejects(kFilterModules, module != nullptr && m_filter.InObjectSet(kFilterModules, module)))
            return ItemOutcome::Hide;
    }
    if (m_filter.IsOn(kFilterMemberships)) {
        if (function == nullptr)
            return noItem(kFilterMemberships);
        bool found = false;
        // Both the listing modules and the entry modules count, and one hit in either is enough.
        for (const auto* list : {&function->ListingModules(), &function->EntryModules()})
            for (const CRAModuleProp* module : *list)
                found = found || m_filter.InObjectSet(kFilterMemberships, module);
        if (Rejects(kFilterMemberships, found))
            return ItemOutcome::Hide;
    }
    if (m_filter.IsOn(kFilterModuleNames)) {
        if (function == nullptr)
            return noItem(kFilterModuleNames);
        const CRAModuleProp* module = function->Module();
        if (Rejects(kFilterModuleNames, module != nullptr && m_filter.InStringSet(kFilterModuleNames, module->Name())))
            return ItemOutcome::Hide;
    }
    return ItemOutcome::Continue;
}

bool FilterRecordCheck::MarksAndInputsPass(const FilterRecordContext& record) const
{
    return MarksPass(record.number) && (!m_filter.IsOn(kFilterInputs) || InputsPass(*record.record));
}

bool FilterRecordCheck::MarksPass(RecordNumber number) const
{
    if (m_filter.IsOn(kFilterMarkTexts) && Rejects(kFilterMarkTexts, MarkTextFound(number)))
        return false;
    return !m_filter.IsOn(kFilterMarkTypes) || !Rejects(kFilterMarkTypes, MarkTypeChosen(number));
}

bool FilterRecordCheck::MarkTextFound(RecordNumber number) const
{
    // Without marks, or with none set, a record has no mark text and no mark type, and an empty
    // text counts as none.
    if (m_inputs.marks == nullptr || m_inputs.marks->IsEmpty())
        return false;
    const std::optional<std::string> text = m_inputs.marks->MarkText(number);
    return text && !text->empty() && m_filter.InStringSet(kFilterMarkTexts, *text);
}

bool FilterRecordCheck::MarkTypeChosen(RecordNumber number) const
{
    if (m_inputs.marks == nullptr || m_inputs.marks->IsEmpty())
        return false;
    // A mark's type is its options word + 1, as the mark type column shows it.
    const std::optional<int32_t> options = m_inputs.marks->MarkOption(number);
    // Options 0 to 2 index the three mark-type flags; any other value, or no mark, counts as not
    // chosen.
    if (!options || *options < 0 || *options > 2)
        return false;
    return m_filter.MarkTypes()[static_cast<size_t>(*options)] != 0;
}

bool FilterRecordCheck::InputsPass(const MXRecord& record) const
{
    const FilterInputs& in = m_filter.Inputs();
    const CMXReportField* field = m_inputs.pass.field;
    const int formatType = field != nullptr ? field->FormatType() : CMXReportField::kDefaultFormatType;
    // Format type 1 keeps the digital inputs in byte 3 and every other format in byte 5; without a
    // field, the default format type decides, and the second analog input reads as 0.
    const uint8_t digital = record.Byte(formatType == 1 ? 3 : 5);
    const uint8_t analog1 = record.Byte(6);
    const uint8_t analog2 = field != nullptr ? field->SecondAnalogInput(record) : 0;
    // Only the watched upper-nibble bits are compared with their wanted levels: mask 0x30 with
    // levels 0x10 matches byte 0x1F, because 0x1F & 0x30 = 0x10 = 0x30 & 0x10.
    const bool levelsMatch = (digital & in.digitalMask & 0xF0) == (in.digitalMask & in.digitalLevels);
    const bool inside1 = in.analog1Low <= analog1 && analog1 <= in.analog1High;
    const bool inside2 = in.analog2Low <= analog2 && analog2 <= in.analog2High;
    // Mode 1 needs every watched input to match, while mode 0 hides the record when any watched
    // input matches.
    if (m_filter.Mode(kFilterInputs) == 1)
        return levelsMatch && (!in.analog1On || inside1) && (!in.analog2On || inside2);
    // The mask test guards the digital part: with mask 0, levelsMatch is always true and would
    // hide every record.
    if (in.digitalMask != 0 && levelsMatch)
        return false;
    return !(in.analog1On && inside1) && !(in.analog2On && inside2);
}

bool FilterRecordCheck::ObjectAttributesPass(const CRAFuncProp* function, const CRAStepSimple* step) const
{
    // Steps without the full-step bits, and records without a step, skip the object conditions.
    if (step == nullptr || (step->FlagWord() & StepFlags::kFullStepBits) == 0)
        return true;
    bool anyOn = false;
    // Each kind number from kFilterObjectA to kFilterObjectKinds is tried in turn; the first
    // verdict of 1 lets the record through, and the first -1 hides it.
    for (int kind = kFilterObjectA; kind <= kFilterObjectKinds; ++kind) {
        if (!m_filter.IsOn(kind))
            continue;
        anyOn = true;
        const int verdict = ObjectAttribute(kind, function, step);
        if (verdict != 0)
            return verdict > 0;
    }
    // When some kind was on but none gave a verdict, the record is hidden; with no kind on, it
    // passes.
    return !anyOn;
}

int FilterRecordCheck::ObjectAttribute(int kind, const CRAFuncProp* function, const CRAStepSimple* step) const
{
    const bool showOnly = m_filter.Mode(kind) == 1;
    // This is null for a step that is not a full step, and that step's role objects and texts then
    // count as absent.
    const auto* full = dynamic_cast<const CRAStepProp*>(step);
    bool found = false;
    switch (kind) {
    case kFilterObjectA:
        if (function == nullptr && showOnly)
            return -1;
        found = function != nullptr && function->Module() != nullptr &&
                m_filter.InObjectSet(kind, AsObject(function->Module()));
        break;
    case kFilterObjectB:
        if (function == nullptr) {
            if (showOnly)
                return -1;
            break;
        }
        for (const CRAModuleProp* module : function->ListingModules())
            found = found || m_filter.InObjectSet(kind, AsObject(module));
        for (const CRAFuncProp* callee : function->Callees())
            found = found || m_filter.InObjectSet(kind, AsObject(callee));
        for (const std::string& name : function->TextList())
            found = found || m_filter.InStringSet(kind, name);
        break;
    case kFilterObjectC:
    case kFilterObjectD: {
        if (step == nullptr && showOnly)
            return -1;
        const CRAObject* object = full == nullptr ? nullptr
                                  : kind == kFilterObjectC ? full->EntryRoleObject()
                                                           : full->ExitRoleObject();
        found = object != nullptr && m_filter.InObjectSet(kind, object);
        break;
    }
    case kFilterObjectE:
    case kFilterObjectF: {
        const CRAFuncProp* role = nullptr;
        std::string text;
        if (full != nullptr) {
            role = kind == kFilterObjectE ? full->ThirdRoleFunction() : full->FourthRoleFunction();
            text = kind == kFilterObjectE ? full->ExtraText1() : full->ExtraText2();
        }
        // A role function decides on its own; without one, an empty text counts as found and a
        // non-empty text must be in the string set.
        if (role != nullptr)
            found = m_filter.InObjectSet(kind, AsObject(role));
        else
            found = text.empty() || m_filter.InStringSet(kind, text);
        break;
    }
    case kFilterObjectKinds:
        // The step's pass kind is used when there is a step, else the function's kind; with
        // neither, nothing is found.
        if (step != nullptr)
            found = m_filter.InNumberSet(kind, static_cast<uint32_t>(step->PassKind()));
        else if (function != nullptr)
            found = m_filter.InNumberSet(kind, static_cast<uint32_t>(function->FunctionKind()));
        break;
    default: break;
    }
    // Returns 1 when found agrees with the mode (found in show only, not found otherwise) and 0 to
    // leave the record to the next kind; -1 comes only from a missing item in show only.
    return found == showOnly ? 1 : 0;
}

bool FilterRecordCheck::StepKindMatches(uint32_t entry, const CRAStepSimple& step)
{
    // Tests one step-kind entry exactly as ItemConditions does, without using a filter.
    return EntryMatches(entry, step.FlagWord(), AdjustedFlags(step), DecisionKindOf(step));
}

}  // namespace lumo
