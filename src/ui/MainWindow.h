#pragma once
// The main frame of the explorer.

#include <QMainWindow>

namespace lumo::ui {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace lumo::ui
