/*
 * Reads the JSON that the filter command prints back into a CRARepViewFilter and stores it.
 * ReadFilterJson checks each condition's kind, on and mode fields itself and hands its items to
 * Reader. Reader converts the items by kind, resolving source, function, module and step names
 * through a FilterChoices built on the filter's project. Every problem throws std::runtime_error,
 * prefixed with the condition number when one applies. StoreFilterFromJson fills a cleared filter
 * from the file, rejects it on a blocking problem, and only then copies it over the report's
 * filter and writes the settings.
 */
#include "cli/FilterJson.h"

#include "app/CLumoReport.h"
#include "filter/FilterChoices.h"
#include "filter/FilterProblems.h"
#include "project/CRARepViewFilter.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

namespace lumo::cli {

namespace {

using Json = nlohmann::ordered_json;

// Kind 0 marks an error not tied to one condition, so no prefix is added. Example: kind 5 with
// "low is out of range" gives "condition 5: low is out of range".
[[noreturn]] void Fail(int kind, const std::string& text)
{
    throw std::runtime_error(kind > 0 ? "condition " + std::to_string(kind) + ": " + text : text);
}

// Only JSON integers are accepted, so 1.0 and "1" are rejected. Unsigned values are checked only
// against T's maximum. Signed values are checked against T's minimum, and positive ones against
// its maximum by comparing as uint64_t. Example for uint8_t: 255 passes, while 300 and -1 fail.
template <typename T> T Number(const Json& value, int kind, const char* what)
{
    if (!value.is_number_integer())
        Fail(kind, std::string(what) + " must be a whole number");
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number > uint64_t(std::numeric_limits<T>::max()))
            Fail(kind, std::string(what) + " is out of range");
        return T(number);
    }
    const int64_t number = value.get<int64_t>();
    if (number < int64_t(std::numeric_limits<T>::min()) ||
        (number > 0 && uint64_t(number) > uint64_t(std::numeric_limits<T>::max())))
        Fail(kind, std::string(what) + " is out of range");
    return T(number);
}

const Json& ArrayOf(const Json& value, int kind)
{
    if (!value.is_array())
        Fail(kind, "items must be a list");
    return value;
}

std::string Text(const Json& value, int kind)
{
    if (!value.is_string())
        Fail(kind, "an item must be a text");
    return value.get<std::string>();
}

// find reports through ambiguous whether more than one object has the name. An unknown name is
// reported before an ambiguous one. The result is the object pointer that find returned.
template <typename Find> auto Resolve(const Json& value, int kind, const char* what, Find find)
{
    const std::string name = Text(value, kind);
    bool ambiguous = false;
    auto* object = find(name, ambiguous);
    if (object == nullptr)
        Fail(kind, std::string("unknown ") + what + " \"" + name + "\"");
    if (ambiguous)
        Fail(kind, std::string("more than one ") + what + " is named \"" + name + "\"");
    return object;
}

std::vector<std::string> Texts(const Json& items, int kind)
{
    std::vector<std::string> texts;
    for (const Json& item : ArrayOf(items, kind))
        texts.push_back(Text(item, kind));
    return texts;
}

template <typename T> std::vector<T> Numbers(const Json& items, int kind)
{
    std::vector<T> numbers;
    for (const Json& item : ArrayOf(items, kind))
        numbers.push_back(Number<T>(item, kind, "an item"));
    return numbers;
}

// A value that is not an object also reads as a missing member, so a wrong shape gives the same
// message.
const Json& Member(const Json& object, const char* name, int kind)
{
    if (!object.is_object() || !object.contains(name))
        Fail(kind, std::string("\"") + name + "\" is missing");
    return object.at(name);
}

bool Flag(const Json& value, int kind, const char* what)
{
    if (!value.is_boolean())
        Fail(kind, std::string(what) + " must be true or false");
    return value.get<bool>();
}

// A bound: null for open, else the value.
template <typename T> void Bound(const Json& object, const char* name, int kind, bool& open, T& value)
{
    // An open bound stores 0 instead of keeping the previous value.
    const Json& bound = Member(object, name, kind);
    open = bound.is_null();
    value = open ? T(0) : Number<T>(bound, kind, name);
}

// Reader dereferences the filter's project to build its FilterChoices, so the project must not be
// null. ReadFilterJson checks this before it constructs a Reader.
class Reader {
public:
    explicit Reader(CRARepViewFilter& filter) : m_filter(filter), m_choices(*filter.Project()) {}

