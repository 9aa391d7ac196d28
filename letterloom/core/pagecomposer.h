#pragma once

#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QFont;
class QPageLayout;
class QPagedPaintDevice;
class QPainter;

// All lengths of a sheet are in twips, 1440 to the inch.
constexpr int TwipsPerInch = 1440;
constexpr int TwipsPerPoint = 20;
// The smallest letters, in points, that a sheet sets its text in to make it
// fit between the margins: below it, a sheet is not read but guessed at.
constexpr int LeastLegibleSize = 6;

// A font as the sheets name it: a family and a size in points.
struct SheetFont
{
    QString name;
    int size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const SheetFont &) const = default;
};

// The font drawn for a sheet font: sized in pixels of one twip each, so text
// laid out in twips keeps its measure on every device, and unhinted, so the
// measure does not depend on the device's resolution.
QFont twipsFont(const SheetFont &font);

// The text as one paragraph: each line break in it (CR LF, CR, LF, or a line
// or paragraph separator) becomes one blank.
QString asOneParagraph(const QString &text);

// How far the ink of a text reaches across, in twips from where the text
// starts: left of 0 where a letter slants or hooks back past the start (an
// italic "j"), past the text's width where one leans out beyond its end.
struct InkSpan
{
    double left = 0;
    double right = 0;
};

// Where text is measured: the reference device of every sheet, so a sheet
// breaks its lines and pages the same way on screen, on paper and in a file.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual double width(const SheetFont &font, const QString &text) const = 0;
    // The height of one line at 100 % line spacing.
    virtual double lineHeight(const SheetFont &font) const = 0;
    // Where the letters of text put ink; by default, within its width.
    virtual InkSpan ink(const SheetFont &font, const QString &text) const;

    // The room text takes on a line so that both its width and its ink stay
    // inside: its width, and as much more as its ink reaches past either end.
    double extent(const SheetFont &font, const QString &text) const;
    // The same for text of a width measured already.
    double extent(const SheetFont &font, const QString &text, double width) const;
};

// Measures with the installed fonts, through twipsFont. It keeps the
// metrics of the font it measured last, so one measure serves one thread.
class FontMeasure : public TextMeasure
{
public:
    double width(const SheetFont &font, const QString &text) const override;
    double lineHeight(const SheetFont &font) const override;
    InkSpan ink(const SheetFont &font, const QString &text) const override;

private:
    const QFontMetricsF &metrics(const SheetFont &font) const;

    mutable std::optional<std::pair<SheetFont, QFontMetricsF>> m_metrics;
};

// The paper and its margins.
struct PageGeometry
{
    // US Letter with one-inch margins.
    int width = 12240;
    int height = 15840;
    int marginLeft = TwipsPerInch;
    int marginRight = TwipsPerInch;
    int marginTop = TwipsPerInch;
    int marginBottom = TwipsPerInch;

    bool operator==(const PageGeometry &) const = default;
};

// The paper and margins of a page layout, in whole twips.
PageGeometry pageGeometry(const QPageLayout &layout);

// The least room between the margins, across and down, that the sheets
// take: the word search's grid of 15 cells, the usual size, in letters of
// the least legible size, under its opening line.
constexpr int LeastSheetRoom = 7 * TwipsPerInch / 4;

// Why the sheets cannot be laid out between the margins of page (they
// leave less than LeastSheetRoom across or down), or nothing where they
// can.
QString marginsProblem(const PageGeometry &page);

// One thing drawn on a page: a line of text in its rectangle, or a picture.
struct PageItem
{
    enum class Kind { Text, Picture };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    SheetFont font;
    Qt::Alignment align = Qt::AlignLeft;
    QImage picture;
    // Rectangles outlined over the picture, in page twips.
    QList<QRectF> outlines;
};

struct ComposedPage
{
    QList<PageItem> items;
};

// A paged document built the way a sheet is printed: paragraphs and table
// rows go down the page from the current position and move on to a new page
// where the bottom margin is reached; pictures go where they are put. Every
// page carries the page header. The document is drawn by paintPage on any
// painter whose coordinates are twips.
class PageComposer
{
public:
    enum Alignment { AlignLeft = 0, AlignCentre = 1 };

    explicit PageComposer(std::shared_ptr<const TextMeasure> measure = {},
                          const PageGeometry &page = {});

