#include "sheets.h"

#include "crosswordpicture.h"
#include "letterloom1.h"
#include "llround.h"
#include "wordsearch.h"

#include "platform/fontpitch.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>

using letterloom::roundHalfEven;

namespace {

void readFont(QSettings &settings, const QString &section, SheetFont &font)
{
    settings.beginGroup(section);
    const QString name = settings.value(QStringLiteral("Name")).toString().trimmed();
    if (!name.isEmpty())
        font.name = name;

    bool ok = false;
    const double size = settings.value(QStringLiteral("Size")).toString().trimmed().toDouble(&ok);
    if (ok && std::isfinite(size)) {
        const long long whole = roundHalfEven(size);
        if (whole >= MinFontSize && whole <= MaxFontSize)
            font.size = int(whole);
    }

    // "True" and "False" in any letter case, or a number (0 is false).
    const auto readFlag = [&settings](const char *key, bool &flag) {
        const QString text = settings.value(QLatin1String(key)).toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            flag = true;
            return;
        }
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            flag = false;
            return;
        }
        bool number = false;
        const double value = text.toDouble(&number);
        if (number && std::isfinite(value))
            flag = value != 0;
    };
    readFlag("Bold", font.bold);
    readFlag("Italic", font.italic);
    readFlag("Underline", font.underline);
    settings.endGroup();
}

// Word k of the list, or nothing for an index outside it.
QString wordAt(const Letterloom1 &list, int k)
{
    return k >= 0 && k < list.WordCount ? list.Words.value(k) : QString();
}

QString definitionAt(const Letterloom1 &list, int k)
{
    return k >= 0 && k < list.WordCount ? list.Definitions.value(k) : QString();
}

QString blankedDefinition(const Letterloom1 &list, int k)
{
    return blankWord(wordAt(list, k), definitionAt(list, k));
}

int whole(double value)
{
    return int(roundHalfEven(value));
}

QString widthEntry(int width)
{
    return QLatin1Char('<') + QString::number(width);
}

// The remaining width of the page after the given columns.
int restOfPage(const PageComposer &doc, int used)
{
    return doc.pageWidth() - used - doc.marginLeft() - doc.marginRight();
}

// The height a paragraph of one line takes in the document's font, with
// its spacing.
int paragraphLine(const PageComposer &doc)
{
    return doc.spaceBefore() + doc.lineHeight() + doc.spaceAfter();
}

// The room of each word measured so far in one font: a sheet's texts use
// the same words over and over.
using WordRooms = QHash<QString, double>;

// The widest of the words of text, split at blanks, with their ink.
double widestWord(const PageComposer &doc, const QString &text, const SheetFont &font,
                  WordRooms *measured = nullptr)
{
    double widest = 0;
    for (const QString &word : asOneParagraph(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!measured) {
            widest = std::max(widest, doc.textExtent(word, font));
            continue;
        }
        auto known = measured->constFind(word);
        if (known == measured->cend())
            known = measured->insert(word, doc.textExtent(word, font));
        widest = std::max(widest, *known);
    }
    return widest;
}

// Sets the document's font at the sheet's size, or smaller down to the
// least legible size (or the sheet's own, where that is smaller), until
// fits() holds. Where not even that size fits, the document is marked
// cramped and false returned; the font stays at the least size.
bool shrinkUntil(PageComposer &doc, const std::function<bool()> &fits)
{
    SheetFont font = doc.font();
    const int least = std::min(font.size, LeastLegibleSize);
    while (!fits()) {
        if (font.size <= least) {
            doc.markCramped();
            return false;
        }
        --font.size;
        doc.setFont(font);
    }
    return true;
}

// A paragraph of the sheet whose every word stands whole on its line: in
// smaller letters where one of them is wider than the page.
void wholeWordsParagraph(PageComposer &doc, const QString &text)
{
    const SheetFont sheetFont = doc.font();
    shrinkUntil(doc, [&] {
        return widestWord(doc, text, doc.font()) <= restOfPage(doc, 0)
            && paragraphLine(doc) <= doc.roomDown();
    });
    doc.paragraph(text);
    doc.setFont(sheetFont);
}

// A column of a sheet's table.
struct SheetColumn
{
    // Its width as a rule: count times the printed width of unit. The last
    // column has none: it takes the rest of the page.
    int count = 0;
    QString unit;
    QString heading;
    // A cell a row, and the label (number and blanks) it starts with: its
    // text goes on under itself, clear of the label.
    QStringList cells;
    QStringList labels;

