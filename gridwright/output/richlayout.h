#pragma once

// Rich text laid out for print. A document is laid out in twips (1440 units
// per inch, whatever device it is drawn on later), measured, and drawn a band
// of whole lines at a time, so a text longer than the room left can go on in
// the next column or page.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFont;
class QPainter;
class QPoint;
class QTextCursor;
class QTextDocument;

// The dots per inch of the device documents are laid out on: rich text read
// into them takes its paragraph indents in these units.
constexpr int TwipsPerInch = 1440;

// The largest letters laid out, in twips (400 points): font engines
// measure much larger ones wrongly, their ascent overflowing into a
// negative number, so larger letters are set at this size first.
constexpr int MaxLetterTwips = 8000;

// A run of whole lines of a document: characters from to to (exclusive),
// the band's top in the document and its height, in twips; and where its
// first line ends and its last line starts.
struct TTextBand
{
    int From = 0;
    int To = 0;
    int Top = 0;
    int Height = 0;
    int FirstLineBottom = 0;
    int LastLineTop = 0;
    // The number of its paragraph's lines above its first line.
    int FirstLineInParagraph = 0;
};

// Lays the document out in twips, width twips wide, with no margin of its
// own.
void LayOutInTwips(QTextDocument &document, int width);

// Makes every character of the document print inside a column width twips
// wide whose empty column is height twips tall (0: any height), however its
// text is formatted: each paragraph keeps at least half the width between
// its indents and no tab stop past it, letters larger than MaxLetterTwips,
// too wide for their paragraph's lines or taller than half the height are
// set smaller (so that two of the tallest still fit on one line), super-
// and subscripts are raised and lowered no farther than their line holds,
// and a word wider than a line breaks. Changes only the document, for
// laying out: what it was made from stays as it was. TLaidOutText fits its
// text so, and then checks every line it lays out against the column.
void FitToColumn(QTextDocument &document, int width, int height);

// The number of characters of the document, not counting its final
// paragraph mark.
int TextLength(const QTextDocument &document);

// The lines of a document as laid out, read once, so that a long text can
// be cut into one band after another without walking it again for each.
class TTextLines
{
public:
    TTextLines() = default;
    explicit TTextLines(const QTextDocument &document);

    // Measures without drawing: the lines from the one holding character
    // from on that fit in maxHeight twips. Height is 0 when not even that
    // line fits; To is the text's length when the rest of the text fits.
    TTextBand FormatRange(int from, int maxHeight) const;
    // The document's plain text, as QTextDocument::toPlainText gives it.
    const QString &PlainText() const { return m_text; }
    // Forgets the last count lines, as if the text ended where the lines
    // before them do.
    void DropLastLines(int count);
    // Where the last line kept ends.
    int End() const { return m_lines.empty() ? 0 : m_lines.back().to; }
    // Where the line that reaches farthest right ends, in twips.
    int Widest() const { return m_widest; }
    // Whether every line's text is between 0 and width twips, and every
    // line at most height twips tall (0: any height).
    bool Inside(int width, int height) const
    {
        return m_leftmost >= -1 && m_widest <= width + 1 && (height <= 0 || m_tallest <= height);
    }
    // A line whose text reaches outside the width, or that is taller than
    // the height: its characters, and how much smaller its letters are to
    // be to fit.
    struct TOutside
    {
        int From;
        int To;
        double Scale;
        // Whether the line holds a tab.
        bool Tabs;
    };
    std::vector<TOutside> Outside(int width, int height) const;

private:
    struct Line
    {
        int from;
        int to;
        int top;
        int bottom;
        int inParagraph;
        int left;
        int right;
        bool tabs;
    };
    std::vector<Line> m_lines;
    int m_length = 0;
    int m_widest = 0;
    int m_leftmost = 0;
    int m_tallest = 0;
    QString m_text;
};

class TWindowMeasure;

// A document laid out at one width, to be cut into bands one after another.
// Qt's layout of one paragraph stalls once it is some millions of twips
// tall, so a text that could grow that tall at its sizes and width is laid
// out a window at a time: a stretch of it, from the start of a line, copied
// with its formats into a document of its own, no longer than its largest
// letters could lay out well short of that height. Only the lines before the
// window's last two are used, as the text after the window could still move
// their breaks; the next window starts where the used lines end, so its
// lines are the ones the whole text would have.
class TLaidOutText
{
public:
    TLaidOutText();
    // A text short enough for one layout is laid out whole. It is fitted
    // to its column (FitToColumn), height twips tall when empty.
    TLaidOutText(std::unique_ptr<QTextDocument> document, int width, int height = 0);
    TLaidOutText(TLaidOutText &&) noexcept;
    TLaidOutText &operator=(TLaidOutText &&) noexcept;
    ~TLaidOutText();

    int Width() const { return m_width; }
    // The height of the empty column the text is fitted to (0: any).
    int Height() const { return m_height; }
    // Fits the rest of the text from character from (which starts a line)
    // to a column of another width, or one with less room, and lays it
    // out again as a text of its own: gives where the rest starts, 0 when
    // it was laid out again, from when the column changed nothing.
    int Refit(int from, int width, int height);
    int Length() const { return m_length; }
    bool Windowed() const { return m_windowed; }
    // Called before each window is laid out, so that a long text lets the
    // progress window through, and may throw to stop it.
    void SetPoll(std::function<void()> poll) { m_poll = std::move(poll); }
    // As TTextLines::FormatRange, from must start a line (or be 0).
    TTextBand FormatRange(int from, int maxHeight);
    // Draws a band the last FormatRange gave.
    void DisplayBand(QPainter &painter, const TTextBand &band, QPoint topLeft) const;
    // The plain text of characters from to to.
    QString Text(int from, int to) const;

private:
    // Fits the document to the column and lays it out, whole or the first
    // window.
    void fit();
    void layOut();
    // Characters start to end of the document, with their formats.
    std::unique_ptr<QTextDocument> copy(int start, int end) const;
    // Where a window from start may end.
    int stretchEnd(int start) const;
    void makeWindow(int start, int end);
    // Lays the document out again where a line of it reaches outside the
    // column.
    void keepInColumn(QTextDocument &document);

    std::unique_ptr<QTextDocument> m_document;
    int m_width = 0;
    int m_height = 0;
    int m_length = 0;
    QString m_text;
    std::unique_ptr<TWindowMeasure> m_measure;
    bool m_windowed = false;
    std::unique_ptr<QTextDocument> m_window;
    int m_windowStart = 0;
    int m_windowEnd = 0;
    // Whether the window holds the end of the text: all its lines are used.
    bool m_lastWindow = false;
    TTextLines m_lines;
    std::function<void()> m_poll;
};

// The characters of a window of TLaidOutText; 0 (the default) for as many
// as its letters and width keep well short of the height Qt can lay out.
// For tests and benchmarks that cross many windows with a modest text.
void SetTextWindowLength(int length);

// FormatRange of the document's lines, for a text measured once.
TTextBand FormatRange(const QTextDocument &document, int from, int maxHeight);

// Draws the band with its top left corner at topLeft (twips of the painter),
// clipped to width twips (-1: the document's text width).
void DisplayBand(QPainter &painter, const QTextDocument &document, const TTextBand &band,
                 QPoint topLeft, int width = -1);

// Paragraph indents of the paragraphs the cursor touches, in twips: the
// first line's, and that of the lines after it.
void SetParagraphIndents(QTextCursor &cursor, int firstLine, int otherLines);

// The width of the text in the font, in twips.
int TextWidthTwips(const QString &text, const QFont &font);

// The height of a line of the font, in twips.
int TextHeightTwips(const QFont &font);
