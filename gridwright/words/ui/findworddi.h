#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFindWordDi;
}

// Lives for the whole run, created at start-up after the main window.
class TFindWordDi : public QDialog
{
    Q_OBJECT

public:
    explicit TFindWordDi(QWidget *parent = nullptr);
    ~TFindWordDi() override;

protected:
    std::unique_ptr<Ui::TFindWordDi> ui;
};

extern TFindWordDi *FindWordDi;
