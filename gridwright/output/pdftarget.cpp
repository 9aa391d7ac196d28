/*
 * Prints to a PDF file: a QPdfWriter writes into a CheckedSaveFile, and one QPainter draws every
 * page. BeginDoc opens the file, then the writer, then the painter, and undoes the earlier steps
 * when a later one fails. EndDoc ends the painter and drops the writer before committing, so the
 * file is complete when it takes the old one's place. Abort drops all three without committing. A
 * painter still open when the target is destroyed means the job was neither ended nor aborted, so
 * it is aborted.
 */
#include "pdftarget.h"

#include "platform/checkedsavefile.h"
#include "platform/error.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>

TPdfPrintTarget::TPdfPrintTarget(const QString &fileName, const QPageLayout &layout)
    : m_fileName(fileName), m_layout(layout)
{
    // A file has no unprintable edge.
    m_layout.setMinimumMargins(QMarginsF());
    m_layout.setMargins(QMarginsF());
}

TPdfPrintTarget::~TPdfPrintTarget()
{
    if (m_painter)
        Abort();
}

QSize TPdfPrintTarget::PrintableMillimetres() const
{
    const QRectF rect = m_layout.paintRect(QPageLayout::Millimeter);
    // Cut down to whole millimetres. With no margins, this is the whole sheet.
    return QSize(int(rect.width()), int(rect.height()));
}

int TPdfPrintTarget::Resolution() const
{
    // The writer is given this same figure, so the scale the printout takes from Resolution
    // matches the painter's device.
    return 1200;
}

QString TPdfPrintTarget::PrinterName() const
{
    return QDir::toNativeSeparators(m_fileName);
}

bool TPdfPrintTarget::BeginDoc(const QString &documentName)
{
    m_file = std::make_unique<platform::CheckedSaveFile>(m_fileName);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_file.reset();
        return false;
    }
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setTitle(documentName);
    m_writer->setCreator(QStringLiteral("Gridwright"));
    m_writer->setResolution(Resolution());
    m_writer->setPageLayout(m_layout);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get())) {
        m_painter.reset();
        m_writer.reset();
        m_file.reset();
        return false;
    }
    m_page = 1;
    return true;
}

QPainter &TPdfPrintTarget::Canvas()
{
    return *m_painter;
}

void TPdfPrintTarget::NewPage()
{
    m_writer->newPage();
    ++m_page;
}

void TPdfPrintTarget::EndDoc()
{
    m_painter->end();
    m_painter.reset();
    m_writer.reset();
    const bool kept = m_file->commit();
    const QString reason = m_file->errorString();
    m_file.reset();
    if (!kept) {
        throw platform::Error(QStringLiteral("Could not write %1:\r\n%2")
                                  .arg(QDir::toNativeSeparators(m_fileName), reason),
                              QStringLiteral("Print"));
    }
}

void TPdfPrintTarget::Abort()
{
    if (m_painter)
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    // Never committed, the new file is thrown away and the old one stays.
    m_file.reset();
}
