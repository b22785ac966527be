#pragma once
// The functions of a report's test environment as a tree for the step
// tracers: modules (with their sub-modules), under each the source files of
// its functions, under each file the functions in line order. Functions
// that no module lists stand under their source files at the top. Built
// once from the project; a tracer selects the function of the current step.

#include <QAbstractItemModel>
#include <QIcon>
#include <unordered_map>
#include <vector>

namespace lumo {
class CRAFuncProp;
class CRAModuleProp;
class CRAProject;
class CRASourceProp;
}  // namespace lumo

namespace lumo::ui {

class FunctionTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class NodeKind { Module, Source, Function };
    enum Role { KindRole = Qt::UserRole + 1 };
    enum Column { kNameColumn = 0, kLineColumn = 1, kColumnCount = 2 };

    explicit FunctionTreeModel(const CRAProject& project, QObject* parent = nullptr);

    void SetIcons(const QIcon& module, const QIcon& source, const QIcon& function);
    // The function's node; invalid when the tree does not hold it.
    QModelIndex IndexOf(const CRAFuncProp* function) const;
    const CRAFuncProp* FunctionAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Node {
        NodeKind kind = NodeKind::Module;
        const void* object = nullptr;
        QString name;
        QString tip;
        int line = -1;
        int parent = -1;  // index into m_nodes; -1 for the top
        int row = 0;      // place among its parent's children
        std::vector<int> children;
    };

    int AddNode(int parent, NodeKind kind, const void* object, const QString& name, const QString& tip, int line = -1);
    int ModuleNode(const CRAModuleProp* module);
    int SourceNode(int parent, const CRASourceProp* source);
    const Node* NodeOf(const QModelIndex& index) const;
    const std::vector<int>& ChildrenOf(int node) const;

    const CRAModuleProp* m_root = nullptr;
    std::vector<Node> m_nodes;
    std::vector<int> m_top;
    std::unordered_map<const void*, int> m_moduleNodes;
    std::unordered_map<const CRAFuncProp*, int> m_functionNodes;
    QIcon m_icons[3];
};

}  // namespace lumo::ui
