#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAbortPrintDi;
}

// The progress window of a print: which puzzle prints on which printer,
// and Cancel. It has no close box; the run hides it when it ends.
class TAbortPrintDi : public QDialog
{
    Q_OBJECT

public:
    explicit TAbortPrintDi(QWidget *parent = nullptr);
    ~TAbortPrintDi() override;

    void setMessages(const QString &name, const QString &printer);
    QString nameText() const;
    QString printerText() const;

    void DoAbort();

signals:
    // Cancel was pressed; the running print stops at its next step.
    void aborted();

protected:
    void reject() override;

private:
    std::unique_ptr<Ui::TAbortPrintDi> ui;
};
