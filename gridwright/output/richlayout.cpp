#include "richlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// A device of 1440 dots per inch: text laid out for it is measured in twips.
QPaintDevice *twipsDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = qRound(TwipsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

int textWindowLength = 0;

// The dots per inch Qt takes a screen to have: lengths its layout scales to
// the device it lays out on are given in its pixels.
constexpr double ScreenDotsPerInch = 96;

// The height a window of text is kept under, in twips: a quarter of
// INT_MAX / 256, the height Qt gives an unpaged text, past which its layout
// of one paragraph no longer ends in reasonable time. Laying a window out
// also holds up the progress window's Cancel, so it is kept to a fraction
// of a second of work.
constexpr double WindowHeight = 2'000'000;

// A letter's size in twips: its points, or pixels of the layout device.
double letterTwips(const QFont &font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() * TwipsPerInch / 72 : font.pixelSize();
}

// A character format of the font's size times scale, a little short of
// it.
QTextCharFormat sizeTimes(const QFont &font, double scale)
{
    QTextCharFormat format;
    if (font.pointSizeF() > 0)
        format.setFontPointSize(font.pointSizeF() * scale * 0.95);
    else
        format.setProperty(QTextFormat::FontPixelSize,
                           std::max(int(font.pixelSize() * scale * 0.95), 1));
    return format;
}

// A change of format, made once a document has been walked through.
struct TFormatChange
{
    int from;
    int to;
    QTextCharFormat format;
};

void applyChanges(QTextDocument &document, const std::vector<TFormatChange> &changes)
{
    for (const TFormatChange &change : changes) {
        QTextCursor cursor(&document);
        cursor.setPosition(change.from);
        cursor.setPosition(change.to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(change.format);
    }
}

// Sets the letters of characters from to to scale times smaller.
void scaleLetters(QTextDocument &document, int from, int to, double scale)
{
    std::vector<TFormatChange> changes;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (start < end) {
                const QFont font = fragment.charFormat().font().resolve(document.defaultFont());
                changes.push_back({ start, end, sizeTimes(font, scale) });
            }
        }
    }
    applyChanges(document, changes);
}

// Where the letters of a line go as they are drawn, from the left of the
// leftmost to the right of the rightmost (empty where it has none): Qt can
// lay a tab out narrower than it draws it, so a line holding one is
// measured by the glyphs that drawing it places.
QRectF drawnExtent(const QTextLine &line)
{
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    const QList<QGlyphRun> runs = line.glyphRuns();
    for (const QGlyphRun &run : runs) {
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
        for (qsizetype i = 0; i < positions.size() && i < advances.size(); ++i) {
            left = std::min(left, positions[i].x());
            right = std::max(right, positions[i].x() + advances[i].x());
        }
    }
    return left <= right ? QRectF(left, line.y(), right - left, line.height()) : QRectF();
}

// How far, in percent of the letters' height, a superscript in the font
// may be raised, or a subscript lowered, and stay inside its line. Qt sets
// them two thirds of the size, in whole points, and makes the line no
// taller for them: by default a superscript reaches above its line by a
// quarter of its height, and a subscript below it.
double scriptBaseline(const QFont &font, bool super)
{
    const QFontMetricsF metrics(font, twipsDevice());
    QFont smaller = font;
    if (font.pointSize() > 0) {
        // A size that comes to no whole point is left as it is.
        if (font.pointSize() * 2 / 3 > 0)
            smaller.setPointSize(font.pointSize() * 2 / 3);
    } else if (font.pixelSize() * 2 / 3 > 0) {
        smaller.setPixelSize(font.pixelSize() * 2 / 3);
    }
    const QFontMetricsF small(smaller, twipsDevice());
    const double height = metrics.ascent() + metrics.descent();
    // What the smaller letters leave of the line's ascent or descent, a
    // little short of it.
    const double room
        = super ? metrics.ascent() - small.ascent() : metrics.descent() - small.descent();
    return height > 0 ? std::max(100 * room * 0.9 / height, 0.0) : 0;
}

