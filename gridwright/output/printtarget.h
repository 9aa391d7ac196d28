#pragma once

#include <QSize>
#include <QString>

class QPainter;

// Where a print run's pages go: a printer, a PDF file, or a test's pages.
// Its painter draws in device pixels with the origin at the top left corner
// of the printable area.
class TPrintTarget
{
public:
    virtual ~TPrintTarget() = default;

    // The printable area in whole millimetres.
    virtual QSize PrintableMillimetres() const = 0;
    // Device pixels per inch.
    virtual int Resolution() const = 0;
    virtual QString PrinterName() const = 0;

    // Whether the device makes the copies of a job itself, and collates them.
    virtual bool MakesCopies() const { return false; }
    virtual void SetCopies(int copies) { }
    virtual void SetCollate(bool collate) { }

    // Starts the job; false when it could not be started.
    virtual bool BeginDoc(const QString &documentName) = 0;
    // Valid from BeginDoc to EndDoc or Abort.
    virtual QPainter &Canvas() = 0;
    virtual void NewPage() = 0;
    // The printer's page counter: 1 on the job's first page.
    virtual int PageNumber() const = 0;
    // Ends the job; throws platform::Error when its output cannot be kept.
    virtual void EndDoc() = 0;
    // Drops the job; nothing of it is kept.
    virtual void Abort() = 0;
    // The device gave up the job on its own.
    virtual bool Aborted() const { return false; }
};
