/*
 * Holds fourteen constant column tables, one per export template, and the lookup that hands one
 * out as a span. CRepoExpCSVSetting::ResetToTemplate walks the span in order, so a table's order
 * is the setting's column order and each entry becomes one visible column. A column's title comes
 * from Title: the resource text when titleId is set, else the fixed text.
 */
#include "filter/ExportTemplates.h"

#include "platform/ResourceTexts.h"

namespace lumo {

namespace {

// Thirty columns. Title needs a fixed title wherever the id is 0; across all the tables, only this
// template's first column and its six channel columns use one.
constexpr ExportTemplateColumn kTemplateA[] = {
    {0, 0, "No."}, {77, 20612, nullptr}, {85, 20616, nullptr}, {1, 21395, nullptr},
    {2, 21374, nullptr}, {3, 21398, nullptr}, {50, 21368, nullptr}, {78, 21369, nullptr},
    {4, 21386, nullptr}, {5, 21405, nullptr}, {6, 21403, nullptr}, {7, 21364, nullptr},
    {8, 21388, nullptr}, {9, 21402, nullptr}, {51, 21365, nullptr}, {52, 21366, nullptr},
    {27, 0, "L-Ch1"}, {28, 0, "L-Ch2"}, {29, 0, "L-Ch3"}, {30, 0, "L-Ch4"},
    {31, 0, "A-Ch1"}, {32, 0, "A-Ch2"}, {62, 21384, nullptr}, {10, 21383, nullptr},
    {63, 20559, nullptr}, {64, 20552, nullptr}, {65, 20564, nullptr}, {66, 20563, nullptr},
    {67, 20572, nullptr}, {68, 20571, nullptr},
};
// The kind alone does not fix the title: kind 16 has id 21131 here but 21652 in templates J to N,
// and kind 23 carries three different ids across C, D and E.
constexpr ExportTemplateColumn kTemplateB[] = {
    {2, 21374, nullptr}, {1, 21395, nullptr}, {8, 21388, nullptr}, {11, 21781, nullptr},
    {81, 21665, nullptr}, {12, 21676, nullptr}, {13, 21654, nullptr}, {33, 21663, nullptr},
    {82, 21666, nullptr}, {34, 21784, nullptr}, {40, 21787, nullptr}, {83, 21497, nullptr},
    {84, 21187, nullptr}, {16, 21131, nullptr}, {35, 21136, nullptr}, {36, 21154, nullptr},
    {37, 21155, nullptr}, {41, 21164, nullptr}, {42, 21158, nullptr}, {38, 21156, nullptr},
    {39, 21157, nullptr},
};
constexpr ExportTemplateColumn kTemplateC[] = {
    {2, 21374, nullptr}, {1, 21395, nullptr}, {8, 21388, nullptr}, {17, 21779, nullptr},
    {18, 21455, nullptr}, {48, 21454, nullptr}, {19, 21434, nullptr}, {49, 21433, nullptr},
    {20, 21065, nullptr}, {21, 21675, nullptr}, {22, 21660, nullptr}, {23, 21508, nullptr},
};
constexpr ExportTemplateColumn kTemplateD[] = {
    {2, 21374, nullptr}, {1, 21395, nullptr}, {8, 21388, nullptr}, {24, 21456, nullptr},
    {45, 21453, nullptr}, {25, 21435, nullptr}, {46, 21432, nullptr}, {26, 21066, nullptr},
    {21, 21675, nullptr}, {23, 21511, nullptr},
};
constexpr ExportTemplateColumn kTemplateE[] = {
    {1, 21395, nullptr}, {2, 21374, nullptr}, {3, 21398, nullptr}, {8, 21388, nullptr},
    {23, 21216, nullptr}, {69, 21412, nullptr}, {70, 21353, nullptr}, {71, 21411, nullptr},
    {72, 21410, nullptr}, {73, 21408, nullptr}, {74, 21409, nullptr}, {75, 21352, nullptr},
    {76, 21413, nullptr},
};
constexpr ExportTemplateColumn kTemplateF[] = {
    {80, 21393, nullptr}, {17, 21779, nullptr}, {18, 21455, nullptr}, {48, 21454, nullptr},
    {19, 21434, nullptr}, {49, 21433, nullptr}, {20, 21065, nullptr}, {21, 21675, nullptr},
    {22, 21660, nullptr}, {23, 21508, nullptr},
};
// Template D's columns, with kinds 1, 2, 3 in place of D's leading 2, 1, 8.
constexpr ExportTemplateColumn kTemplateG[] = {
    {1, 21395, nullptr}, {2, 21374, nullptr}, {3, 21398, nullptr}, {24, 21456, nullptr},
    {45, 21453, nullptr}, {25, 21435, nullptr}, {46, 21432, nullptr}, {26, 21066, nullptr},
    {21, 21675, nullptr}, {23, 21511, nullptr},
};
constexpr ExportTemplateColumn kTemplateH[] = {
    {88, 20800, nullptr}, {86, 20805, nullptr}, {87, 20806, nullptr}, {93, 20808, nullptr},
    {94, 20807, nullptr},
};
constexpr ExportTemplateColumn kTemplateI[] = {
    {2, 21374, nullptr}, {1, 21395, nullptr}, {8, 21388, nullptr}, {17, 21779, nullptr},
    {18, 21455, nullptr}, {19, 21434, nullptr}, {20, 21065, nullptr}, {23, 21508, nullptr},
};
// Templates J and K differ only in the title ids of kinds 95 and 96.
constexpr ExportTemplateColumn kTemplateJ[] = {
    {2, 21374, nullptr}, {1, 21395, nullptr}, {8, 21388, nullptr}, {95, 22390, nullptr},
    {96, 22391, nullptr}, {16, 21652, nullptr},
};
constexpr ExportTemplateColumn kTemplateK[] = {
    {2, 21374, nullptr}, {1, 21395, nullptr}, {8, 21388, nullptr}, {95, 22361, nullptr},
    {96, 22362, nullptr}, {16, 21652, nullptr},
};
// Template B cut to its first fourteen columns, with the fourteenth (kind 16) under id 21652
// instead of 21131.
constexpr ExportTemplateColumn kTemplateL[] = {
    {2, 21374, nullptr}, {1, 21395, nullptr}, {8, 21388, nullptr}, {11, 21781, nullptr},
    {81, 21665, nullptr}, {12, 21676, nullptr}, {13, 21654, nullptr}, {33, 21663, nullptr},
    {82, 21666, nullptr}, {34, 21784, nullptr}, {40, 21787, nullptr}, {83, 21497, nullptr},
    {84, 21187, nullptr}, {16, 21652, nullptr},
};
constexpr ExportTemplateColumn kTemplateM[] = {
    {1, 21395, nullptr}, {2, 21374, nullptr}, {3, 21398, nullptr}, {99, 22418, nullptr},
    {100, 22419, nullptr}, {16, 21652, nullptr},
};
constexpr ExportTemplateColumn kTemplateN[] = {
    {1, 21395, nullptr}, {2, 21374, nullptr}, {101, 22420, nullptr}, {16, 21652, nullptr},
};

}  // namespace

// An id of 0 selects the fixed text; any other id goes to ResText, even when a fixed text is also
// set.
std::string ExportTemplateColumn::Title() const
{
    return titleId != 0 ? ResText(titleId) : std::string(fixedTitle);
}

// Each array converts to a span of its full length, so the column count comes from the table
// itself; template H, for example, gives five columns.
std::span<const ExportTemplateColumn> ExportTemplateColumns(ExportTemplate which)
{
    switch (which) {
    case ExportTemplate::A: return kTemplateA;
    case ExportTemplate::B: return kTemplateB;
    case ExportTemplate::C: return kTemplateC;
    case ExportTemplate::D: return kTemplateD;
    case ExportTemplate::E: return kTemplateE;
    case ExportTemplate::F: return kTemplateF;
    case ExportTemplate::G: return kTemplateG;
    case ExportTemplate::H: return kTemplateH;
    case ExportTemplate::I: return kTemplateI;
    case ExportTemplate::J: return kTemplateJ;
    case ExportTemplate::K: return kTemplateK;
    case ExportTemplate::L: return kTemplateL;
    case ExportTemplate::M: return kTemplateM;
    case ExportTemplate::N: return kTemplateN;
    }
    // Reached only for a value outside the enumerators; the empty span leaves ResetToTemplate with
    // no columns.
    return {};
}

}  // namespace lumo