// Blanks in place of the tabs of characters from to to.
void untab(QTextDocument &document, int from, int to)
{
    for (int at = from; at < to; ++at) {
        if (document.characterAt(at) != QLatin1Char('\t'))
            continue;
        QTextCursor cursor(&document);
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral(" "), cursor.charFormat());
    }
}

// What lines of a character format can take, in twips of the layout.
struct TFormatMeasure
{
    explicit TFormatMeasure(const QFont &given)
        : font(given), bounded(letterTwips(given) > MaxLetterTwips)
    {
        if (bounded)
            font.setPointSizeF(MaxLetterTwips * 72.0 / TwipsPerInch);
        metrics = QFontMetricsF(font, twipsDevice());
        lineSpacing = std::max(metrics.lineSpacing(), metrics.height());
        latin.fill(-1);
    }
    // The room a character may take on a line, at the most.
    double advance(QChar c)
    {
        if (c.unicode() < latin.size()) {
            double &known = latin[c.unicode()];
            if (known < 0)
                known = std::max(metrics.horizontalAdvance(c), 0.0);
            return known;
        }
        const auto it = other.find(c.unicode());
        if (it != other.end())
            return it->second;
        // A character the font lacks is drawn in another font; a half of a
        // surrogate pair or a mark alone measures nothing. Any of them may
        // take as much as the widest letter.
        const double width = std::max(metrics.horizontalAdvance(c), metrics.maxWidth());
        other.emplace(c.unicode(), width);
        return width;
    }
    // The widest character of the text, as the font draws it.
    double widest(const QString &text)
    {
        double most = 0;
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar c = text.at(at);
            if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
                most = std::max(most, metrics.horizontalAdvance(text.mid(at, 2)));
                ++at;
                continue;
            }
            auto known = drawn.find(c.unicode());
            if (known == drawn.end())
                known = drawn.emplace(c.unicode(), metrics.horizontalAdvance(c)).first;
            most = std::max(most, known->second);
        }
        return most;
    }
    // The format's size times scale, a little short of it.
    QTextCharFormat scaled(double scale) const { return sizeTimes(font, scale); }
    QFont font;
    // Whether the format's letters are larger than any laid out, and
    // measured at the largest size instead.
    bool bounded;
    QFontMetricsF metrics { QFont() };
    double lineSpacing = 0;
    std::array<double, 256> latin;
    std::unordered_map<char16_t, double> other;
    std::unordered_map<char16_t, double> drawn;
};

// The measures of a document's character formats, each made once.
class TFormatMeasures
{
public:
    TFormatMeasure &of(const QTextDocument &document, int index, const QTextCharFormat &format)
    {
        const auto it = m_measures.find(index);
        if (it != m_measures.end())
            return it->second;
        return m_measures
            .emplace(index, TFormatMeasure(format.font().resolve(document.defaultFont())))
            .first->second;
    }

private:
    std::unordered_map<int, TFormatMeasure> m_measures;
};

} // namespace