    QString cell(qsizetype row) const { return labels.value(row) + cells.value(row); }
};

// How a sheet's table fits between the margins: its columns' widths, and
// whether the last column stands under the others, across the page.
struct TableFit
{
    QList<int> widths;
    bool stacked = false;
};

// The least width a column takes so that its heading and every word of its
// cells stand whole on their lines; a column followed by another on the
// same line takes a blank after them too: the cell padding alone is too
// little room between a word and the next column's text in large letters.
int columnNeed(const PageComposer &doc, const SheetColumn &column, bool followed)
{
    SheetFont bold = doc.font();
    bold.bold = true;
    const QString blank = followed ? QStringLiteral(" ") : QString();
    double need = widestWord(doc, column.heading, bold) + doc.textWidth(blank, bold);
    const double blankWidth = doc.textWidth(blank);
    WordRooms measured;
    for (qsizetype row = 0; row < column.cells.size(); ++row) {
        const QString label = column.labels.value(row);
        need = std::max(need,
                        (label.isEmpty() ? 0 : doc.textWidth(label))
                            + widestWord(doc, column.cells.at(row), doc.font(), &measured)
                            + blankWidth);
    }
    return int(std::ceil(need)) + 2 * PageComposer::CellPadding;
}

// The columns at the document's font: as wide as a rule where everything
// fits in them; else as narrow as their words allow; else with the last
// column under the others. Nothing where the columns do not fit even
// stacked, or where a page would not hold the headings with the first line
// of the first row, nor a word's line with the first line of its definition
// under it: they would stand apart.
std::optional<TableFit> tryTable(const PageComposer &doc, const QList<SheetColumn> &columns)
{
    const auto holds = [&doc](int lines) { return lines * paragraphLine(doc) <= doc.roomDown(); };
    if (!holds(2))
        return std::nullopt;
    const int room = restOfPage(doc, 0);
    const qsizetype leading = columns.size() - 1;
    QList<int> needs;
    for (qsizetype c = 0; c < columns.size(); ++c)
        needs << columnNeed(doc, columns.at(c), c < leading);

    TableFit fit;
    int used = 0;
    for (qsizetype c = 0; c < leading; ++c) {
        fit.widths << whole(columns.at(c).count * doc.textWidth(columns.at(c).unit));
        used += fit.widths.last();
    }
    fit.widths << room - used;
    bool fits = true;
    for (qsizetype c = 0; c < columns.size(); ++c)
        fits = fits && fit.widths.at(c) >= needs.at(c);
    if (fits)
        return fit;

    fit.widths = needs.mid(0, leading);
    used = std::accumulate(fit.widths.begin(), fit.widths.end(), 0);
    fit.widths << room - used;
    if (fit.widths.last() >= needs.last())
        return fit;

    // The leading columns across the page on one line, the last one below.
    fit.stacked = true;
    fit.widths = needs.mid(0, leading - 1);
    used = std::accumulate(fit.widths.begin(), fit.widths.end(), 0);
    fit.widths << room - used << room;
    if (fit.widths.at(leading - 1) >= columnNeed(doc, columns.at(leading - 1), false)
        && room >= needs.last() && holds(4))
        return fit;
    return std::nullopt;
}

