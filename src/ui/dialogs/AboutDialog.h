#pragma once
// The about box: what the program is, its version and how it is started.

class QWidget;

namespace lumo::ui {

void ShowAboutDialog(QWidget* parent);

}  // namespace lumo::ui