void FitToColumn(QTextDocument &document, int width, int height)
{
    QTextOption option = document.defaultTextOption();
    if (option.wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere) {
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document.setDefaultTextOption(option);
    }
    const double half = std::max(width, 2) / 2.0;
    // A line is as tall as its tallest letters above the baseline and its
    // deepest below it, which two formats can share between them.
    const double tallest = height > 0 ? height / 2.0 : 0;
    // Tab stops are kept in pixels of a screen and laid out scaled to the
    // device.
    const double tabScale = twipsDevice()->logicalDpiX() / ScreenDotsPerInch;
    TFormatMeasures measures;
    std::vector<TFormatChange> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        const double left = std::clamp(format.leftMargin(), 0.0, half);
        const double right = std::clamp(format.rightMargin(), 0.0, half - left);
        const double first
            = std::clamp(format.leftMargin() + format.textIndent(), 0.0, half - right);
        const double room = width - right - std::max(left, first);
        // A tab stop past the room of the lines would send what follows it
        // out of the column.
        QList<QTextOption::Tab> tabs = format.tabPositions();
        const qsizetype tabCount = tabs.size();
        tabs.removeIf([&](const QTextOption::Tab &tab) { return tab.position * tabScale > room; });
        if (left != format.leftMargin() || right != format.rightMargin()
            || first - left != format.textIndent() || tabs.size() != tabCount) {
            format.setLeftMargin(left);
            format.setRightMargin(right);
            format.setTextIndent(first - left);
            format.setTabPositions(tabs);
            QTextCursor(block).setBlockFormat(format);
        }
        // An empty paragraph is as tall as its mark's format.
        const TFormatMeasure &mark
            = measures.of(document, block.charFormatIndex(), block.charFormat());
        if (tallest > 0 && mark.lineSpacing > tallest)
            QTextCursor(block).mergeBlockCharFormat(mark.scaled(tallest / mark.lineSpacing));
        else if (mark.bounded)
            QTextCursor(block).mergeBlockCharFormat(mark.scaled(1));
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat given = fragment.charFormat();
            TFormatMeasure &measure = measures.of(document, fragment.charFormatIndex(), given);
            double scale = 1;
            if (tallest > 0 && measure.lineSpacing > tallest)
                scale = tallest / measure.lineSpacing;
            // Only a font with letters this wide has to be read letter by
            // letter; a letter from another font, where it lacks one, may be
            // somewhat wider.
            if (measure.metrics.maxWidth() * scale * 2 > room) {
                const double widest = measure.widest(fragment.text());
                if (widest * scale > room)
                    scale = room / widest;
            }
            QTextCharFormat change;
            if (scale < 1 || measure.bounded)
                change = measure.scaled(scale);
            const QTextCharFormat::VerticalAlignment vertical = given.verticalAlignment();
            if (vertical == QTextCharFormat::AlignSuperScript
                || vertical == QTextCharFormat::AlignSubScript) {
                QFont font = measure.font;
                if (change.hasProperty(QTextFormat::FontPointSize))
                    font.setPointSizeF(change.fontPointSize());
                else if (change.hasProperty(QTextFormat::FontPixelSize))
                    font.setPixelSize(change.intProperty(QTextFormat::FontPixelSize));
                const bool super = vertical == QTextCharFormat::AlignSuperScript;
                const double baseline
                    = std::min(super ? given.superScriptBaseline() : given.subScriptBaseline(),
                               scriptBaseline(font, super));
                if (super)
                    change.setSuperScriptBaseline(baseline);
                else
                    change.setSubScriptBaseline(baseline);
            }
            if (!change.properties().isEmpty()) {
                changes.push_back(
                    { fragment.position(), fragment.position() + fragment.length(), change });
            }
        }
    }
    applyChanges(document, changes);
}

// How far a window can reach before it could lay out taller than
// WindowHeight, whatever sizes its text has. Lines are counted from above:
// every line holds at least one character, and two lines in a row hold
// more than the width, or the second would have taken the first word of the
// next one. Each is as tall as the tallest line spacing met so far.
class TWindowMeasure
{
public:
    // The end of the stretch of the document from start that keeps under
    // the height; text is its plain text.
    int StretchEnd(const QTextDocument &document, const QString &text, int start, int width)
    {
        const int length = int(text.size());
        double lines = 0;
        double margins = 0;
        double tallest = 1;
        // Paragraph spacing is kept in pixels of a screen and laid out
        // scaled to the device.
        const double spacingScale = twipsDevice()->logicalDpiY() / ScreenDotsPerInch;
        for (QTextBlock block = document.findBlock(start); block.isValid(); block = block.next()) {
            const QTextBlockFormat format = block.blockFormat();
            margins += spacingScale
                * (std::max(format.topMargin(), 0.0) + std::max(format.bottomMargin(), 0.0));
            const double room = std::max(width - std::max(format.leftMargin(), 0.0)
                                             - std::max(format.rightMargin(), 0.0),
                                         1.0);
            double characters = 0;
            double advance = 0;
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int end = fragment.position() + fragment.length();
                if (end <= start)
                    continue;
                TFormatMeasure &measure
                    = m_measures.of(document, fragment.charFormatIndex(), fragment.charFormat());
                tallest = std::max(tallest, measure.lineSpacing);
                for (int at = std::max(fragment.position(), start); at < end; ++at) {
                    characters += 1;
                    advance += measure.advance(text.at(at));
                    const double blockLines = std::min(characters, 2 * advance / room) + 2;
                    if ((lines + blockLines) * tallest + margins >= WindowHeight)
                        return std::max(at, start + 1);
                }
            }
            lines += std::min(characters, 2 * advance / room) + 2;
            if (lines * tallest + margins >= WindowHeight)
                return std::min(std::max(block.position() + block.length(), start + 1), length);
        }
        return length;
    }

