/*
 * Builds one checklist of project objects for a filter condition kind and moves ticks between that
 * list and a CRARepViewFilter. The constructor fills a tree from the FilterChoices in the context.
 * Each choosable row stores the object's pointer and a tag telling which list it belongs to, and
 * rows that cannot be ticked carry kNone. DoLoad ticks the rows whose objects the filter names,
 * and Store rewrites the filter's list from the ticked rows in tree order. The search line, All
 * and None act only on shown rows, and the count label is refreshed after each tick change.
 * MakeConditionEditor at the end picks the editor class for each condition kind.
 */
#include "ui/dialogs/ProjectChecklistEditor.h"

#include "filter/FilterChoices.h"
#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRARepViewFilter.h"
#include "project/CRASourceProp.h"
#include "project/CRAStepSimple.h"
#include "ui/dialogs/FilterValueEditors.h"
#include "ui/dialogs/TimeRangeEditor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace lumo::ui {

namespace {

// The object pointer is kept as a quintptr in the item's data, so each read casts it back to the
// class that its tag names.
constexpr int kObjectRole = Qt::UserRole;
// Holds the item's Tag, or kNone for group, placeholder and other rows without a check box;
// ChoosableItems filters on it.
constexpr int kTagRole = Qt::UserRole + 1;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Falls back to the step's number when it has no display text, so that a step never shows as an
// empty row.
QString StepText(const CRAStepSimple& step)
{
    const QString text = Q(step.DisplayText());
    return text.isEmpty() ? QObject::tr("Step %1").arg(int(step.Number().Value())) : text;
}

QString Explanation(int kind)
{
    switch (kind) {
    case kFilterSources: return QObject::tr("The record's step must lie in a ticked source file.");
    case kFilterFunctions: return QObject::tr("The record's step must lie in a ticked function.");
    case kFilterSteps: return QObject::tr("The record must be of a ticked step.");
    case kFilterModules: return QObject::tr("The module of the record's function must be ticked.");
    case kFilterMemberships:
        return QObject::tr("The record's function must belong to a ticked module of the test environment.");
    case kFilterObjectA: return QObject::tr("The module that lists the record's function must be ticked.");
    case kFilterObjectB:
        return QObject::tr("A module or function of the function's own lists, or a name of its name list, must be "
                           "ticked or listed.");
    case kFilterObjectC: return QObject::tr("The entry-role object of the record's step must be ticked.");
    case kFilterObjectD: return QObject::tr("The exit-role object of the record's step must be ticked.");
    case kFilterObjectE:
        return QObject::tr("The third-role function of the record's step must be ticked, or its first extra "
                           "text listed.");
    // Reached by kFilterObjectF and by any kind not listed above.
    default:
        return QObject::tr("The fourth-role function of the record's step must be ticked, or its second extra "
                           "text listed.");
    }
}

// Covers every kind from kFilterObjectA to kFilterObjectF inclusive; DoLoad uses it to decide
// whether stored pointers must be taken as base-class pointers.
bool IsObjectKind(int kind) { return kind >= kFilterObjectA && kind <= kFilterObjectF; }
// Only these three kinds get the extra list of typed names under the tree.
bool HasNames(int kind) { return kind == kFilterObjectB || kind == kFilterObjectE || kind == kFilterObjectF; }

}  // namespace

