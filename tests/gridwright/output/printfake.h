/*
 * Stands in for a printer and its host so that a print run can be watched without real paper.
 * FakePrintTarget paints every page onto one in-memory image and leaves its public fields as a
 * record of the job: the copies and collation asked for, the pages begun, and whether the job
 * began, ended or was aborted. FakePrintHost counts the questions about scaling the grid and lets
 * a test act whenever messages are processed. BeginDoc must come before Canvas, since it creates
 * the painter, and EndDoc or Abort destroys that painter again. noMargins, only and placedOf build
 * the settings and options a run takes and filter what it placed.
 */
#pragma once

// A print target for the tests: pages of a small bitmap, with a record of
// how the job went.

#include "gridwright/output/printout.h"
#include "gridwright/output/printtarget.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

class FakePrintTarget : public TPrintTarget
{
public:
    // The page size in millimetres is fixed when the fake is built; BeginDoc turns it into pixels.
    explicit FakePrintTarget(QSize millimetres = QSize(180, 250)) : m_millimetres(millimetres) { }

    QSize PrintableMillimetres() const override { return m_millimetres; }
    // Coarse: the tests read the layout, not the ink.
    int Resolution() const override { return 36; }
    QString PrinterName() const override { return QStringLiteral("Fake"); }
    // A test sets makesCopies to choose whether the target makes copies itself or leaves that to
    // the printout.
    bool MakesCopies() const override { return makesCopies; }
    void SetCopies(int copies) override { this->copies = copies; }
    void SetCollate(bool collate) override { this->collate = collate; }
    bool BeginDoc(const QString &) override
    {
        // With failToBegin set, no page, painter or record is made, so begun stays false.
        if (failToBegin)
            return false;
        // Scaled at 36 pixels per 25 millimetres, so the default 180 by 250 mm gives 6480/25 and
        // 9000/25, rounded to 259 by 360 pixels.
        m_page = QImage(m_millimetres * Resolution() / 25, QImage::Format_RGB32);
        m_page.fill(Qt::white);
        m_painter = std::make_unique<QPainter>(&m_page);
        // BeginDoc opens the first page, so pages starts at 1 and PageNumber gives the current
        // page counted from 1.
        pages = 1;
        begun = true;
        return true;
    }
    QPainter &Canvas() override { return *m_painter; }
    void NewPage() override
    {
        // The same image is cleared and reused, so only the current page's marks are kept.
        m_page.fill(Qt::white);
        ++pages;
    }
    int PageNumber() const override { return pages; }
    void EndDoc() override
    {
        // Dropping the painter ends painting on the image, and Canvas cannot be used after this.
        m_painter.reset();
        ended = true;
    }
    void Abort() override
    {
        m_painter.reset();
        aborted = true;
    }

    // These fields are public so that tests can set the fake's behaviour and read back how the job
    // went.
    bool makesCopies = false;
    bool failToBegin = false;
    int copies = 0;
    bool collate = false;
    int pages = 0;
    bool begun = false;
    bool ended = false;
    bool aborted = false;

private:
    QSize m_millimetres;
    QImage m_page;
    std::unique_ptr<QPainter> m_painter;
};

class FakePrintHost : public TPrintHost
{
public:
    bool AskScaleGrid() override
    {
        // Counting each call lets a test check how often the printout asked.
        ++asked;
        return scale;
    }
    void ProcessMessages() override
    {
        // Without a callback set, processing messages does nothing.
        if (onMessages)
            onMessages();
    }

    bool scale = true;
    int asked = 0;
    std::function<void()> onMessages;
};

// Settings without margins, so the printable area is the fake's whole page.
inline TPrintSettings noMargins()
{
    TPrintSettings settings;
    settings.TopMargin = settings.BottomMargin = settings.LeftMargin = settings.RightMargin = 0;
    // A fixed Today makes any date printed the same on every run.
    settings.Today = QDate(2026, 3, 7);
    return settings;
}

inline TPrintOptions only(bool puzzle, bool solution, bool clues)
{
    TPrintOptions options;
    // Headers are off, so only the chosen puzzle, solution and clue parts are printed.
    options.Headers = false;
    options.Puzzle = puzzle;
    options.Solution = solution;
    options.Clues = clues;
    return options;
}

inline std::vector<TPlacedItem> placedOf(const std::vector<TPlacedItem> &all,
                                         TPlacedItem::Kind kind)
{
    // Keeps the items of one kind in the order the run placed them.
    std::vector<TPlacedItem> items;
    for (const TPlacedItem &item : all) {
        if (item.kind == kind)
            items.push_back(item);
    }
    return items;
}
