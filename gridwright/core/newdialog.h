#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TNewDialog;
}

// Lives for the whole run, created at start-up after the main window.
class TNewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TNewDialog(QWidget *parent = nullptr);
    ~TNewDialog() override;

protected:
    std::unique_ptr<Ui::TNewDialog> ui;
};

extern TNewDialog *NewDialog;
