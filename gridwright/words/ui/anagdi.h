#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAnagDi;
}

// Lives for the whole run, created at start-up after the main window.
class TAnagDi : public QDialog
{
    Q_OBJECT

public:
    explicit TAnagDi(QWidget *parent = nullptr);
    ~TAnagDi() override;

protected:
    std::unique_ptr<Ui::TAnagDi> ui;
};

extern TAnagDi *AnagDi;