private:
    TFormatMeasures m_measures;
};

void SetTextWindowLength(int length)
{
    textWindowLength = std::max(length, 0);
}

void LayOutInTwips(QTextDocument &document, int width)
{
    // Each paragraph keeps what it was shaped into: drawing it a band at a
    // time would otherwise shape the whole paragraph again for every band.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    document.setDocumentMargin(0);
    document.documentLayout()->setPaintDevice(twipsDevice());
    document.setTextWidth(width);
}

int TextLength(const QTextDocument &document)
{
    return document.characterCount() - 1;
}

TTextLines::TTextLines(const QTextDocument &document)
    : m_length(TextLength(document)), m_text(document.toPlainText())
{
    // Lays out whatever of the document is still waiting to be.
    document.documentLayout()->documentSize();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const QPointF at = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int top = int(std::floor(at.y() + line.y()));
            const int bottom = int(std::ceil(at.y() + line.y() + line.height()));
            const int from = block.position() + line.textStart();
            const int to = from + line.textLength();
            // Where the line's text goes, aligned as its paragraph is.
            QRectF text = line.naturalTextRect();
            const bool tabs = QStringView(m_text).mid(from, to - from).contains(u'\t');
            if (tabs)
                text = text.united(drawnExtent(line));
            const int left = int(std::floor(at.x() + text.left()));
            const int right = int(std::ceil(at.x() + text.right()));
            m_widest = std::max(m_widest, right);
            m_leftmost = std::min(m_leftmost, left);
            m_tallest = std::max(m_tallest, bottom - top);
            m_lines.push_back({ from, to, top, bottom, i, left, right, tabs });
        }
    }
}

TTextBand TTextLines::FormatRange(int from, int maxHeight) const
{
    TTextBand band;
    band.From = from;
    band.To = from;
    // Lines end in order: the first that goes past from holds it.
    const auto first = std::partition_point(m_lines.begin(), m_lines.end(), [&](const Line &line) {
        return line.to <= from && line.to < m_length;
    });
    if (first == m_lines.end())
        return band;
    band.Top = first->top;
    band.FirstLineBottom = first->bottom;
    band.FirstLineInParagraph = first->inParagraph;
    for (auto line = first; line != m_lines.end(); ++line) {
        if (line->bottom - band.Top > maxHeight)
            break;
        band.Height = line->bottom - band.Top;
        band.To = line->to;
        band.LastLineTop = line->top;
    }
    // The last line ends before the final paragraph mark; a band that holds
    // it holds all the text.
    if (band.Height > 0 && band.To >= m_lines.back().to)
        band.To = m_length;
    return band;
}

std::vector<TTextLines::TOutside> TTextLines::Outside(int width, int height) const
{
    std::vector<TOutside> outside;
    for (const Line &line : m_lines) {
        double scale = 1;
        if (line.left < -1 || line.right > width + 1) {
            // The line's text keeps its place, or starts at the column's
            // edge where it starts before it.
            scale = (width - std::max(line.left, 0)) / double(std::max(line.right - line.left, 1));
        }
        if (height > 0 && line.bottom - line.top > height)
            scale = std::min(scale, height / double(line.bottom - line.top));
        if (scale < 1)
            outside.push_back({ line.from, line.to, std::max(scale, 0.01), line.tabs });
    }
    return outside;
}

void TTextLines::DropLastLines(int count)
{
    m_lines.resize(std::size_t(std::max(int(m_lines.size()) - count, 0)));
    m_length = End();
}

TLaidOutText::TLaidOutText(std::unique_ptr<QTextDocument> document, int width, int height)
    : m_document(std::move(document)), m_width(width), m_height(height)
{
    fit();
}