    // Drops the document and starts an empty one of one page.
    void startDoc();
    // The document is complete; pageCount tells its pages.
    void endDoc();

    void setFont(const SheetFont &font) { m_font = font; }
    const SheetFont &font() const { return m_font; }
    void setHeaderFont(const SheetFont &font);
    const SheetFont &headerFont() const { return m_headerFont; }
    // "left|centre|right": the text before the first "|" stands at the left
    // of the header, the next part in the middle, the last at the right.
    // Each part is broken into lines between the side margins, in a smaller
    // font where one of its words would not fit. The header stands in the
    // top margin where it fits there with room above and below; a taller
    // one starts at the top margin and every page's text starts below it.
    void setHeader(const QString &header);
    const QString &header() const { return m_header; }
    // The font the header is printed in: headerFont, or smaller.
    const SheetFont &headerFontUsed() const { return m_headerFontUsed; }
    // Where the text of every page starts: the top margin, or below the
    // header where the header reaches past it. A header that would take
    // more than a third of the room between the margins is set smaller, down
    // to the least legible size; past that, it keeps the lines that fit in
    // that third.
    int contentTop() const { return m_contentTop; }
    // The room between the top of the text and the bottom margin.
    int roomDown() const { return bottomLimit() - m_contentTop; }
    // Percent of a line's height from one line to the next.
    void setLineSpacing(int percent);
    int lineSpacing() const { return m_lineSpacing; }
    void setTextAlign(int align) { m_align = align == AlignCentre ? AlignCentre : AlignLeft; }
    // Space above and below every paragraph and table row.
    void setSpacing(int before, int after);
    int spaceBefore() const { return m_spaceBefore; }
    int spaceAfter() const { return m_spaceAfter; }

    // The paper of the documents started from now on.
    void setPage(const PageGeometry &page);
    const PageGeometry &page() const { return m_page; }
    int pageWidth() const { return m_page.width; }
    int marginLeft() const { return m_page.marginLeft; }
    int marginRight() const { return m_page.marginRight; }
    int marginTop() const { return m_page.marginTop; }
    // The lowest a line may reach on a page: the bottom margin.
    int bottomLimit() const { return m_page.height - m_page.marginBottom; }

    // Room left and right of the text of a table cell.
    static constexpr int CellPadding = 40;

    // The printed width of text in the current font, or in font.
    double textWidth(const QString &text) const;
    double textWidth(const QString &text, const SheetFont &font) const;
    // The room text takes on a line in font, its ink included
    // (TextMeasure::extent): lines are broken to it, and each line is drawn
    // where its ink stays between the margins.
    double textExtent(const QString &text, const SheetFont &font) const;
    // One line's height in the current font and line spacing.
    int lineHeight() const;

    // Prints text as a paragraph at the current position, broken into lines
    // at blanks where it is wider than the space between the margins; an
    // empty text gives an empty line, which takes no room at the top of a
    // page that a break started. A line break in text is a blank.
    // The lines after the first start hangingIndent further in. A paragraph
    // kept with the next (a heading) goes on to the page of what follows it
    // where that would start a new page: it never stands alone at a page's
    // foot.
    void paragraph(const QString &text, int hangingIndent = 0, bool keepWithNext = false);
    // A table. format: one "<width" per column (">" right, "^" centred),
    // separated by "|" and ended by ";". header and body: cells separated by
    // "|", rows ended by ";". With an empty body the header row is printed;
    // otherwise the body rows are, each below the one before, a row that
    // does not fit going whole to the next page; a row taller than a page
    // goes on over the next page line by line. A row of blank cells is a
    // blank line, as an empty paragraph is.
    void table(const QString &format, const QString &header, const QString &body);
    // The same with the body's rows given as cells, so that text holding
    // "|" or ";" stays whole in its cell. Rows kept with the next (column
    // headings, or the part of a row that stands above the rest of it) go
    // on to the page of what follows them, as a kept paragraph does, where
    // they fit there together with it.
    void table(const QString &format, const QString &header, const QList<QStringList> &rows,
               bool keepWithNext = false);
    // One body row whose cell c goes on, past its first line,
    // hangingIndents[c] further in: a cell that starts with a label wraps
    // under its text.
    void table(const QString &format, const QString &header, const QStringList &row,
               const QList<int> &hangingIndents, bool keepWithNext = false);
    // A picture in a rectangle of the current page; the position stays.
    // outlines, in twips from the rectangle's top left corner, are lines of
    // the picture drawn over it again, one device pixel wide: shown smaller
    // than its pixels, as a preview shows a page, the picture alone loses
    // thin lines between the pixels of the screen. Where the page is shown
    // larger, or printed, the picture's own lines give their width.
    void picture(const QImage &image, const QRect &rect, const QList<QRect> &outlines = {});
    // The vertical print position; past the bottom margin, what is printed
    // next starts a new page (and nothing does, where nothing follows).
    void setCurrentY(int y);
    int currentY() const { return m_y; }

