#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TThePrintDi;
}

// Lives for the whole run, created at start-up after the main window.
class TThePrintDi : public QDialog
{
    Q_OBJECT

public:
    explicit TThePrintDi(QWidget *parent = nullptr);
    ~TThePrintDi() override;

protected:
    std::unique_ptr<Ui::TThePrintDi> ui;
};

extern TThePrintDi *ThePrintDi;