ProjectChecklistEditor::ProjectChecklistEditor(int kind, const FilterEditorContext& context, QWidget* parent)
    : ConditionEditor(kind, parent),
      m_context(context),
      m_search(new QLineEdit(this)),
      m_tree(new QTreeWidget(this)),
      m_count(new QLabel(this))
{
    m_search->setPlaceholderText(tr("Search (Ctrl+F)"));
    m_search->setClearButtonEnabled(true);
    m_search->setObjectName(QStringLiteral("search"));
    auto* all = new QPushButton(tr("A&ll"), this);
    auto* none = new QPushButton(tr("&None"), this);
    all->setToolTip(tr("Tick every item the search shows"));
    none->setToolTip(tr("Untick every item the search shows"));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->header()->setStretchLastSection(true);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_search, 1);
    bar->addWidget(all);
    bar->addWidget(none);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* note = new QLabel(Explanation(kind), this);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(note);
    layout->addLayout(bar);
    layout->addWidget(m_tree, 3);
    layout->addWidget(m_count);
    // m_names is created only here, so DoLoad and Store test it before touching the names.
    if (HasNames(kind)) {
        layout->addWidget(new QLabel(tr("Names:"), this));
        m_names = new StringListWidget({}, tr("Type a name and press Enter"), this);
        layout->addWidget(m_names, 1);
        connect(m_names, &StringListWidget::changed, this, [this] { Changed(); });
    }

    // For the source trees, the depth passed to FillSourceTree picks the one level that gets check
    // boxes: 1 for sources, 2 for functions, 3 for steps.
    switch (kind) {
    case kFilterSources: FillSourceTree(1); break;
    case kFilterFunctions: FillSourceTree(2); break;
    case kFilterSteps: FillSourceTree(3); break;
    case kFilterModules: FillModuleTree(nullptr); break;
    case kFilterMemberships: FillModuleList(); break;
    // The object kinds show two unticked group rows, Modules and Functions, and only modules and
    // functions can be ticked under them.
    default: {
        auto* modules = AddItem(nullptr, tr("Modules"), kNone, nullptr, false);
        FillModuleTree(modules);
        auto* functions = AddItem(nullptr, tr("Functions"), kNone, nullptr, false);
        // FillSourceTree always appends at the top level. Example: with Modules at 0 and Functions
        // at 1, before is 2, and the new sources at 2, 3 and so on are taken one by one from index
        // 2 until only the two groups remain.
        const int before = m_tree->topLevelItemCount();
        FillSourceTree(2);
        // The source trees were added at the top: move them under "Functions".
        while (m_tree->topLevelItemCount() > before) {
            QTreeWidgetItem* source = m_tree->takeTopLevelItem(before);
            functions->addChild(source);
        }
        modules->setExpanded(true);
        break;
    }
    }
    // The branch column is shown only if some top-level row has children, which is never so for a
    // sources-only or a memberships list.
    bool nested = false;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        nested = nested || m_tree->topLevelItem(i)->childCount() > 0;
    m_tree->setRootIsDecorated(nested);  // a flat list needs no room for branches
    // With no choices at all, a disabled row with no check box explains the empty list; its kNone
    // tag keeps it out of counts and stores.
    if (m_tree->topLevelItemCount() == 0)
        AddItem(nullptr, tr("The project has nothing to choose here."), kNone, nullptr, false)
            ->setFlags(Qt::NoItemFlags);

    // The signals are connected only after the tree is built, so the initial unchecked states set
    // by AddItem fire no Changed.
    connect(m_search, &QLineEdit::textChanged, this, qOverload<const QString&>(&ProjectChecklistEditor::ApplySearch));
    connect(all, &QPushButton::clicked, this, [this] { ChooseAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { ChooseAll(false); });
    // itemChanged also fires for rows without a check box, such as groups that get expanded, so
    // those rows are skipped here.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (item->data(0, kTagRole).toInt() == kNone)
            return;
        UpdateCount();
        Changed();
    });
    UpdateCount();
}

// A row that is not choosable gets kNone instead of the given tag and no check box, even though
// its object pointer is still stored.
QTreeWidgetItem* ProjectChecklistEditor::AddItem(QTreeWidgetItem* parent, const QString& text, Tag tag, void* object,
                                                 bool choosable)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, text);
    item->setData(0, kObjectRole, QVariant::fromValue(quintptr(object)));
    item->setData(0, kTagRole, choosable ? int(tag) : int(kNone));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (choosable) {
        flags |= Qt::ItemIsUserCheckable;
        item->setCheckState(0, Qt::Unchecked);
    }
    item->setFlags(flags);
    return item;
}