// Lays out a sheet's table in the largest font, down to the least legible
// size, in which its columns fit between the margins, side by side or
// stacked, and prints its heading and rows. Past the least size the
// columns stack and a word wider than its line is broken.
void printSheetTable(PageComposer &doc, const QList<SheetColumn> &columns)
{
    const SheetFont sheetFont = doc.font();
    std::optional<TableFit> fit;
    const bool fitted
        = shrinkUntil(doc, [&] { return (fit = tryTable(doc, columns)).has_value(); });
    const qsizetype leading = columns.size() - 1;
    if (!fitted) {
        // Between the margins, whatever breaks: the leading columns share
        // the page's width.
        const int room = restOfPage(doc, 0);
        fit = TableFit { {}, true };
        int used = 0;
        for (qsizetype c = 0; c + 1 < leading; ++c) {
            fit->widths << std::min(columnNeed(doc, columns.at(c), true), int(room / leading));
            used += fit->widths.last();
        }
        fit->widths << room - used << room;
    }
    const auto format = [](const QList<int> &widths) {
        QStringList entries;
        for (const int width : widths)
            entries << widthEntry(width);
        return entries.join(QLatin1Char('|')) + QLatin1Char(';');
    };
    const auto heading = [&columns](qsizetype first, qsizetype count) {
        QStringList cells;
        for (const SheetColumn &column : columns.mid(first, count))
            cells << column.heading;
        return cells.join(QLatin1Char('|')) + QLatin1Char(';');
    };
    const auto indents = [&](qsizetype first, qsizetype count, qsizetype row) {
        QList<int> widths;
        for (qsizetype c = first; c < first + count; ++c) {
            const int label = whole(doc.textWidth(columns.at(c).labels.value(row)));
            // Where the label leaves no room beside it, the text goes on
            // under the label itself.
            widths << (fitted ? label : std::min(label, fit->widths.at(c) / 4));
        }
        return widths;
    };
    const auto cells = [&columns](qsizetype first, qsizetype count, qsizetype row) {
        QStringList texts;
        for (const SheetColumn &column : columns.mid(first, count))
            texts << column.cell(row);
        return texts;
    };
    const qsizetype rows = columns.last().cells.size();
    if (!fit->stacked) {
        const QString all = format(fit->widths);
        const QString header = heading(0, columns.size());
        // The headings go on the page of the first row.
        doc.table(all, header, QList<QStringList>(), true);
        for (qsizetype row = 0; row < rows; ++row)
            doc.table(all, header, cells(0, columns.size(), row), indents(0, columns.size(), row));
    } else {
        const QString top = format(fit->widths.mid(0, leading));
        const QString below = format({ fit->widths.last() });
        const QString topHeader = heading(0, leading);
        const QString belowHeader = heading(leading, 1);
        // A word stands on the page of its definition, and the headings on
        // the page of the first word.
        doc.table(top, topHeader, QList<QStringList>(), true);
        doc.table(below, belowHeader, QList<QStringList>(), true);
        for (qsizetype row = 0; row < rows; ++row) {
            doc.table(top, topHeader, cells(0, leading, row), indents(0, leading, row), true);
            doc.table(below, belowHeader, cells(leading, 1, row), indents(leading, 1, row));
        }
    }
    doc.setFont(sheetFont);
}

// A clue number, its full stop and the blanks that line the definitions up.
QString numberLabel(const QString &number)
{
    const QString label = number + QLatin1Char('.');
    // A number too long for the column still keeps a blank before its clue.
    return label
        + QString(std::max(int(6 - number.size()), number.size() > 6 ? 1 : 0), QLatin1Char(' '));
}

// The sheet's font, made smaller where the lines would not fit between the
// margins, so that each of them still prints on one line, or not all of
// them above the bottom margin, so that they stay together on this page.
SheetFont fittingFont(PageComposer &doc, const QStringList &lines)
{
    const SheetFont sheetFont = doc.font();
    const int room = restOfPage(doc, 0);
    const int roomBelow = doc.bottomLimit() - doc.currentY();
    // Widths grow with the size, so the widest line stays the widest.
    QString widest;
    double widestWidth = -1;
    for (const QString &line : lines) {
        const double width = doc.textExtent(line, doc.font());
        if (width > widestWidth) {
            widest = line;
            widestWidth = width;
        }
    }
    // One paragraph a line, with no space after the last.
    const auto height
        = [&doc, &lines] { return double(lines.size()) * paragraphLine(doc) - doc.spaceAfter(); };
    SheetFont font = sheetFont;
    while (font.size > 1 && (widestWidth > room || height() > roomBelow)) {
        --font.size;
        doc.setFont(font);
        widestWidth = doc.textExtent(widest, font);
    }
    doc.setFont(sheetFont);
    // A grid of many cells may take letters smaller than can be read: it
    // stays whole, and the reader is told.
    if (font.size < std::min(sheetFont.size, LeastLegibleSize))
        doc.markCramped();
    return font;
}

