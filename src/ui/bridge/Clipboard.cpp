#include "ui/bridge/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace lumo::ui {

namespace {
constexpr int kTextNoClipboard = 20189;
constexpr int kTextRefused = 20190;
}  // namespace

int PutTextOnClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return kTextNoClipboard;
    clipboard->setText(text, QClipboard::Clipboard);
    // The platform may refuse silently (no owner, too large): read it back.
    return clipboard->text(QClipboard::Clipboard) == text ? 0 : kTextRefused;
}

}  // namespace lumo::ui