    // Some of the document, the header included, did not fit between the
    // margins in letters of the least legible size (or of its own size,
    // where that is smaller): it was set smaller still, or broken inside
    // words, so that it stays on the paper.
    void markCramped() { m_cramped = true; }
    bool cramped() const { return m_cramped || m_headerCramped; }

    int pageCount() const { return int(m_pages.size()); }
    const QList<ComposedPage> &pages() const { return m_pages; }
    // The text of a page as printed, a line for each text item, header first.
    QStringList pageLines(int index) const;
    QString documentText() const;

    // Draws page index (from 0) on a painter whose coordinates are twips
    // from the paper's top left corner.
    void paintPage(QPainter &painter, int index) const;

private:
    struct Column
    {
        int width = 0;
        Qt::Alignment align = Qt::AlignLeft;
    };

    // Where a part of the header stands on every page.
    struct HeaderLine
    {
        QRectF rect;
        QString text;
        Qt::Alignment align;
    };
    // The paragraph kept with the next: its items from first on the last
    // page.
    struct Kept
    {
        qsizetype first = 0;
    };

    int contentWidth() const;
    void layOutHeader();
    void newPage();
    // What follows the kept paragraph has been placed: it may break a page
    // again.
    void placed() { m_kept.reset(); }
    void takePendingBreak();
    // The first item of what is kept with the next, on the last page, that
    // is no blank line; nothing where all of it is blank.
    std::optional<qsizetype> keptFrom() const;
    // A blank line at the current position takes no room where it would
    // open a page (a page a break started, or the next one): true where it
    // is left out.
    bool blankLineLeftOut(int height);
    // Lines of text, each within its room (TextMeasure::extent); those after
    // the first are restWidth wide (by default width, too). With most set,
    // no more than that many lines are laid out.
    QStringList wrap(const QString &text, int width, const SheetFont &font, int restWidth = -1,
                     qsizetype most = -1) const;
    // Where text aligned in rect is drawn so that its ink stays inside the
    // rect across.
    QRectF inkInside(QRectF rect, const QString &text, const SheetFont &font,
                     Qt::Alignment align) const;
    void addText(const QRectF &rect, const QString &text, const SheetFont &font,
                 Qt::Alignment align);
    static QList<Column> tableColumns(const QString &format);
    void tableRow(const QList<Column> &columns, const QStringList &cells, bool header,
                  const QList<int> &hangingIndents = {}, bool keepWithNext = false);

    std::shared_ptr<const TextMeasure> m_measure;
    PageGeometry m_page;
    SheetFont m_font;
    SheetFont m_headerFont;
    QString m_header;
    SheetFont m_headerFontUsed;
    QList<HeaderLine> m_headerLines;
    int m_contentTop = TwipsPerInch;
    std::optional<Kept> m_kept;
    int m_lineSpacing = 100;
    int m_align = AlignLeft;
    int m_spaceBefore = 0;
    int m_spaceAfter = 0;
    int m_y = 0;
    bool m_breakPending = false;
    bool m_cramped = false;
    bool m_headerCramped = false;
    QList<ComposedPage> m_pages;
};

// The paper of a device set to the page geometry, with no margins of the
// device's own: the document draws its margins itself.
void setUpDevice(QPagedPaintDevice &device, const PageGeometry &page);

// Draws pages first to last (from 1) of the document copies times, one copy
// after the other, in one job on the device. Throws platform::Error when the
// device cannot be painted on.
void printPages(QPagedPaintDevice &device, const PageComposer &document, int first, int last,
                int copies);