// The list of words to find, in order, as many to a row as there are
// columns: four of 13 "W" as a rule. Where four of them would reach past
// the right margin they get narrower, down to the widest word and a blank,
// and then fewer, so every word prints whole on one line between the
// margins, apart from the next; only where not even one column holds the
// widest word do the letters get smaller. The blank line and the empty row
// that part the list from the grid are in the list's letters and go on to
// the page of its first row, so that they never make a page of their own.
void listWordsToFind(PageComposer &doc, const QStringList &words)
{
    const SheetFont sheetFont = doc.font();
    const int room = restOfPage(doc, 0);
    constexpr int RowSpacing = 50;
    // The blank line, the empty row and the first row of words.
    const auto opening
        = [&doc] { return doc.lineHeight() + 2 * (2 * RowSpacing + doc.lineHeight()); };
    SheetFont font = sheetFont;
    int columns = 0;
    int width = 0;
    while (true) {
        const int nominal = whole(13 * doc.textWidth(QStringLiteral("W")));
        int widest = 0;
        for (const QString &word : words)
            widest = std::max(widest,
                              int(std::ceil(doc.textExtent(word + QLatin1Char(' '), doc.font()))));
        const int needed = widest + 2 * PageComposer::CellPadding;
        for (columns = 4; columns > 0; --columns) {
            width = std::min(std::max(nominal, needed), room / columns);
            if (width >= needed)
                break;
        }
        if (columns > 0 && opening() <= doc.roomDown())
            break;
        if (font.size <= std::min(sheetFont.size, LeastLegibleSize)) {
            // One column, with the widest words broken where the line ends;
            // columns that hold them stay, however little room is below.
            if (columns == 0) {
                doc.markCramped();
                width = room;
            }
            break;
        }
        --font.size;
        doc.setFont(font);
    }
    columns = std::max(columns, 1);
    const QString format
        = QStringList(columns, widthEntry(width)).join(QLatin1Char('|')) + QLatin1Char(';');
    const QString header = QStringLiteral(";");
    doc.paragraph(QStringLiteral("     "), 0, true);
    doc.setSpacing(RowSpacing, RowSpacing);
    doc.table(format, header, QList<QStringList> { { QString() } }, true);
    for (qsizetype i = 0; i < words.size(); i += columns)
        doc.table(format, header, QList<QStringList> { words.mid(i, columns) });
    doc.setFont(sheetFont);
}

} // namespace

SheetFont fixedPitchWhenMissing(const SheetFont &font)
{
    if (QFontDatabase::hasFamily(font.name) || platform::isMonospaced(twipsFont(font)))
        return font;
    SheetFont fixed = font;
    fixed.name = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    return fixed;
}

SheetFonts GetDefaultFonts()
{
    SheetFonts fonts;
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Letterloom"));
    readFont(settings, QStringLiteral("Normal Font"), fonts.NormalFont);
    readFont(settings, QStringLiteral("WS Font"), fonts.WSFont);
    return fonts;
}

QString sheetTooLargeMessage()
{
    return QStringLiteral("This sheet does not fit between the margins even in letters of "
                          "%1 points: some of its words are broken across lines or set "
                          "smaller.")
        .arg(LeastLegibleSize);
}

QString blankWord(const QString &word, const QString &definition)
{
    const QString w = word.trimmed();
    QString result = definition;
    // An empty word would be found everywhere and never used up.
    if (w.isEmpty())
        return result;
    qsizetype from = 0;
    while ((from = result.indexOf(w, from, Qt::CaseInsensitive)) >= 0) {
        result.replace(from, w.size(), QString(w.size(), QLatin1Char('_')));
        from += w.size();
    }
    return result;
}

void SetFonts(PageComposer &doc, PuzzleType type, const SheetFonts &fonts)
{
    if (type == PuzzleType::WordSearch) {
        doc.setFont(fixedPitchWhenMissing(fonts.WSFont));
        doc.setSpacing(0, 0);
    } else {
        doc.setFont(fonts.NormalFont);
        doc.setSpacing(50, 50);
    }
    SheetFont header = doc.font();
    header.size += 4;
    header.bold = true;
    doc.setHeaderFont(header);
}

