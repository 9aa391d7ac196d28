#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TEditDi;
}

// Lives for the whole run, created at start-up after the main window.
class TEditDi : public QDialog
{
    Q_OBJECT

public:
    explicit TEditDi(QWidget *parent = nullptr);
    ~TEditDi() override;

protected:
    std::unique_ptr<Ui::TEditDi> ui;
};

extern TEditDi *EditDi;
