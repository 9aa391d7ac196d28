#pragma once

// Rich text laid out for print. A document is laid out in twips (1440 units
// per inch, whatever device it is drawn on later), measured, and drawn a band
// of whole lines at a time, so a text longer than the room left can go on in
// the next column or page.

#include <QString>

#include <vector>

class QFont;
class QPainter;
class QPoint;
class QTextCursor;
class QTextDocument;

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

private:
    struct Line
    {
        int from;
        int to;
        int top;
        int bottom;
        int inParagraph;
    };
    std::vector<Line> m_lines;
    int m_length = 0;
    QString m_text;
};

// FormatRange of the document's lines, for a text measured once.
TTextBand FormatRange(const QTextDocument &document, int from, int maxHeight);

// Draws the band with its top left corner at topLeft (twips of the painter).
void DisplayBand(QPainter &painter, const QTextDocument &document, const TTextBand &band,
                 QPoint topLeft);

// Paragraph indents of the paragraphs the cursor touches, in twips: the
// first line's, and that of the lines after it.
void SetParagraphIndents(QTextCursor &cursor, int firstLine, int otherLines);

// The width of the text in the font, in twips.
int TextWidthTwips(const QString &text, const QFont &font);
