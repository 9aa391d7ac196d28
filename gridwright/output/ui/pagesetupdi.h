#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TPageSetupDi;
}

// Lives for the whole run, created at start-up after the main window.
class TPageSetupDi : public QDialog
{
    Q_OBJECT

public:
    explicit TPageSetupDi(QWidget *parent = nullptr);
    ~TPageSetupDi() override;

protected:
    std::unique_ptr<Ui::TPageSetupDi> ui;
};

extern TPageSetupDi *PageSetupDi;
