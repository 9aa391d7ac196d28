#pragma once

#include <QDialog>

namespace Ui {
class PleaseWait;
}

// Progress of a generation run, with its Stop button.
class PleaseWait : public QDialog
{
    Q_OBJECT

public:
    explicit PleaseWait(QWidget *parent = nullptr);
    ~PleaseWait() override;

    void CancelCommand_Click();

    Ui::PleaseWait *ui;

signals:
    void stopRequested();

protected:
    // Closing the dialog through its frame stops the run as well.
    void reject() override;
};
