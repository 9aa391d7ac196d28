#pragma once

#include "gridwright/output/printoptions.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPrinter;

namespace Ui {
class TThePrintDi;
}

// The print options. Lives for the whole run, created at start-up after the
// main window, so the boxes keep their state from one print to the next.
class TThePrintDi : public QDialog
{
    Q_OBJECT

public:
    explicit TThePrintDi(QWidget *parent = nullptr);
    ~TThePrintDi() override;

    // The printer whose abilities the dialog shows, and the set-up it runs
    // for "Printer setup..." (the main window's).
    void setPrinter(QPrinter *printer, std::function<void()> printerSetup);

    // Offers the code grid boxes only for a codeword puzzle; a codeword
    // puzzle starts without its clues, any other without code grids.
    void prepareFor(bool codeword);
    TPrintOptions options() const;

    void DoPrintSetup();
    void PrintChange();
    void HeadersClick();
    void FillInClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateCollate();

    std::unique_ptr<Ui::TThePrintDi> ui;
    QPrinter *m_printer = nullptr;
    std::function<void()> m_printerSetup;
};
