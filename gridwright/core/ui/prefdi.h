#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TPrefDi;
}

// Lives for the whole run, created at start-up after the main window.
class TPrefDi : public QDialog
{
    Q_OBJECT

public:
    explicit TPrefDi(QWidget *parent = nullptr);
    ~TPrefDi() override;

protected:
    std::unique_ptr<Ui::TPrefDi> ui;
};

extern TPrefDi *PrefDi;