TLaidOutText::TLaidOutText() = default;
TLaidOutText::TLaidOutText(TLaidOutText &&) noexcept = default;
TLaidOutText &TLaidOutText::operator=(TLaidOutText &&) noexcept = default;
TLaidOutText::~TLaidOutText() = default;

int TLaidOutText::stretchEnd(int start) const
{
    if (textWindowLength > 0)
        return std::min(start + textWindowLength, m_length);
    return m_measure->StretchEnd(*m_document, m_text, start, m_width);
}

void TLaidOutText::layOut()
{
    LayOutInTwips(*m_document, m_width);
    m_lines = TTextLines(*m_document);
    keepInColumn(*m_document);
}

void TLaidOutText::keepInColumn(QTextDocument &document)
{
    if (m_lines.Inside(m_width, m_height))
        return;
    // Breaking a text that offers no break of its own, in letters of many
    // sizes, Qt can give up on breaking between words or anywhere and put
    // all the rest on one line: such a text breaks anywhere.
    if (m_lines.Widest() > m_width + m_width / 8) {
        QTextOption option = document.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAnywhere);
        document.setDefaultTextOption(option);
        m_lines = TTextLines(document);
    }
    // A line broken inside a word can also end a little past the width:
    // the lines are made that much narrower, and drawn within the width.
    for (int tries = 0; tries < 2 && m_lines.Widest() > m_width + 1; ++tries) {
        document.setTextWidth(
            std::max(document.textWidth() - (m_lines.Widest() - m_width), m_width / 2.0));
        m_lines = TTextLines(document);
    }
    // A line can hold no less than a letter with the blanks before it, one
    // centred or set right that is wider than the column starts before it,
    // and letters of two fonts can make a line taller than either: the
    // letters of a line still outside the column are set smaller until it
    // fits.
    for (int tries = 0; tries < 4 && !m_lines.Inside(m_width, m_height); ++tries) {
        for (const TTextLines::TOutside &line : m_lines.Outside(m_width, m_height)) {
            // A tab to a stop past the column takes no less room for
            // smaller letters: it is printed as a blank.
            if (line.Tabs)
                untab(document, line.From, line.To);
            else
                scaleLetters(document, line.From, line.To, line.Scale);
        }
        m_lines = TTextLines(document);
    }
}

void TLaidOutText::fit()
{
    m_length = TextLength(*m_document);
    m_text = m_document->toPlainText();
    m_window.reset();
    FitToColumn(*m_document, m_width, m_height);
    m_measure = std::make_unique<TWindowMeasure>();
    // Too tall for one layout at this width: a window at a time.
    m_windowed = stretchEnd(0) < m_length;
    if (!m_windowed)
        layOut();
}

int TLaidOutText::Refit(int from, int width, int height)
{
    const bool roomEnough = height > 0 ? m_height > 0 && m_height <= height : m_height <= 0;
    if (width == m_width && roomEnough)
        return from;
    if (from > 0)
        m_document = copy(from, m_length);
    m_width = width;
    m_height = height;
    fit();
    return 0;
}

std::unique_ptr<QTextDocument> TLaidOutText::copy(int start, int end) const
{
    QTextCursor source(m_document.get());
    source.setPosition(start);
    source.setPosition(end, QTextCursor::KeepAnchor);
    auto copied = std::make_unique<QTextDocument>();
    copied->setDefaultFont(m_document->defaultFont());
    copied->setDefaultTextOption(m_document->defaultTextOption());
    QTextCursor into(copied.get());
    into.insertFragment(source.selection());
    const QTextBlock block = m_document->findBlock(start);
    QTextBlockFormat format = block.blockFormat();
    // A copy that starts inside a paragraph goes on with its other lines.
    if (start != block.position())
        format.setTextIndent(0);
    QTextCursor(copied->begin()).setBlockFormat(format);
    return copied;
}

