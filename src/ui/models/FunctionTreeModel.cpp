/*
 * Builds a module / source file / function tree once from the project's first test environment and
 * serves it through the item-model interface. All nodes live in one flat vector that only grows; a
 * node's position there is its internalId, and each node stores its parent's position and its own
 * row among its siblings, so index and parent need no search. Module and source nodes are made on
 * demand while functions are added, so only modules and files that hold functions appear. Without
 * a test environment the tree stays empty.
 */
#include "ui/models/FunctionTreeModel.h"

#include "project/CRAFuncProp.h"
#include "project/CRAModuleProp.h"
#include "project/CRAProject.h"
#include "project/CRASourceProp.h"
#include "project/CRATestEnv.h"

#include <QFileInfo>
#include <algorithm>
#include <map>

namespace lumo::ui {

namespace {

// Backslashes become slashes first so QFileInfo takes the last component on every platform:
// "src\io\port.c" gives "port.c".
QString FileName(const std::string& path)
{
    QString text = QString::fromStdString(path);
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(text).fileName();
}

}  // namespace

FunctionTreeModel::FunctionTreeModel(const CRAProject& project, QObject* parent) : QAbstractItemModel(parent)
{
    const CRATestEnv* env = project.FirstTestEnv();
    if (env == nullptr)
        return;
    m_root = &env->RootModule();
    // Each module keeps its files in the order they first come up.
    std::map<std::pair<int, const CRASourceProp*>, int> sourceNodes;
    for (const auto& source : env->Sources()) {
        std::vector<CRAFuncProp*> functions;
        for (CRAFuncProp* function : source->Functions())
            if (function != nullptr)
                functions.push_back(function);
        // The stable sort keeps functions with equal first lines in the source's order.
        std::stable_sort(functions.begin(), functions.end(),
                         [](const CRAFuncProp* a, const CRAFuncProp* b) { return a->FirstLine() < b->FirstLine(); });
        for (CRAFuncProp* function : functions) {
            const CRAModuleProp* owner = function->Module();
            // Functions without a module, or owned by the root module, go under a file node at the
            // top (-1).
            const int module = owner != nullptr && owner != m_root ? ModuleNode(owner) : -1;
            // The key is (module node, file), so a file whose functions belong to two modules gets
            // a node under each; the placeholder -1 is replaced by the new file node only on first
            // insertion, and later functions of the pair reuse it.
            auto [found, added] = sourceNodes.try_emplace({module, source.get()}, -1);
            if (added)
                found->second = SourceNode(module, source.get());
            const QString name = QString::fromStdString(function->ShownName());
            m_functionNodes[function] = AddNode(found->second, NodeKind::Function, function,
                                                name.isEmpty() ? QString::fromStdString(function->Name()) : name,
                                                QString::fromStdString(function->QualifiedName()), function->FirstLine());
        }
    }
}

void FunctionTreeModel::SetIcons(const QIcon& module, const QIcon& source, const QIcon& function)
{
    // Slots follow NodeKind's values, which data uses to pick the icon.
    m_icons[0] = module;
    m_icons[1] = source;
    m_icons[2] = function;
}

int FunctionTreeModel::AddNode(int parent, NodeKind kind, const void* object, const QString& name, const QString& tip,
                               int line)
{
    Node node;
    node.kind = kind;
    node.object = object;
    node.name = name;
    node.tip = tip;
    node.line = line;
    node.parent = parent;
    // The sibling list grows before m_nodes does, because pushing into m_nodes can move the nodes
    // and with them the children vector this reference points into.
    std::vector<int>& siblings = parent < 0 ? m_top : m_nodes[size_t(parent)].children;
    node.row = int(siblings.size());
    const int index = int(m_nodes.size());
    siblings.push_back(index);
    m_nodes.push_back(std::move(node));
    return index;
}

int FunctionTreeModel::ModuleNode(const CRAModuleProp* module)
{
    // Module nodes are made once and remembered, and a parent is made first by the recursion, so a
    // sub-module's parent node always exists.
    if (const auto found = m_moduleNodes.find(module); found != m_moduleNodes.end())
        return found->second;
    // The environment's root module is no node of its own.
    const CRAModuleProp* parentModule = module->ParentModule();
    const int parent = parentModule != nullptr && parentModule != m_root ? ModuleNode(parentModule) : -1;
    const int node = AddNode(parent, NodeKind::Module, module, QString::fromStdString(module->Name()),
                             QString::fromStdString(module->Path()));
    m_moduleNodes[module] = node;
    return node;
}

int FunctionTreeModel::SourceNode(int parent, const CRASourceProp* source)
{
    // The source text path is preferred, the stored path used when it is empty; the node shows the
    // file name and the full path as tool tip.
    const std::string& path = source->SourceTextPath().empty() ? source->StoredPath() : source->SourceTextPath();
    return AddNode(parent, NodeKind::Source, source, FileName(path), QString::fromStdString(path));
}

QModelIndex FunctionTreeModel::IndexOf(const CRAFuncProp* function) const
{
    const auto found = m_functionNodes.find(function);
    if (found == m_functionNodes.end())
        return {};
    return createIndex(m_nodes[size_t(found->second)].row, 0, quintptr(found->second));
}

const CRAFuncProp* FunctionTreeModel::FunctionAt(const QModelIndex& index) const
{
    const Node* node = NodeOf(index);
    return node != nullptr && node->kind == NodeKind::Function ? static_cast<const CRAFuncProp*>(node->object)
                                                                : nullptr;
}

const FunctionTreeModel::Node* FunctionTreeModel::NodeOf(const QModelIndex& index) const
{
    // An id outside m_nodes gives null instead of reading past the vector.
    if (!index.isValid() || index.internalId() >= m_nodes.size())
        return nullptr;
    return &m_nodes[size_t(index.internalId())];
}

const std::vector<int>& FunctionTreeModel::ChildrenOf(int node) const
{
    // -1 stands for the invisible root, whose children are the top-level nodes.
    return node < 0 ? m_top : m_nodes[size_t(node)].children;
}

QModelIndex FunctionTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only column 0 of a node has children; both columns of a row carry the same node id.
    if (column < 0 || column >= kColumnCount || (parent.isValid() && parent.column() != 0))
        return {};
    const std::vector<int>& children = ChildrenOf(parent.isValid() ? int(parent.internalId()) : -1);
    if (row < 0 || row >= int(children.size()))
        return {};
    return createIndex(row, column, quintptr(children[size_t(row)]));
}

