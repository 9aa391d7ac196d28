#pragma once

// A page header laid out to print whole inside its box. It is fitted to its
// width as clue text is (indents bounded, letters too large for the box set
// smaller, words wider than a line broken), and a header still taller than
// the height it may take is laid out wider and drawn smaller, as a whole:
// every character of it prints, none is cut at the bottom of its box. What
// it covers is measured by its ink as well as by its lines, so that letters
// reaching past their line (raised ones, stacked marks, an italic's
// overhang) stay inside the box too.

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <deque>
#include <memory>

class QPainter;
class QPoint;
class QTextDocument;

class TFittedHeader
{
public:
    // Fits a copy of the header, which holds some text, into width twips
    // across and at most height twips down.
    TFittedHeader(const QTextDocument &header, int width, int height);
    ~TFittedHeader();

    // The height it takes as drawn, in twips.
    int Height() const { return m_height; }
    // Draws it with its top left corner at topLeft, in twips of the painter.
    void Draw(QPainter &painter, QPoint topLeft) const;

private:
    std::unique_ptr<QTextDocument> m_document;
    // What the layout covers, in its own twips.
    QRectF m_extent;
    double m_scale = 1;
    int m_height = 0;
};

// The headers of a run as fitted, kept for the pages after: a header
// changes from page to page only by its page number, if at all, and fitting
// it can take several layouts.
class THeaderFits
{
public:
    // The header fitted into width by height twips; rtf is what it was read
    // from, before its codes were expanded.
    std::shared_ptr<const TFittedHeader> Fit(const QByteArray &rtf, const QTextDocument &header,
                                             int width, int height);

private:
    struct TEntry
    {
        QByteArray rtf;
        QString text;
        int width;
        int height;
        std::shared_ptr<const TFittedHeader> fitted;
    };
    std::deque<TEntry> m_entries;
};
