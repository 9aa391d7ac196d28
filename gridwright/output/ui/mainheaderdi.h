#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TMainHeaderDi;
}

// Lives for the whole run, created at start-up after the main window.
class TMainHeaderDi : public QDialog
{
    Q_OBJECT

public:
    explicit TMainHeaderDi(QWidget *parent = nullptr);
    ~TMainHeaderDi() override;

protected:
    std::unique_ptr<Ui::TMainHeaderDi> ui;
};

extern TMainHeaderDi *MainHeaderDi;