    // Source, function, module, step, membership and object lists are appended to, while the other
    // kinds replace their values. ReadFilterJson rejects a kind given twice, so each list is
    // filled once per document.
    void Items(int kind, const Json& items)
    {
        CRARepViewFilter& f = m_filter;
        const FilterChoices& c = m_choices;
        auto source = [&](const std::string& n, bool& a) { return c.FindSource(n, a); };
        auto function = [&](const std::string& n, bool& a) { return c.FindFunction(n, a); };
        switch (kind) {
        case kFilterSources:
            for (const Json& item : ArrayOf(items, kind))
                f.Sources().push_back(Resolve(item, kind, "source", source));
            break;
        case kFilterFunctions:
            for (const Json& item : ArrayOf(items, kind))
                f.Functions().push_back(Resolve(item, kind, "function", function));
            break;
        case kFilterStepKinds: f.StepKinds() = Numbers<uint32_t>(items, kind); break;
        case kFilterTime: Time(items); break;
        case kFilterModules:
            for (const Json& item : ArrayOf(items, kind))
                f.Modules().push_back(Resolve(item, kind, "module", [&](const std::string& n, bool& a) {
                    return c.FindTreeModule(n, a);
                }));
            break;
        case kFilterModuleNames: f.ModuleNames() = Texts(items, kind); break;
        case kFilterMarkTexts: f.MarkTexts() = Texts(items, kind); break;
        // The three flags are reset first, so only the listed types end up set; a type listed
        // twice simply sets the same flag again.
        case kFilterMarkTypes:
            f.MarkTypes() = {0, 0, 0};
            for (const Json& item : ArrayOf(items, kind)) {
                const int type = Number<int>(item, kind, "a mark type");
                if (type < 1 || type > 3)
                    Fail(kind, "mark types are 1, 2 and 3");
                f.MarkTypes()[size_t(type - 1)] = 1;
            }
            break;
        case kFilterSteps:
            for (const Json& item : ArrayOf(items, kind))
                f.Steps().push_back(Resolve(item, kind, "step", [&](const std::string& n, bool& a) {
                    return c.FindStep(n, a);
                }));
            break;
        // Both "low" and "high" are required and must fit int32_t.
        case kFilterPerformance:
            f.PerformanceLow() = Number<int32_t>(Member(items, "low", kind), kind, "low");
            f.PerformanceHigh() = Number<int32_t>(Member(items, "high", kind), kind, "high");
            break;
        case kFilterInputs: Inputs(items); break;
        // A null membership is kept as a null entry, matching how the filter command prints one.
        case kFilterMemberships:
            for (const Json& item : ArrayOf(items, kind))
                f.Memberships().push_back(item.is_null() ? nullptr
                                                         : Resolve(item, kind, "module", [&](const std::string& n, bool& a) {
                                                               return c.FindListModule(n, a);
                                                           }));
            break;
        // Kinds A, C and D take a plain list of objects. Kinds B, E and F take an object holding
        // "objects" and "names".
        case kFilterObjectA: case kFilterObjectC: case kFilterObjectD: Objects(kind, items); break;
        case kFilterObjectB: case kFilterObjectE: case kFilterObjectF:
            Objects(kind, Member(items, "objects", kind));
            f.ObjectNames(kind) = Texts(Member(items, "names", kind), kind);
            break;
        case kFilterObjectKinds: f.ObjectKinds() = Numbers<uint32_t>(items, kind); break;
        case kFilterCores: Cores(items); break;
        case kFilterContextNumbers: f.ContextNumbers() = Numbers<uint32_t>(items, kind); break;
        case kFilterContextNames: f.ContextNames() = Texts(items, kind); break;
        default: break;  // conditions 11 and 21 carry no items
        }
    }

private:
    void Time(const Json& items)
    {
        FilterTimeRange& t = m_filter.Time();
        t.timeKind = Number<int32_t>(Member(items, "timeKind", kFilterTime), kFilterTime, "timeKind");
        Bound(items, "start", kFilterTime, t.startOpen, t.start);
        Bound(items, "end", kFilterTime, t.endOpen, t.end);
        Bound(items, "calendarStart", kFilterTime, t.calendarStartOpen, t.calendarStart);
        Bound(items, "calendarEnd", kFilterTime, t.calendarEndOpen, t.calendarEnd);
    }

    void Inputs(const Json& items)
    {
        const int kind = kFilterInputs;
        FilterInputs& in = m_filter.Inputs();
        in.digitalMask = Number<uint8_t>(Member(items, "digitalMask", kind), kind, "digitalMask");
        in.digitalLevels = Number<uint8_t>(Member(items, "digitalLevels", kind), kind, "digitalLevels");
        const Json& a1 = Member(items, "analog1", kind);
        in.analog1On = Flag(Member(a1, "on", kind), kind, "on");
        in.analog1Low = Number<uint8_t>(Member(a1, "low", kind), kind, "low");
        in.analog1High = Number<uint8_t>(Member(a1, "high", kind), kind, "high");
        const Json& a2 = Member(items, "analog2", kind);
        in.analog2On = Flag(Member(a2, "on", kind), kind, "on");
        in.analog2Low = Number<uint8_t>(Member(a2, "low", kind), kind, "low");
        in.analog2High = Number<uint8_t>(Member(a2, "high", kind), kind, "high");
    }