void TLaidOutText::makeWindow(int start, int end)
{
    for (;;) {
        if (m_poll)
            m_poll();
        std::unique_ptr<QTextDocument> window = copy(start, end);
        LayOutInTwips(*window, m_width);
        m_window = std::move(window);
        m_windowStart = start;
        m_windowEnd = end;
        m_lines = TTextLines(*m_window);
        keepInColumn(*m_window);
        m_lastWindow = end >= m_length;
        if (m_lastWindow)
            return;
        m_lines.DropLastLines(2);
        if (m_lines.End() > 0)
            return;
        // Two lines or less: the next stretch too, each within the height,
        // so a window never reaches past what its text can hold.
        end = stretchEnd(end);
    }
}

TTextBand TLaidOutText::FormatRange(int from, int maxHeight)
{
    if (!Windowed())
        return m_lines.FormatRange(from, maxHeight);
    if (!m_window || from < m_windowStart
        || (!m_lastWindow && from >= m_windowStart + m_lines.End()))
        makeWindow(from, stretchEnd(from));
    for (;;) {
        TTextBand band = m_lines.FormatRange(from - m_windowStart, maxHeight);
        band.From += m_windowStart;
        band.To += m_windowStart;
        if (m_lastWindow || band.To < m_windowStart + m_lines.End())
            return band;
        // The band ran into the window's last lines: a window that starts
        // with the band goes on a stretch further, one that does not starts
        // with it.
        makeWindow(from, from == m_windowStart ? stretchEnd(m_windowEnd) : stretchEnd(from));
    }
}

void TLaidOutText::DisplayBand(QPainter &painter, const TTextBand &band, QPoint topLeft) const
{
    if (!Windowed()) {
        ::DisplayBand(painter, *m_document, band, topLeft, m_width);
        return;
    }
    TTextBand inWindow = band;
    inWindow.From -= m_windowStart;
    inWindow.To -= m_windowStart;
    ::DisplayBand(painter, *m_window, inWindow, topLeft, m_width);
}

QString TLaidOutText::Text(int from, int to) const
{
    return m_text.mid(from, to - from);
}

TTextBand FormatRange(const QTextDocument &document, int from, int maxHeight)
{
    return TTextLines(document).FormatRange(from, maxHeight);
}

void DisplayBand(QPainter &painter, const QTextDocument &document, const TTextBand &band,
                 QPoint topLeft, int width)
{
    if (band.Height <= 0)
        return;
    painter.save();
    painter.translate(topLeft.x(), topLeft.y() - band.Top);
    const qreal clipWidth = (width < 0 ? document.textWidth() : width) + 1;
    painter.setClipRect(QRectF(0, band.Top, clipWidth, band.Height), Qt::IntersectClip);
    // The layout draws each line that touches its clip, and the line above
    // it in the same paragraph, clipped away or not; a PDF keeps the text of
    // them all. A band that starts inside a paragraph is drawn line by line;
    // any other through the layout, clipped from the middle of its first
    // line to the middle of its last one, which touches only its own lines.
    if (band.FirstLineInParagraph > 0) {
        painter.setPen(Qt::black);
        int skip = band.FirstLineInParagraph;
        for (QTextBlock block = document.findBlock(band.From);
             block.isValid() && block.position() < band.To; block = block.next(), skip = 0) {
            const QTextLayout *layout = block.layout();
            for (int i = skip; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                if (block.position() + line.textStart() >= band.To)
                    break;
                line.draw(&painter, layout->position());
            }
        }
    } else {
        const qreal top = (band.Top + band.FirstLineBottom) / 2.0;
        const qreal bottom = (band.LastLineTop + band.Top + band.Height) / 2.0;
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top, clipWidth, std::max(bottom - top, 1.0));
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
    }
    painter.restore();
}

void SetParagraphIndents(QTextCursor &cursor, int firstLine, int otherLines)
{
    QTextBlockFormat format;
    format.setLeftMargin(otherLines);
    format.setTextIndent(firstLine - otherLines);
    cursor.mergeBlockFormat(format);
}

int TextWidthTwips(const QString &text, const QFont &font)
{
    return int(std::ceil(QFontMetricsF(font, twipsDevice()).horizontalAdvance(text)));
}

int TextHeightTwips(const QFont &font)
{
    return int(std::ceil(QFontMetricsF(font, twipsDevice()).height()));
}
