#pragma once

#include "gridwright/output/printtarget.h"

#include <QWidget>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

// A print run's pages on a printer.
class TPrinterTarget : public TPrintTarget
{
public:
    explicit TPrinterTarget(QPrinter &printer);
    ~TPrinterTarget() override;

    QSize PrintableMillimetres() const override;
    int Resolution() const override;
    QString PrinterName() const override;
    bool MakesCopies() const override;
    void SetCopies(int copies) override;
    void SetCollate(bool collate) override;
    bool BeginDoc(const QString &documentName) override;
    QPainter &Canvas() override;
    void NewPage() override;
    int PageNumber() const override { return m_page; }
    void EndDoc() override;
    void Abort() override;
    bool Aborted() const override;

private:
    QPrinter &m_printer;
    std::unique_ptr<QPainter> m_painter;
    int m_page = 0;
};

// The "Print to file" dialog: the chosen file, empty when cancelled. Tests
// put an answer in its place.
extern std::function<QString(QWidget *parent, const QString &proposed)> askPrintFileName;
// Whether a printer is installed; tests put an answer in its place.
extern std::function<bool()> printerInstalled;
