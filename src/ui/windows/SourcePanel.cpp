/*
 * Pairs one report's function tree with a source view in a splitter, under a caption with a button
 * that folds the tree away. A step shown here selects its function in the tree and, when the step
 * has a file, loads it through the session and goes to its line. The session decides whether a
 * load is needed and whether the panel refuses from then on. Marks come from a caller's marker
 * function after each load. Font, tabs and line numbers come from the shell's settings.
 */
#include "ui/windows/SourcePanel.h"

#include "app/CLumoReport.h"
#include "app/SourceViewInput.h"
#include "platform/HostPath.h"
#include "platform/IProgress.h"
#include "platform/ResourceTexts.h"
#include "project/CRAFuncProp.h"
#include "source/FontSizes.h"
#include "ui/models/FunctionTreeModel.h"
#include "ui/views/SourceView.h"
#include "ui/windows/Icons.h"
#include "ui/windows/Shell.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>

namespace lumo::ui {

namespace {

// The tree's width in the splitter when it counts as folded away.
constexpr int kCollapsedTree = 0;
// Sources up to this size load on the GUI thread (well under a frame).
constexpr uintmax_t kSmallSource = 256 * 1024;

QString FileNameOf(const std::string& path)
{
    QString text = QString::fromStdString(path);
    // Backslashes become slashes so QFileInfo also splits Windows paths; for example "C:\src\a.c"
    // gives "a.c".
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(text).fileName();
}

}  // namespace

SourcePanel::SourcePanel(Shell& shell, CLumoReport& report, const QString& sideName, QWidget* parent)
    : QWidget(parent),
      m_shell(shell),
      m_report(report),
      m_sideName(sideName),
      m_model(std::make_unique<FunctionTreeModel>(report.Project())),
      m_caption(new QLabel(this)),
      m_treeButton(new QToolButton(this)),
      m_splitter(new QSplitter(Qt::Horizontal, this)),
      m_tree(new QTreeView(m_splitter)),
      m_view(new SourceView(m_splitter))
{
    m_model->SetIcons(icons::Module(), icons::SourceFile(), icons::Function());
    m_tree->setModel(m_model.get());
    m_tree->setObjectName(QStringLiteral("FunctionTree"));
    m_tree->setUniformRowHeights(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(FunctionTreeModel::kNameColumn, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(FunctionTreeModel::kLineColumn, QHeaderView::ResizeToContents);
    m_tree->expandAll();
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_view);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setCollapsible(1, false);
    // The tree starts at its remembered width of 220; with stretch factors 0 and 1 the view takes
    // any extra space, and it cannot be collapsed.
    m_splitter->setSizes({m_treeWidth, 600});

    m_treeButton->setIcon(icons::FunctionTree());
    m_treeButton->setAutoRaise(true);
    m_treeButton->setCheckable(true);
    m_treeButton->setChecked(true);
    m_treeButton->setToolTip(tr("Show or hide the function tree"));
    connect(m_treeButton, &QToolButton::clicked, this, &SourcePanel::ToggleTree);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setObjectName(QStringLiteral("SourceCaption"));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(m_treeButton);
    bar->addWidget(m_caption, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_splitter, 1);
    // With nothing loaded yet, the caption is just the side name.
    UpdateCaption(-1);
    ApplySettings();
}

SourcePanel::~SourcePanel() = default;

void SourcePanel::ShowStep(const StepLocation& location)
{
    SelectFunction(location.function);
    // A step without a file only selects its function.
    if (!location.file.empty())
        ShowLine(location.file, location.line);
}

void SourcePanel::SelectFunction(const CRAFuncProp* function)
{
    const QModelIndex index = m_model->IndexOf(function);
    if (!index.isValid())
        return;
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

int SourcePanel::ShowLine(const std::string& file, int64_t line)
{
    if (!m_session.Refuses() && m_session.NeedsLoad(file)) {
        const CSyntaxEdit& scheme = m_shell.app.EnvSettings().ColorScheme();
        SourceColorInput input = SourceColorInputFor(m_report.Project(), file);
        SourceLoadOutcome outcome;
        std::error_code unknown;
        // A size that cannot be read does not fail here; the load then runs as a job, where
        // LoadColoredSource gets the file.
        const auto size = std::filesystem::file_size(LocalPath(file), unknown);
        // The limit is 256 KiB, 262144 bytes; a file of exactly that size still loads in place.
        if (!unknown && size <= kSmallSource) {
            // A small file loads at once; a worker and its progress would cost more.
            outcome = LoadColoredSource(file, std::move(input), scheme);
        } else {
            m_shell.runner.Run([&](IProgress& progress) {
                outcome = LoadColoredSource(file, std::move(input), scheme, &progress, m_documentTitle);
                return 1;
            });
        }
        // The session takes the outcome, successful or not, and the view and marks are refreshed
        // after every load attempt, so a failed load clears what was shown.
        if (m_session.Accept(std::move(outcome), &m_shell.notifier))
            DropDirectiveTable(m_report.Project(), file);
        m_view->SetSource(m_session.Shown(), &scheme);
        RefreshMarks();
    }
    if (m_session.Refuses())
        return 0;
    // A missing line is reported but still returns 1, because the file itself is shown; the
    // caption then keeps its old line.
    if (!m_view->GoToLine(line)) {
        m_shell.notifier.Message(ResText(kTextNoSuchLine));
        return 1;
    }
    UpdateCaption(line);
    return 1;
}

void SourcePanel::SetMarker(Marker marker, const QString& lostTip, const QString& gainedTip)
{
    m_marker = std::move(marker);
    // An empty marker removes the mark column.
    m_view->SetMarkColumn(bool(m_marker), lostTip, gainedTip);
    RefreshMarks();
}

void SourcePanel::RefreshMarks()
{
    const std::string file = ShownFile();
    // With no marker or no file shown, the view gets an empty mark list.
    m_view->SetMarks(m_marker && !file.empty() ? m_marker(file) : std::vector<SourceView::Mark>());
}

std::string SourcePanel::ShownFile() const
{
    const ColoredSource* shown = m_session.Shown();
    return shown != nullptr ? shown->fileName : std::string();
}

int64_t SourcePanel::SelectedLine() const { return m_view->SelectionLast(); }

void SourcePanel::UpdateCaption(int64_t line)
{
    QString text = m_sideName;
    if (const ColoredSource* shown = m_session.Shown()) {
        text += QStringLiteral("  ·  ") + FileNameOf(shown->fileName);
        if (line >= 0)
            text += QStringLiteral("  ·  ") + tr("line %1").arg(line + 1);
        m_caption->setToolTip(QString::fromStdString(shown->fileName));
    } else if (m_session.Refuses()) {
        text += QStringLiteral("  ·  ") + tr("the source file could not be opened");
    }
    m_caption->setText(text);
}

void SourcePanel::ToggleTree()
{
    QList<int> sizes = m_splitter->sizes();
    // Folding stores the tree's width and gives it to the view: {220, 600} becomes {0, 820}.
    // Unfolding takes it back, but leaves the view at least 100: {0, 820} becomes {220, 600},
    // while {0, 250} becomes {220, 100}.
    if (sizes.value(0) > kCollapsedTree) {
        m_treeWidth = sizes[0];
        sizes[1] += sizes[0] - kCollapsedTree;
        sizes[0] = kCollapsedTree;
    } else {
        sizes[1] = std::max(100, sizes[1] - m_treeWidth);
        sizes[0] = m_treeWidth;
    }
    m_splitter->setSizes(sizes);
    // The button is set from the resulting sizes rather than flipped, so it stays in step with the
    // splitter.
    m_treeButton->setChecked(!TreeCollapsed());
}

bool SourcePanel::TreeCollapsed() const { return m_splitter->sizes().value(0) <= kCollapsedTree; }

void SourcePanel::ApplySettings()
{
    const CRAEnvDataEx& env = m_shell.app.EnvSettings();
    SourceView::Settings settings;
    // Line numbers come from the shared display settings, the rest from the application's
    // environment settings; the view is recoloured once they are all in place.
    settings.lineNumbers = m_shell.display.SourceLineNumbers();
    settings.tabSize = env.TabSize();
    settings.fontPoints = FontPointsForIndex(env.FontSizeIndex());
    settings.fontFace = QString::fromStdString(env.FontFace());
    m_view->SetSettings(settings);
    m_view->Recolored();
}

}  // namespace lumo::ui