void RefreshPuzzle(PageComposer &doc, const SheetRequest &request, const Letterloom1 &list,
                   RandomSource &random)
{
    doc.startDoc();
    SetFonts(doc, request.type, request.fonts);
    doc.setHeader(request.type == PuzzleType::WordSearch ? QLatin1Char('|') + request.title
                                                         : request.title);
    switch (request.type) {
    case PuzzleType::Crossword:
        PrintCPPic(doc, request.picture, request.pictureBoxes);
        if (!request.key)
            BuildCPClueList(doc, list);
        break;
    case PuzzleType::WordSearch:
        BuildWSPuz(doc, list, request.key, random);
        break;
    case PuzzleType::Match:
        BuildMatchPuz(doc, list, request.key);
        break;
    case PuzzleType::Quiz:
        BuildQuiz(doc, list, request.key);
        break;
    case PuzzleType::List:
        BuildList(doc, list);
        break;
    }
    doc.endDoc();
}

void BuildWSPuz(PageComposer &doc, const Letterloom1 &list, bool Key, RandomSource &random)
{
    doc.setLineSpacing(100);
    doc.setTextAlign(PageComposer::AlignCentre);
    // The grid as the generator made it, whatever size is asked for now.
    QStringList lines;
    for (const QString &row : wordSearchRows(list.PuzzleArray, Key, random)) {
        QString line;
        for (const QChar c : row)
            line += QLatin1Char(' ') + c;
        lines << line;
    }
    // A row broken over two lines would no longer be a row of the grid, nor
    // would rows carried over to the next page be one grid. The empty line
    // that opens the sheet is in the grid's letters: in the sheet's, a large
    // font would leave the grid little of a small page.
    const SheetFont sheetFont = doc.font();
    doc.setFont(fittingFont(doc, QStringList { QString() } + lines));
    doc.paragraph(QString());
    for (const QString &line : lines)
        doc.paragraph(line);
    doc.setFont(sheetFont);
    if (Key)
        return;

    // From the shortest word to the longest.
    QStringList words;
    const QList<SortedBox::Entry> &entries = list.WordList.entries();
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        const int k = it->data;
        if (k >= 0 && k < list.WordCount && list.WordPlaced.value(k))
            words << wordAt(list, k).trimmed();
    }
    listWordsToFind(doc, words);
}

void PrintCPPic(PageComposer &doc, const QImage &picture, const QList<QRect> &boxes)
{
    if (picture.isNull())
        return;
    // An inch below the top margin, and below a title that reaches past it.
    const int top = std::max(doc.marginTop() + TwipsPerInch, doc.contentTop());
    // On paper too small for it, a landscape page as a rule, the picture
    // gets smaller and stays whole between the margins.
    const QSizeF size = twipsSize(picture);
    const double scale = std::clamp(
        std::min(restOfPage(doc, 0) / size.width(), (doc.bottomLimit() - top) / size.height()), 0.0,
        1.0);
    const int width = whole(size.width() * scale);
    const int height = whole(size.height() * scale);
    // Centred between the margins: on the page's middle where they are
    // equal, and never past the narrower one where they are not.
    const int left = doc.marginLeft() + whole((restOfPage(doc, 0) - width) / 2.0);
    // Each edge scaled on its own, so that boxes that meet still meet.
    QList<QRect> outlines;
    for (const QRect &box : boxes) {
        const QPoint topLeft(whole(box.left() * scale), whole(box.top() * scale));
        const QPoint end(whole((box.left() + box.width()) * scale),
                         whole((box.top() + box.height()) * scale));
        outlines << QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
    }
    doc.picture(picture, QRect(left, top, width, height), outlines);
    // The clue lists start one inch below the picture.
    doc.setCurrentY(top + height + TwipsPerInch);
}