QModelIndex FunctionTreeModel::parent(const QModelIndex& child) const
{
    const Node* node = NodeOf(child);
    if (node == nullptr || node->parent < 0)
        return {};
    return createIndex(m_nodes[size_t(node->parent)].row, 0, quintptr(node->parent));
}

int FunctionTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(ChildrenOf(parent.isValid() ? int(parent.internalId()) : -1).size());
}

int FunctionTreeModel::columnCount(const QModelIndex&) const { return kColumnCount; }

QVariant FunctionTreeModel::data(const QModelIndex& index, int role) const
{
    const Node* node = NodeOf(index);
    if (node == nullptr)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Only function nodes have a line (0 or more); module and source nodes leave the line cell
        // empty.
        if (index.column() == kLineColumn)
            return node->line >= 0 ? QVariant(node->line) : QVariant();
        return node->name;
    case Qt::ToolTipRole: return node->tip.isEmpty() ? node->name : node->tip;
    case Qt::DecorationRole:
        // int(node->kind) indexes m_icons in SetIcons' order; icons appear only in the name
        // column.
        return index.column() == kNameColumn ? QVariant(m_icons[int(node->kind)]) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == kLineColumn ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case KindRole: return int(node->kind);
    default: return {};
    }
}

QVariant FunctionTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == kNameColumn ? tr("Function") : tr("Line");
}

}  // namespace lumo::ui
