#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAbortPrintDi;
}

// Lives for the whole run, created at start-up after the main window.
class TAbortPrintDi : public QDialog
{
    Q_OBJECT

public:
    explicit TAbortPrintDi(QWidget *parent = nullptr);
    ~TAbortPrintDi() override;

protected:
    std::unique_ptr<Ui::TAbortPrintDi> ui;
};

extern TAbortPrintDi *AbortPrintDi;
