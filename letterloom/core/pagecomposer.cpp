#include "pagecomposer.h"

#include "platform/error.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

QFont twipsFont(const SheetFont &font)
{
    QFont f(font.name);
    f.setPixelSize(std::max(1, font.size * TwipsPerPoint));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QString asOneParagraph(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    if (!text.contains(lineBreak))
        return text;
    return QString(text).replace(lineBreak, QStringLiteral(" "));
}

PageGeometry pageGeometry(const QPageLayout &layout)
{
    PageGeometry page;
    const QSize points = layout.fullRectPoints().size();
    if (points.width() > 0 && points.height() > 0) {
        page.width = points.width() * TwipsPerPoint;
        page.height = points.height() * TwipsPerPoint;
        const QMarginsF margins = layout.margins(QPageLayout::Point);
        const auto twips
            = [](double points) { return int(std::lround(std::max(0.0, points) * TwipsPerPoint)); };
        page.marginLeft = twips(margins.left());
        page.marginRight = twips(margins.right());
        page.marginTop = twips(margins.top());
        page.marginBottom = twips(margins.bottom());
    }
    return page;
}

QString marginsProblem(const PageGeometry &page)
{
    const int across = page.width - page.marginLeft - page.marginRight;
    const int down = page.height - page.marginTop - page.marginBottom;
    if (across >= LeastSheetRoom && down >= LeastSheetRoom)
        return QString();
    // Inches with two decimals, and centimetres beside them; a room short
    // of the least is never rounded up to show as the least itself.
    const auto shown = [](int twips, double perTwip) {
        const double value = std::max(0, twips) * perTwip;
        QString text = QString::number(value, 'f', 2);
        if (twips < LeastSheetRoom && text == QString::number(LeastSheetRoom * perTwip, 'f', 2))
            text = QString::number(std::floor(value * 100) / 100, 'f', 2);
        return text;
    };
    const auto inches = [&shown](int twips) { return shown(twips, 1.0 / TwipsPerInch); };
    const auto cm = [&shown](int twips) { return shown(twips, 2.54 / TwipsPerInch); };
    return QStringLiteral("These margins leave too little room for the sheets: %1 by %2 inches "
                          "(%3 by %4 cm) between them.\r\nA sheet needs at least %5 inches "
                          "(%6 cm) across and down between the margins.")
        .arg(inches(across), inches(down), cm(across), cm(down), inches(LeastSheetRoom),
             cm(LeastSheetRoom));
}

namespace {

// The length of text without the blanks that end it: they put no ink, and a
// line's alignment leaves them out.
qsizetype inkedLength(const QString &text)
{
    qsizetype inked = text.size();
    while (inked > 0 && text.at(inked - 1) == QLatin1Char(' '))
        --inked;
    return inked;
}

bool isBlank(const PageItem &item)
{
    return item.kind == PageItem::Kind::Text && item.text.trimmed().isEmpty();
}

} // namespace

InkSpan TextMeasure::ink(const SheetFont &font, const QString &text) const
{
    return { 0, width(font, text.left(inkedLength(text))) };
}

double TextMeasure::extent(const SheetFont &font, const QString &text) const
{
    return extent(font, text, width(font, text));
}

double TextMeasure::extent(const SheetFont &font, const QString &text, double width) const
{
    const InkSpan span = ink(font, text);
    return std::max(0.0, -span.left) + std::max(width, span.right);
}

const QFontMetricsF &FontMeasure::metrics(const SheetFont &font) const
{
    // A sheet is measured in few fonts, many times over: finding the font
    // each time would cost more than the measuring.
    if (!m_metrics || m_metrics->first != font)
        m_metrics.emplace(font, QFontMetricsF(twipsFont(font)));
    return m_metrics->second;
}

double FontMeasure::width(const SheetFont &font, const QString &text) const
{
    return metrics(font).horizontalAdvance(text);
}

InkSpan FontMeasure::ink(const SheetFont &font, const QString &text) const
{
    // The outlines of the letters as drawn: a slanted letter or the hook of
    // an italic "j" reaches past the advance that lines them up.
    const QRectF inked = metrics(font).tightBoundingRect(text);
    if (inked.isEmpty())
        return {};
    return { inked.left(), inked.right() };
}

double FontMeasure::lineHeight(const SheetFont &font) const
{
    return metrics(font).height();
}

PageComposer::PageComposer(std::shared_ptr<const TextMeasure> measure, const PageGeometry &page)
    : m_measure(measure ? std::move(measure) : std::make_shared<FontMeasure>()), m_page(page)
{
    layOutHeader();
    startDoc();
}

void PageComposer::startDoc()
{
    m_pages = { ComposedPage() };
    m_y = m_contentTop;
    m_breakPending = false;
    m_cramped = false;
    m_kept.reset();
}

void PageComposer::endDoc()
{
    m_breakPending = false;
    m_kept.reset();
    if (m_pages.isEmpty())
        m_pages = { ComposedPage() };
}

void PageComposer::setHeaderFont(const SheetFont &font)
{
    m_headerFont = font;
    layOutHeader();
}

void PageComposer::setHeader(const QString &header)
{
    m_header = header;
    layOutHeader();
}

void PageComposer::setPage(const PageGeometry &page)
{
    m_page = page;
    layOutHeader();
}

void PageComposer::layOutHeader()
{
    const int oldTop = m_contentTop;
    m_headerLines.clear();
    m_headerFontUsed = m_headerFont;
    m_headerCramped = false;
    m_contentTop = m_page.marginTop;
    const QStringList parts = m_header.split(QLatin1Char('|')).mid(0, 3);
    if (std::any_of(parts.begin(), parts.end(), [](const QString &p) { return !p.isEmpty(); })) {
        const int width = std::max(1, contentWidth());
        const int least = std::min(m_headerFont.size, LeastLegibleSize);
        // A word wider than the line would be cut in two: the font gets
        // smaller until the widest word fits.
        QStringList words;
        for (const QString &part : parts)
            words << asOneParagraph(part).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        words.removeDuplicates();
        SheetFont font = m_headerFont;
        // The word found too wide at one size is as a rule too wide at the
        // next size down as well: the others are measured again only where
        // it fits, so a long title is not measured whole at every size.
        qsizetype tooWide = -1;
        const auto everyWordFits = [&] {
            if (tooWide >= 0 && m_measure->extent(font, words.at(tooWide)) > width)
                return false;
            for (qsizetype i = 0; i < words.size(); ++i) {
                if (i != tooWide && m_measure->extent(font, words.at(i)) > width) {
                    tooWide = i;
                    return false;
                }
            }
            return true;
        };
        bool wordsFit = everyWordFits();
        while (!wordsFit && font.size > least) {
            --font.size;
            wordsFit = everyWordFits();
        }
        if (!wordsFit)
            m_headerCramped = true;

        QList<QStringList> lines;
        qsizetype count = 0;
        double lineHeight = 0;
        // Below the top margin, the header takes at most a third of the room
        // between the margins, so the sheet keeps the rest.
        const double most = (m_page.height - m_page.marginTop - m_page.marginBottom) / 3.0;
        while (true) {
            lineHeight = m_measure->lineHeight(font);
            const auto fitsIn = [&](qsizetype lineCount) {
                const double height = double(lineCount) * lineHeight;
                const bool inMargin = height + TwipsPerInch / 4 <= m_page.marginTop;
                return inMargin || height + lineHeight / 2 <= most;
            };
            // A line more than can stand is enough to tell that the header
            // does not fit at this size: the rest of a long title is not
            // laid out at every size on the way down.
            qsizetype limit = -1;
            if (lineHeight > 0) {
                const double room
                    = std::max(m_page.marginTop - TwipsPerInch / 4.0, most - lineHeight / 2);
                qsizetype standing = qsizetype(std::max(0.0, std::floor(room / lineHeight)));
                while (fitsIn(standing + 1))
                    ++standing;
                while (standing > 0 && !fitsIn(standing))
                    --standing;
                limit = standing + 1;
            }
            lines.clear();
            count = 0;
            for (const QString &part : parts) {
                lines << (part.isEmpty() ? QStringList() : wrap(part, width, font, -1, limit));
                count = std::max(count, lines.last().size());
            }
            if (fitsIn(count))
                break;
            if (font.size <= least) {
                m_headerCramped = true;
                count = std::max<qsizetype>(1, qsizetype((most - lineHeight / 2) / lineHeight));
                for (QStringList &part : lines)
                    part = part.mid(0, count);
                break;
            }
            --font.size;
        }
        m_headerFontUsed = font;
        const double height = double(count) * lineHeight;
        // In the top margin with an eighth of an inch to spare above and
        // below it; else from the margin down, with the text below it, so
        // that it neither runs off the paper nor over the text.
        double top = (m_page.marginTop - height) / 2;
        if (height + TwipsPerInch / 4 > m_page.marginTop) {
            top = m_page.marginTop;
            m_contentTop = int(std::ceil(top + height + lineHeight / 2));
        }
        const Qt::Alignment aligns[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };
        for (qsizetype p = 0; p < lines.size(); ++p)
            for (qsizetype i = 0; i < lines.at(p).size(); ++i)
                m_headerLines.append(
                    { inkInside(QRectF(m_page.marginLeft, top + double(i) * lineHeight, width,
                                       lineHeight),
                                lines.at(p).at(i), font, aligns[p]),
                      lines.at(p).at(i), aligns[p] });
    }
    // A document with nothing in it yet starts below the new header.
    if (m_pages.size() == 1 && m_pages.first().items.isEmpty() && !m_breakPending && m_y == oldTop)
        m_y = m_contentTop;
}

void PageComposer::setLineSpacing(int percent)
{
    m_lineSpacing = std::clamp(percent, 10, 1000);
}

void PageComposer::setSpacing(int before, int after)
{
    m_spaceBefore = std::max(0, before);
    m_spaceAfter = std::max(0, after);
}

int PageComposer::contentWidth() const
{
    return m_page.width - m_page.marginLeft - m_page.marginRight;
}

double PageComposer::textWidth(const QString &text) const
{
    return m_measure->width(m_font, text);
}

double PageComposer::textWidth(const QString &text, const SheetFont &font) const
{
    return m_measure->width(font, text);
}

double PageComposer::textExtent(const QString &text, const SheetFont &font) const
{
    return m_measure->extent(font, text);
}

int PageComposer::lineHeight() const
{
    return int(std::lround(m_measure->lineHeight(m_font) * m_lineSpacing / 100.0));
}

void PageComposer::newPage()
{
    // A heading at the foot of the page goes on with what follows it,
    // unless it starts the page: there, it would only leave a page empty.
    // Blank lines kept with it are left out: at the foot of this page they
    // part nothing, and on the next they would only push the heading down.
    QList<PageItem> carried;
    if (const std::optional<qsizetype> from = keptFrom()) {
        QList<PageItem> &items = m_pages.last().items;
        if (std::any_of(items.begin(), items.begin() + *from,
                        [](const PageItem &item) { return !isBlank(item); })) {
            carried = items.mid(*from);
            items.resize(m_kept->first);
        }
    }
    m_kept.reset();
    const int oldY = m_y;
    m_pages.append(ComposedPage());
    m_y = m_contentTop;
    m_breakPending = false;
    if (carried.isEmpty())
        return;
    const double shift = m_contentTop - carried.first().rect.top();
    for (PageItem &item : carried) {
        item.rect.translate(0, shift);
        m_pages.last().items.append(item);
    }
    m_y = int(std::lround(oldY + shift));
}

void PageComposer::takePendingBreak()
{
    if (m_breakPending)
        newPage();
}

std::optional<qsizetype> PageComposer::keptFrom() const
{
    if (!m_kept)
        return std::nullopt;
    const QList<PageItem> &items = m_pages.last().items;
    qsizetype from = m_kept->first;
    while (from < items.size() && isBlank(items.at(from)))
        ++from;
    if (from >= items.size())
        return std::nullopt;
    // Blank cells of the row it stands in are part of that row, not blank
    // lines.
    while (from > m_kept->first && items.at(from - 1).rect.top() == items.at(from).rect.top())
        --from;
    return from;
}

bool PageComposer::blankLineLeftOut(int height)
{
    // A blank line parts what stands above it from what follows; at the top
    // of a page that a break started there is nothing above it, and one
    // that would start a new page only starts it for what follows.
    if (m_pages.size() > 1 && m_y == m_contentTop)
        return true;
    if (m_y > m_contentTop && m_y + m_spaceBefore + height > bottomLimit()) {
        m_breakPending = true;
        return true;
    }
    return false;
}

QStringList PageComposer::wrap(const QString &text, int width, const SheetFont &font, int restWidth,
                               qsizetype most) const
{
    QStringList lines;
    // A line break would print the rest over the line below.
    const QString all = asOneParagraph(text);
    const QChar blank = QLatin1Char(' ');
    // Blanks at the end of a line take no room: a text of blanks alone is
    // one line, not several lines that print nothing.
    const qsizetype inked = inkedLength(all);
    qsizetype start = 0;
    qsizetype lastLength = 0;
    while (most < 0 || lines.size() < most) {
        const int room = !lines.isEmpty() && restWidth >= 0 ? restWidth : width;
        // Widths measured for this line, by where it would end.
        QHash<qsizetype, double> widths;
        const auto widthTo = [&](qsizetype end) {
            auto known = widths.constFind(end);
            if (known == widths.cend())
                known = widths.insert(end, m_measure->width(font, all.mid(start, end - start)));
            return *known;
        };
        const auto fits = [&](qsizetype end) { return widthTo(end) <= room; };
        const auto inkFits = [&](qsizetype end) {
            return m_measure->extent(font, all.mid(start, end - start), widthTo(end)) <= room;
        };
        if (room <= 0 || all.size() - start <= 1 || inked <= start) {
            lines << all.mid(start);
            break;
        }
        // A rest no longer than a few lines is tried whole first: it is
        // the last line as a rule. A longer one is never measured whole, or
        // a long text would be measured once for every line of it.
        const bool shortRest = inked - start <= std::max<qsizetype>(256, 4 * lastLength);
        if (shortRest && fits(inked) && inkFits(inked)) {
            lines << all.mid(start);
            break;
        }
        // The places where the line may end, after a word, found as far as
        // the search below reaches.
        QList<qsizetype> ends;
        qsizetype scanned = start;
        const auto endAt = [&](qsizetype k) {
            while (ends.size() <= k && scanned < inked) {
                const qsizetype i = ++scanned;
                if (i == inked || (all.at(i) == blank && all.at(i - 1) != blank))
                    ends << i;
            }
            return k < ends.size() ? ends.at(k) : qsizetype(-1);
        };
        // The longest start that ends after a word and fits: ends twice as
        // far each time until one does not fit, then halving between.
        qsizetype fitting = -1;
        qsizetype tooLong = -1;
        for (qsizetype k = 0;; k = 2 * k + 1) {
            const qsizetype end = endAt(k);
            if (end < 0) {
                const qsizetype last = ends.size() - 1;
                if (last > fitting) {
                    if (fits(ends.at(last)))
                        fitting = last;
                    else
                        tooLong = last;
                }
                break;
            }
            if (!fits(end)) {
                tooLong = k;
                break;
            }
            fitting = k;
        }
        while (tooLong >= 0 && tooLong - fitting > 1) {
            const qsizetype middle = fitting + (tooLong - fitting) / 2;
            if (fits(ends.at(middle)))
                fitting = middle;
            else
                tooLong = middle;
        }
        // Its ink too: a letter leaning out past the end of the line takes
        // the last word down to the next.
        while (fitting >= 0 && !inkFits(ends.at(fitting)))
            --fitting;
        if (fitting >= 0 && ends.at(fitting) == inked) {
            lines << all.mid(start);
            break;
        }
        qsizetype cut = 0;
        qsizetype next = 0;
        if (fitting >= 0) {
            cut = ends.at(fitting);
            next = cut;
            while (next < all.size() && all.at(next) == blank)
                ++next;
        } else {
            // A word wider than the line is cut where the line ends, keeping
            // at least one character so the text always moves on.
            cut = start + 1;
            while (cut < all.size() && fits(cut + 1))
                ++cut;
            while (cut > start + 1 && !inkFits(cut))
                --cut;
            next = cut;
        }
        lines << all.mid(start, cut - start);
        lastLength = cut - start;
        start = next;
        if (start >= all.size())
            break;
    }
    return lines;
}

QRectF PageComposer::inkInside(QRectF rect, const QString &text, const SheetFont &font,
                               Qt::Alignment align) const
{
    const InkSpan ink = m_measure->ink(font, text);
    const bool aligned = align & (Qt::AlignHCenter | Qt::AlignRight);
    const double width = aligned ? m_measure->width(font, text.left(inkedLength(text))) : 0;
    double start = rect.left();
    if (align & Qt::AlignHCenter)
        start += (rect.width() - width) / 2;
    else if (align & Qt::AlignRight)
        start = rect.right() - width;
    // Where the ink cannot stay inside on both sides (a letter wider than
    // its line), the start of the text stays in.
    const double lowest = rect.left() - std::min(0.0, ink.left);
    const double moved = std::max(lowest, std::min(start, rect.right() - ink.right));
    if (moved == start)
        return rect;
    if (aligned)
        return QRectF(moved, rect.top(), width, rect.height());
    rect.setLeft(moved);
    return rect;
}

void PageComposer::addText(const QRectF &rect, const QString &text, const SheetFont &font,
                           Qt::Alignment align)
{
    if (text.isEmpty())
        return;
    PageItem item;
    item.rect = inkInside(rect, text, font, align);
    item.text = text;
    item.font = font;
    item.align = align;
    m_pages.last().items.append(item);
}

void PageComposer::paragraph(const QString &text, int hangingIndent, bool keepWithNext)
{
    const int height = lineHeight();
    const int textHeight = int(std::lround(m_measure->lineHeight(m_font)));
    const int indent = std::clamp(hangingIndent, 0, std::max(0, contentWidth()));
    takePendingBreak();
    if (text.trimmed().isEmpty() && blankLineLeftOut(height))
        return;
    m_y += m_spaceBefore;
    const QStringList lines = wrap(text, contentWidth(), m_font, contentWidth() - indent);
    qsizetype first = m_pages.last().items.size();
    for (int i = 0; i < lines.size(); ++i) {
        if (m_y + height > bottomLimit() && m_y > m_contentTop) {
            newPage();
            first = m_pages.last().items.size();
        }
        const int in = i == 0 ? 0 : indent;
        addText(QRectF(m_page.marginLeft + in, m_y, contentWidth() - in, textHeight), lines.at(i),
                m_font, m_align == AlignCentre ? Qt::AlignHCenter : Qt::AlignLeft);
        m_y += height;
        // An empty line is no text for a heading to go with.
        if (i == 0 && !lines.at(i).isEmpty())
            placed();
    }
    m_y += m_spaceAfter;
    if (keepWithNext && m_pages.last().items.size() > first)
        m_kept = Kept { first };
}

namespace {

// Rows of a table text: rows end with ";", cells are separated by "|".
QList<QStringList> tableRows(const QString &text)
{
    QStringList rows = text.split(QLatin1Char(';'));
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    QList<QStringList> cells;
    for (const QString &row : rows)
        cells << row.split(QLatin1Char('|'));
    return cells;
}

} // namespace

void PageComposer::tableRow(const QList<Column> &columns, const QStringList &cells, bool header,
                            const QList<int> &hangingIndents, bool keepWithNext)
{
    SheetFont font = m_font;
    if (header)
        font.bold = true;
    const int height = int(std::lround(m_measure->lineHeight(font) * m_lineSpacing / 100.0));
    const int textHeight = int(std::lround(m_measure->lineHeight(font)));
    QList<QStringList> lines;
    QList<int> indents;
    int lineCount = 1;
    for (int c = 0; c < columns.size(); ++c) {
        const QString cell = c < cells.size() ? cells.at(c) : QString();
        const int textWidth = std::max(0, columns.at(c).width - 2 * CellPadding);
        indents << std::clamp(hangingIndents.value(c), 0, textWidth);
        lines << wrap(cell, textWidth, font, textWidth - indents.last());
        lineCount = std::max(lineCount, int(lines.last().size()));
    }
    const int rowHeight = m_spaceBefore + lineCount * height + m_spaceAfter;
    takePendingBreak();
    if (std::all_of(cells.begin(), cells.end(),
                    [](const QString &c) { return c.trimmed().isEmpty(); })
        && blankLineLeftOut(height))
        return;
    // What is kept with this row goes where it goes: the row is whole only
    // where a page holds it together with that. Its first item on this
    // page, or -1:
    qsizetype chain = keptFrom().value_or(-1);
    int keptHeight = 0;
    if (chain >= 0) {
        keptHeight
            = m_y - (chain > 0 ? int(m_pages.last().items.at(chain).rect.top()) : m_contentTop);
    }
    // A page too short for what is kept and this row's first line cannot
    // take them together: they part here, or that line would print past the
    // bottom margin.
    if (chain >= 0 && keptHeight + m_spaceBefore + height > roomDown()) {
        m_kept.reset();
        chain = -1;
        keptHeight = 0;
    }
    // A row goes whole to the next page where it fits there; one taller
    // than a page starts here and goes on over the next, line by line.
    const bool whole = keptHeight + rowHeight <= roomDown();
    const int page = pageCount();
    if (m_y > m_contentTop
        && (whole ? m_y + rowHeight > bottomLimit() : m_y + m_spaceBefore + height > bottomLimit()))
        newPage();
    // The row and what is kept with it, from here on this page.
    const qsizetype keptFirst
        = pageCount() != page ? 0 : (chain >= 0 ? chain : m_pages.last().items.size());
    bool split = false;
    int y = m_y + m_spaceBefore;
    for (int first = 0; first < lineCount;) {
        // The lines from first on that this page holds, at least one.
        int end = first + 1;
        while (end < lineCount && y + (end - first + 1) * height <= bottomLimit())
            ++end;
        int x = m_page.marginLeft;
        for (int c = 0; c < columns.size(); ++c) {
            const Column &column = columns.at(c);
            const int textWidth = std::max(0, column.width - 2 * CellPadding);
            for (int i = first; i < std::min(end, int(lines.at(c).size())); ++i) {
                const int in = i == 0 ? 0 : indents.at(c);
                addText(QRectF(x + CellPadding + in, y + (i - first) * height, textWidth - in,
                               textHeight),
                        lines.at(c).at(i), font, column.align);
            }
            x += column.width;
        }
        y += (end - first) * height;
        placed();
        first = end;
        if (first < lineCount) {
            newPage();
            y = m_y;
            split = true;
        }
    }
    m_y = y + m_spaceAfter;
    placed();
    // A row split over pages has nothing to carry along any more.
    if (keepWithNext && !split)
        m_kept = Kept { keptFirst };
}

void PageComposer::table(const QString &format, const QString &header, const QString &body)
{
    table(format, header, tableRows(body));
}

QList<PageComposer::Column> PageComposer::tableColumns(const QString &format)
{
    QList<Column> columns;
    const QList<QStringList> formats = tableRows(format);
    for (const QString &entry : formats.value(0)) {
        Column column;
        QString width = entry.trimmed();
        if (width.startsWith(QLatin1Char('>')))
            column.align = Qt::AlignRight;
        else if (width.startsWith(QLatin1Char('^')))
            column.align = Qt::AlignHCenter;
        if (width.startsWith(QLatin1Char('<')) || width.startsWith(QLatin1Char('>'))
            || width.startsWith(QLatin1Char('^')))
            width.remove(0, 1);
        column.width = std::max(0, width.toInt());
        columns << column;
    }
    return columns;
}

void PageComposer::table(const QString &format, const QString &header,
                         const QList<QStringList> &rows, bool keepWithNext)
{
    const QList<Column> columns = tableColumns(format);
    if (columns.isEmpty())
        return;

    if (rows.isEmpty()) {
        const QStringList cells = tableRows(header).value(0);
        if (std::any_of(cells.begin(), cells.end(), [](const QString &c) { return !c.isEmpty(); }))
            tableRow(columns, cells, true, {}, keepWithNext);
        return;
    }
    for (const QStringList &row : rows)
        tableRow(columns, row, false, {}, keepWithNext);
}

void PageComposer::table(const QString &format, const QString &, const QStringList &row,
                         const QList<int> &hangingIndents, bool keepWithNext)
{
    const QList<Column> columns = tableColumns(format);
    if (!columns.isEmpty())
        tableRow(columns, row, false, hangingIndents, keepWithNext);
}

void PageComposer::picture(const QImage &image, const QRect &rect, const QList<QRect> &outlines)
{
    if (image.isNull() || rect.isEmpty())
        return;
    takePendingBreak();
    PageItem item;
    item.kind = PageItem::Kind::Picture;
    item.rect = rect;
    item.picture = image;
    for (const QRect &outline : outlines)
        item.outlines.append(QRectF(outline.translated(rect.topLeft())));
    m_pages.last().items.append(item);
    placed();
}

void PageComposer::setCurrentY(int y)
{
    if (y >= bottomLimit()) {
        // A page of its own only for what follows: a sheet that ends here
        // would print an empty last page.
        m_y = m_contentTop;
        m_breakPending = true;
        return;
    }
    m_breakPending = false;
    m_y = std::max(0, y);
}

QStringList PageComposer::pageLines(int index) const
{
    QStringList lines;
    for (const HeaderLine &line : m_headerLines)
        lines << line.text;
    for (const PageItem &item : m_pages.value(index).items)
        if (item.kind == PageItem::Kind::Text)
            lines << item.text;
    return lines;
}

QString PageComposer::documentText() const
{
    QStringList lines;
    for (int i = 0; i < pageCount(); ++i)
        lines << pageLines(i);
    return lines.join(QLatin1Char('\n'));
}

void PageComposer::paintPage(QPainter &painter, int index) const
{
    if (index < 0 || index >= pageCount())
        return;
    painter.save();
    painter.setPen(Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int flags = Qt::AlignTop | Qt::TextDontClip;

    painter.setFont(twipsFont(m_headerFontUsed));
    for (const HeaderLine &line : m_headerLines)
        painter.drawText(line.rect, flags | line.align, line.text);

    for (const PageItem &item : m_pages.at(index).items) {
        if (item.kind == PageItem::Kind::Picture) {
            painter.drawImage(item.rect, item.picture);
            if (!item.outlines.isEmpty()) {
                painter.save();
                // A whole device pixel at any scale: a thinner line would
                // fade to grey on a small page.
                QPen pen(Qt::black, 1);
                pen.setCosmetic(true);
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRects(item.outlines);
                painter.restore();
            }
            continue;
        }
        painter.setFont(twipsFont(item.font));
        painter.drawText(item.rect, flags | item.align, item.text);
    }
    painter.restore();
}

void setUpDevice(QPagedPaintDevice &device, const PageGeometry &page)
{
    const QPageSize size(
        QSizeF(page.width / double(TwipsPerInch), page.height / double(TwipsPerInch)),
        QPageSize::Inch);
    device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
}

void printPages(QPagedPaintDevice &device, const PageComposer &document, int first, int last,
                int copies)
{
    first = std::max(1, first);
    last = std::min(document.pageCount(), last);
    if (first > last || copies < 1)
        return;
    QPainter painter;
    if (!painter.begin(&device))
        throw platform::Error(QStringLiteral("The printer could not be started."));
    const double scaleX = device.logicalDpiX() / double(TwipsPerInch);
    const double scaleY = device.logicalDpiY() / double(TwipsPerInch);
    bool firstPage = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int page = first; page <= last; ++page) {
            if (!firstPage && !device.newPage()) {
                painter.end();
                throw platform::Error(QStringLiteral("The printer could not start a new page."));
            }
            firstPage = false;
            painter.save();
            painter.scale(scaleX, scaleY);
            document.paintPage(painter, page - 1);
            painter.restore();
        }
    }
    if (!painter.end())
        throw platform::Error(QStringLiteral("The printer could not finish the document."));
}