    void Objects(int kind, const Json& items)
    {
        for (const Json& item : ArrayOf(items, kind)) {
            FilterObject object;
            if (item.is_object() && item.contains("module")) {
                object.tag = FilterObject::kModule;
                object.object = Resolve(item.at("module"), kind, "module", [&](const std::string& n, bool& a) {
                    return m_choices.FindTreeModule(n, a);
                });
            } else if (item.is_object() && item.contains("function")) {
                object.tag = FilterObject::kFunction;
                object.object = Resolve(item.at("function"), kind, "function", [&](const std::string& n, bool& a) {
                    return m_choices.FindFunction(n, a);
                });
            } else {
                Fail(kind, "an object must be {\"module\": NAME} or {\"function\": NAME}");
            }
            m_filter.Objects(kind).push_back(object);
        }
    }

    void Cores(const Json& items)
    {
        std::vector<uint32_t>& mask = m_filter.CoreMask();
        // The mask is reset to two 32-bit words. Each core sets bit core%32 of word core/32; for
        // example, core 35 sets bit 3 of word 1.
        mask.assign(2, 0);
        for (const Json& item : ArrayOf(items, kFilterCores)) {
            const int core = Number<int>(item, kFilterCores, "a core");
            if (core < 0 || core > kHighestFilterCore)
                Fail(kFilterCores, "core " + std::to_string(core) + " is beyond 0 to 63");
            mask[size_t(core / 32)] |= 1u << (core % 32);
        }
    }

    CRARepViewFilter& m_filter;
    FilterChoices m_choices;
};

}  // namespace

// The input may be the whole printed document, an object with "conditions", or the bare conditions
// array. Fields "on", "mode" and "items" are each optional, and an absent field leaves that part
// of the filter as it was. Mode is checked to be 0 or 1 for every kind but is never set for
// condition 11. RebuildSets runs once, after all conditions are read.
void ReadFilterJson(const Json& document, CRARepViewFilter& filter)
{
    if (filter.Project() == nullptr)
        Fail(0, "the filter has no project");
    const Json& conditions = document.is_object() ? Member(document, "conditions", 0) : document;
    if (!conditions.is_array())
        Fail(0, "\"conditions\" must be a list");
    Reader reader(filter);
    std::set<int> seen;
    for (const Json& condition : conditions) {
        const int kind = Number<int>(Member(condition, "kind", 0), 0, "kind");
        if (kind < CRARepViewFilter::kFirstKind || kind > CRARepViewFilter::kLastKind)
            Fail(0, "unknown condition kind " + std::to_string(kind));
        // A kind given twice is rejected before any of its fields are applied.
        if (!seen.insert(kind).second)
            Fail(kind, "given twice");
        if (condition.contains("on"))
            filter.SetOn(kind, Flag(condition.at("on"), kind, "\"on\""));
        if (condition.contains("mode")) {
            const int mode = Number<int>(condition.at("mode"), kind, "mode");
            if (mode != 0 && mode != 1)
                Fail(kind, "mode must be 0 (hide) or 1 (show only)");
            if (kind != kFilterCondition11)
                filter.SetMode(kind, mode);
        }
        if (condition.contains("items"))
            reader.Items(kind, condition.at("items"));
    }
    filter.RebuildSets();
}

// This fails at once when the report has no filter to replace. The new filter starts cleared; with
// an empty path, as for --clear, the cleared filter is stored. Parse and reader errors are
// rethrown with the path in front. The report's filter is replaced only after every check has
// passed, so a bad file leaves it as it was. A failed write reports FilterSettingsError.
void StoreFilterFromJson(CLumoReport& report, const std::string& path)
{
    CRARepViewFilter* stored = report.ViewFilter();
    if (stored == nullptr)
        Fail(0, "the test environment has no profile to carry a view filter");
    CRARepViewFilter filter(&report.Project());
    filter.Clear(0);
    if (!path.empty()) {
        std::ifstream in(path);
        if (!in)
            Fail(0, path + ": cannot be read");
        Json document;
        try {
            document = Json::parse(in);
        } catch (const nlohmann::json::exception& e) {
            Fail(0, path + ": not valid JSON (" + e.what() + ")");
        }
        try {
            ReadFilterJson(document, filter);
        } catch (const std::runtime_error& e) {
            Fail(0, path + ": " + e.what());
        }
        // A blocking problem is tested only for a filter read from a file, not for the cleared
        // one.
        if (const std::string problem = FirstBlockingProblem(filter); !problem.empty())
            Fail(0, path + ": " + problem);
    }
    *stored = filter;
    if (!report.WriteFilterSettings())
        Fail(0, report.FilterSettingsError());
}

}  // namespace lumo::cli