// Does nothing without choices. At depth 3 the functions become plain parents of their ticked
// steps, and at depth 1 the function rows are never built.
void ProjectChecklistEditor::FillSourceTree(int depth)
{
    if (m_context.choices == nullptr)
        return;
    for (const FilterChoices::Source& source : m_context.choices->Sources()) {
        auto* sourceItem = AddItem(nullptr, Q(FilterChoices::SourceName(*source.source)), kSource, source.source,
                                   depth == 1);
        if (depth == 1)
            continue;
        for (const FilterChoices::Function& function : source.functions) {
            auto* functionItem = AddItem(sourceItem, Q(FilterChoices::FunctionName(*function.function)), kFunction,
                                         function.function, depth == 2);
            if (depth == 3)
                for (CRAStepSimple* step : function.steps)
                    AddItem(functionItem, StepText(*step), kStep, step, true);
        }
        // Sources start expanded only at depth 2; at depth 3 they start collapsed, because the
        // steps are many.
        sourceItem->setExpanded(depth == 2);
    }
}

// Turns the flat, depth-numbered module sequence into a tree, with the first level placed under
// the given row, or at the top when it is null.
void ProjectChecklistEditor::FillModuleTree(QTreeWidgetItem* under)
{
    if (m_context.choices == nullptr)
        return;
    // parents[d] is the row under which a module of depth d goes. Example: A at depth 0 gives
    // [under, A]; B at depth 1 resizes to 2, goes under A and gives [under, A, B]; C at depth 0
    // resizes to 1 and goes under the given row again.
    std::vector<QTreeWidgetItem*> parents{under};
    for (const FilterChoices::Module& module : m_context.choices->ModuleTree()) {
        parents.resize(size_t(module.depth) + 1);
        QTreeWidgetItem* item =
            AddItem(parents[size_t(module.depth)], Q(FilterChoices::ModuleName(*module.module)), kModule,
                    module.module, true);
        item->setExpanded(true);
        parents.push_back(item);
    }
}

void ProjectChecklistEditor::FillModuleList()
{
    if (m_context.choices == nullptr)
        return;
    for (CRAModuleProp* module : m_context.choices->ModuleList())
        AddItem(nullptr, Q(FilterChoices::ModuleName(*module)), kListModule, module, true);
}

// Walks every row in tree order, hidden ones included, so counts, loads and stores do not depend
// on the search.
std::vector<QTreeWidgetItem*> ProjectChecklistEditor::ChoosableItems() const
{
    std::vector<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, kTagRole).toInt() != kNone)
            items.push_back(*it);
    return items;
}

// The result follows tree order, and Store writes the filter's lists in that order.
std::vector<std::pair<ProjectChecklistEditor::Tag, void*>> ProjectChecklistEditor::Chosen() const
{
    std::vector<std::pair<Tag, void*>> chosen;
    for (QTreeWidgetItem* item : ChoosableItems())
        if (item->checkState(0) == Qt::Checked)
            chosen.emplace_back(Tag(item->data(0, kTagRole).toInt()),
                                reinterpret_cast<void*>(item->data(0, kObjectRole).value<quintptr>()));
    return chosen;
}