void BuildCPClueList(PageComposer &doc, const Letterloom1 &list)
{
    doc.setLineSpacing(100);
    doc.setTextAlign(PageComposer::AlignLeft);
    // The size the grid was made with: the arrays hold 0..N.
    const QList<QList<PuzzleCell>> &grid = list.PuzzleArray;
    const int N = std::max(0, int(grid.size()) - 1);
    struct Clue
    {
        QString lead;
        QString text;
    };
    const auto clues = [&](bool across) {
        QList<Clue> found;
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                if (y >= grid.at(x).size())
                    continue;
                const PuzzleCell &cell = grid.at(x).at(y);
                const int word = across ? cell.AcrossWord : cell.DownWord;
                if (word >= 0)
                    found.append({ QStringLiteral("     ") + numberLabel(cell.ClueNumber),
                                   blankedDefinition(list, word) });
            }
        }
        return found;
    };
    const struct
    {
        QString heading;
        QList<Clue> clues;
    } lists[] = { { QStringLiteral("Across Clues:"), clues(true) },
                  { QStringLiteral("Down Clues:"), clues(false) } };

    // Each heading on one line, on a page with the first line of its first
    // clue, and each word of a clue beside its number: where the font is
    // too large for that, the letters get smaller. A heading that starts a
    // page stays there, so a page that held it alone would part it from
    // its clue.
    const SheetFont sheetFont = doc.font();
    const int room = restOfPage(doc, 0);
    const bool fitted = shrinkUntil(doc, [&] {
        if (2 * paragraphLine(doc) > doc.roomDown())
            return false;
        for (const auto &l : lists) {
            if (doc.textExtent(l.heading, doc.font()) > room)
                return false;
            for (const Clue &clue : l.clues)
                if (doc.textWidth(clue.lead) + widestWord(doc, clue.text, doc.font()) > room)
                    return false;
        }
        return true;
    });
    for (const auto &l : lists) {
        // A heading goes on the page of its first clue.
        doc.paragraph(l.heading, 0, true);
        for (const Clue &clue : l.clues) {
            // A clue that takes more than a line goes on under its own
            // text, clear of the numbers.
            const int lead = whole(doc.textWidth(clue.lead));
            doc.paragraph(clue.lead + clue.text, fitted ? lead : std::min(lead, room / 4));
        }
    }
    doc.setFont(sheetFont);
}

void BuildMatchPuz(PageComposer &doc, const Letterloom1 &list, bool Key)
{
    doc.setLineSpacing(170);
    doc.setTextAlign(PageComposer::AlignLeft);
    if (!Key) {
        wholeWordsParagraph(
            doc, QStringLiteral("Write the number of the word's definition next to the word."));
        doc.paragraph(QString());
    }
    // Answer, word and definition: 8 "_", 15 "X" and the rest of the page
    // as a rule.
    QList<SheetColumn> columns = { { 8, QStringLiteral("_"), QStringLiteral(" "), {}, {} },
                                   { 15, QStringLiteral("X"), QStringLiteral("Words"), {}, {} },
                                   { 0, QString(), QStringLiteral("Definitions"), {}, {} } };
    for (int k = 0; k < list.PuzzleWordCount; ++k) {
        const QString label = QString::number(k + 1) + QLatin1Char('.');
        columns[0].cells << (Key ? QString::number(list.AnswerNumber.value(k))
                                 : QStringLiteral("______"));
        columns[1].cells << wordAt(list, list.WordOrder.value(k, -1));
        // A definition that takes more than a line goes on under its own
        // text, clear of the numbers, as the crossword's clues do.
        columns[2].labels << label + QString(std::max(0, int(6 - label.size())), QLatin1Char(' '));
        columns[2].cells << blankedDefinition(list, list.DefinitionOrder.value(k, -1));
    }
    printSheetTable(doc, columns);
}

void BuildQuiz(PageComposer &doc, const Letterloom1 &list, bool Key)
{
    doc.setLineSpacing(170);
    doc.setTextAlign(PageComposer::AlignLeft);
    if (!Key) {
        wholeWordsParagraph(doc, QStringLiteral("Write the word on the line."));
        doc.paragraph(QString());
    }
    QList<SheetColumn> columns = { { 15, QStringLiteral("_"), QStringLiteral("Word"), {}, {} },
                                   { 0, QString(), QStringLiteral("Definition"), {}, {} } };
    for (int k = 0; k < list.PuzzleWordCount; ++k) {
        const int word = list.DefinitionOrder.value(k, -1);
        columns[0].cells << (Key ? wordAt(list, word) : QStringLiteral("_____________"));
        columns[1].cells << blankedDefinition(list, word);
    }
    printSheetTable(doc, columns);
}

void BuildList(PageComposer &doc, const Letterloom1 &list)
{
    doc.setLineSpacing(100);
    doc.setTextAlign(PageComposer::AlignLeft);
    QList<SheetColumn> columns = { { 13, QStringLiteral("X"), QStringLiteral("Word"), {}, {} },
                                   { 0, QString(), QStringLiteral("Definition"), {}, {} } };
    // Every record in file order; a deleted one leaves an empty row.
    for (int k = 0; k < list.WordCount; ++k) {
        columns[0].cells << wordAt(list, k);
        columns[1].cells << definitionAt(list, k);
    }
    printSheetTable(doc, columns);
}
