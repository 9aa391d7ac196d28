#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TInstallDi;
}

// The first-run question: which spelling the word lists should favour.
class TInstallDi : public QDialog
{
    Q_OBJECT

public:
    enum Choice { Cancelled, British, American };

    explicit TInstallDi(QWidget *parent = nullptr);
    ~TInstallDi() override;

    static Choice ask(QWidget *parent);

private:
    std::unique_ptr<Ui::TInstallDi> ui;
};