// Ticks the first choosable row whose text matches exactly and case-sensitively, and returns false
// if none does. Its signal is not blocked, so the count and Changed follow as for a click.
bool ProjectChecklistEditor::Choose(const QString& text, bool chosen)
{
    for (QTreeWidgetItem* item : ChoosableItems())
        if (item->text(0) == text) {
            item->setCheckState(0, chosen ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    return false;
}

void ProjectChecklistEditor::ChooseAll(bool chosen)
{
    // Blocking stops each setCheckState from emitting itemChanged; the single count update and
    // Changed below replace them.
    const QSignalBlocker block(m_tree);
    for (QTreeWidgetItem* item : ChoosableItems())
        if (!item->isHidden())
            item->setCheckState(0, chosen ? Qt::Checked : Qt::Unchecked);
    UpdateCount();
    Changed();
}

// An empty text shows every row again, and it leaves the expansion as it was.
void ProjectChecklistEditor::ApplySearch(const QString& text)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        ApplySearch(m_tree->topLevelItem(i), text);
}

// Shows an item when it or anything below it matches; an item that matches
// shows all of its children.
bool ProjectChecklistEditor::ApplySearch(QTreeWidgetItem* item, const QString& text)
{
    // The match is a case-insensitive substring. Example: with "main", a source "app.c" does not
    // match, but its function "main" does, so that function's steps are shown, and the source is
    // shown and expanded.
    const bool matches = text.isEmpty() || item->text(0).contains(text, Qt::CaseInsensitive);
    bool childShown = false;
    for (int i = 0; i < item->childCount(); ++i)
        childShown = ApplySearch(item->child(i), matches ? QString() : text) || childShown;
    const bool shown = matches || childShown;
    item->setHidden(!shown);
    if (childShown && !text.isEmpty())
        item->setExpanded(true);
    return shown;
}

// Counts ticked rows over all choosable rows, hidden ones included.
void ProjectChecklistEditor::UpdateCount()
{
    const std::vector<QTreeWidgetItem*> items = ChoosableItems();
    size_t chosen = 0;
    for (QTreeWidgetItem* item : items)
        chosen += item->checkState(0) == Qt::Checked ? 1 : 0;
    m_count->setText(tr("%1 of %2 chosen").arg(chosen).arg(items.size()));
}

// Ticks are set from the filter's pointers; filter objects that no row holds are not shown.
// Loading emits no Changed, because it is no user edit.
void ProjectChecklistEditor::DoLoad(const CRARepViewFilter& filter)
{
    std::set<const void*> chosen;
    auto add = [&](const auto& list) {
        for (const auto* object : list)
            chosen.insert(object);
    };
    const int kind = Kind();
    // Reset on each load, so only the nulls of the filter read last are written back by Store.
    m_nullMemberships = 0;
    switch (kind) {
    case kFilterSources: add(filter.Sources()); break;
    case kFilterFunctions: add(filter.Functions()); break;
    case kFilterSteps: add(filter.Steps()); break;
    case kFilterModules: add(filter.Modules()); break;
    // A null entry goes into the set too, but no choosable row holds a null pointer, so it only
    // adds to the null count.
    case kFilterMemberships:
        add(filter.Memberships());
        for (const CRAModuleProp* module : filter.Memberships())
            m_nullMemberships += module == nullptr ? 1 : 0;
        break;
    default:
        for (const FilterObject& object : filter.Objects(kind))
            chosen.insert(object.object);
        break;
    }
    {
        // Without the blocker, each restored tick would run the itemChanged handler and report a
        // change.
        const QSignalBlocker block(m_tree);
        for (QTreeWidgetItem* item : ChoosableItems()) {
            const void* object = reinterpret_cast<void*>(item->data(0, kObjectRole).value<quintptr>());
            const Tag tag = Tag(item->data(0, kTagRole).toInt());
            // An object list names functions and modules by their base class.
            const void* key = object;
            // The filter keeps these objects as CRAObject pointers, while rows hold the derived
            // pointer. The tag picks the cast so the address matches what the filter holds; only
            // module and function rows are choosable here.
            if (IsObjectKind(kind))
                key = tag == kModule ? static_cast<const void*>(static_cast<CRAObject*>(static_cast<CRAModuleProp*>(
                                           const_cast<void*>(object))))
                                     : static_cast<const void*>(static_cast<CRAObject*>(static_cast<CRAFuncProp*>(
                                           const_cast<void*>(object))));
            item->setCheckState(0, chosen.count(key) ? Qt::Checked : Qt::Unchecked);
        }
    }
    // The names are read from the filter only for kinds that have the names list.
    if (m_names)
        m_names->SetTexts([&] {
            QStringList names;
            for (const std::string& name : filter.ObjectNames(kind))
                names << Q(name);
            return names;
        }());
    UpdateCount();
}

// Each branch clears the filter's list for this kind and refills it from the ticked rows, so
// unticked objects and objects the tree does not show are dropped.
void ProjectChecklistEditor::Store(CRARepViewFilter& filter) const
{
    const int kind = Kind();
    const auto chosen = Chosen();
    switch (kind) {
    case kFilterSources:
        filter.Sources().clear();
        for (const auto& [tag, object] : chosen)
            filter.Sources().push_back(static_cast<CRASourceProp*>(object));
        break;
    case kFilterFunctions:
        filter.Functions().clear();
        for (const auto& [tag, object] : chosen)
            filter.Functions().push_back(static_cast<CRAFuncProp*>(object));
        break;
    case kFilterSteps:
        filter.Steps().clear();
        for (const auto& [tag, object] : chosen)
            filter.Steps().push_back(static_cast<CRAStepSimple*>(object));
        break;
    case kFilterModules:
        filter.Modules().clear();
        for (const auto& [tag, object] : chosen)
            filter.Modules().push_back(static_cast<CRAModuleProp*>(object));
        break;
    // The null count from DoLoad is appended after the ticked modules.
    case kFilterMemberships:
        filter.Memberships().clear();
        for (const auto& [tag, object] : chosen)
            filter.Memberships().push_back(static_cast<CRAModuleProp*>(object));
        // Entries that named no module when read keep their place in the file.
        filter.Memberships().insert(filter.Memberships().end(), size_t(m_nullMemberships), nullptr);
        break;
    // Every row tag other than kModule is stored as a function, since only modules and functions
    // are choosable in object kinds.
    default: {
        std::vector<FilterObject>& objects = filter.Objects(kind);
        objects.clear();
        for (const auto& [tag, object] : chosen) {
            FilterObject entry;
            if (tag == kModule) {
                entry.tag = FilterObject::kModule;
                entry.object = static_cast<CRAModuleProp*>(object);
            } else {
                entry.tag = FilterObject::kFunction;
                entry.object = static_cast<CRAFuncProp*>(object);
            }
            objects.push_back(entry);
        }
        // Kinds without a names list leave the filter's stored names as they are.
        if (m_names) {
            std::vector<std::string>& names = filter.ObjectNames(kind);
            names.clear();
            for (const QString& name : m_names->Texts())
                names.push_back(name.toStdString());
        }
        break;
    }
    }
}

// ---- the editor of each kind

ConditionEditor* MakeConditionEditor(int kind, const FilterEditorContext& context, QWidget* parent)
{
    // Several kinds share one class, which then branches on the kind it is given.
    switch (kind) {
    case kFilterSources:
    case kFilterFunctions:
    case kFilterSteps:
    case kFilterModules:
    case kFilterMemberships:
    case kFilterObjectA:
    case kFilterObjectB:
    case kFilterObjectC:
    case kFilterObjectD:
    case kFilterObjectE:
    case kFilterObjectF: return new ProjectChecklistEditor(kind, context, parent);
    case kFilterStepKinds:
    case kFilterObjectKinds: return new ValueChecklistEditor(kind, parent);
    case kFilterTime: return new TimeRangeEditor(parent);
    case kFilterModuleNames:
    case kFilterMarkTexts:
    case kFilterContextNumbers:
    case kFilterContextNames: return new TextListEditor(kind, context, parent);
    case kFilterMarkTypes: return new MarkTypesEditor(parent);
    case kFilterPerformance: return new PerformanceEditor(parent);
    case kFilterInputs: return new InputsEditor(parent);
    case kFilterCores: return new CoresEditor(context, parent);
    // Any kind not listed here gets an editor whose Store and DoLoad do nothing.
    default: return new SwitchOnlyEditor(kind, parent);
    }
}

}  // namespace lumo::ui
