#pragma once

#include <QWidget>

namespace Ui {
class HelpWindow;
}

// Shows the pages of the manual that ships with the program.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);
    ~HelpWindow() override;

    // Shows page (a file name in the manual's folder) and raises the window.
    void showPage(const QString &page);
    static QString pageForContext(int context);
    static QString helpDir();

    Ui::HelpWindow *ui;
};
