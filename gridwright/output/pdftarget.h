#pragma once

#include "printtarget.h"

#include <QPageLayout>

#include <memory>

class QPdfWriter;
namespace platform {
class CheckedSaveFile;
}

// Print to file: the pages as a PDF file. The file is written beside the
// old one and put in its place only when the job ends, so a cancelled or
// failed print leaves no file and an older one as it was.
class TPdfPrintTarget : public TPrintTarget
{
public:
    TPdfPrintTarget(const QString &fileName, const QPageLayout &layout);
    ~TPdfPrintTarget() override;

    QSize PrintableMillimetres() const override;
    int Resolution() const override;
    QString PrinterName() const override;
    bool BeginDoc(const QString &documentName) override;
    QPainter &Canvas() override;
    void NewPage() override;
    int PageNumber() const override { return m_page; }
    void EndDoc() override;
    void Abort() override;

private:
    QString m_fileName;
    QPageLayout m_layout;
    std::unique_ptr<platform::CheckedSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_page = 0;
};
