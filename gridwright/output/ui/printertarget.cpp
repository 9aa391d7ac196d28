/*
 * Adapts a QPrinter to the TPrintTarget interface. The constructor sets the printer to print to
 * the device rather than to a file, inside the page margins. BeginDoc opens a QPainter on the
 * printer, Canvas hands that painter out, NewPage moves both the printer and the page count on,
 * and EndDoc or Abort closes the painter. Canvas, NewPage and EndDoc use the painter without
 * checking it, so they need a BeginDoc that returned true. The two replaceable functions wrap the
 * save dialog and the installed-printer check.
 */
#include "printertarget.h"

#include <QFileDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

std::function<QString(QWidget *, const QString &)> askPrintFileName
    = [](QWidget *parent, const QString &proposed) {
          return QFileDialog::getSaveFileName(parent, QStringLiteral("Print to file"), proposed,
                                              QStringLiteral("Printer file (*.pdf)"));
      };

std::function<bool()> printerInstalled
    = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };

TPrinterTarget::TPrinterTarget(QPrinter &printer) : m_printer(printer)
{
    m_printer.setOutputFileName(QString());
    m_printer.setFullPage(false);
}

TPrinterTarget::~TPrinterTarget()
{
    // A run that was begun but never ended is aborted rather than left open.
    if (m_painter)
        Abort();
}

QSize TPrinterTarget::PrintableMillimetres() const
{
    const QRectF rect = m_printer.pageRect(QPrinter::Millimeter);
    // The sizes are truncated to whole millimetres, so 190.9 mm counts as 190.
    return QSize(int(rect.width()), int(rect.height()));
}

int TPrinterTarget::Resolution() const
{
    return m_printer.resolution();
}

QString TPrinterTarget::PrinterName() const
{
    return m_printer.printerName();
}

bool TPrinterTarget::MakesCopies() const
{
    return m_printer.supportsMultipleCopies();
}

void TPrinterTarget::SetCopies(int copies)
{
    m_printer.setCopyCount(copies);
}

void TPrinterTarget::SetCollate(bool collate)
{
    m_printer.setCollateCopies(collate);
}

bool TPrinterTarget::BeginDoc(const QString &documentName)
{
    m_printer.setDocName(documentName);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_printer)) {
        // Dropping the painter marks the run as never started, so the destructor does not abort
        // it.
        m_painter.reset();
        return false;
    }
    m_page = 1;
    return true;
}

QPainter &TPrinterTarget::Canvas()
{
    return *m_painter;
}

void TPrinterTarget::NewPage()
{
    m_printer.newPage();
    ++m_page;
}

void TPrinterTarget::EndDoc()
{
    m_painter->end();
    m_painter.reset();
}

void TPrinterTarget::Abort()
{
    m_printer.abort();
    // The painter is null after EndDoc or a failed BeginDoc, so it is ended only when present.
    if (m_painter)
        m_painter->end();
    m_painter.reset();
}

bool TPrinterTarget::Aborted() const
{
    return m_printer.printerState() == QPrinter::Aborted;
}
