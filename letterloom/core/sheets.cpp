#include "sheets.h"

#include "crosswordpicture.h"
#include "letterloom1.h"
#include "llround.h"
#include "wordsearch.h"

#include "platform/fontpitch.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QSettings>

#include <algorithm>
#include <cmath>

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

// The cells of the rows of a table, one call per row, each below the last.
void tableRows(PageComposer &doc, const QString &format, const QString &header,
               const QList<QStringList> &rows)
{
    doc.table(format, header, QList<QStringList>());
    for (const QStringList &row : rows)
        doc.table(format, header, QList<QStringList> { row });
}

// The remaining width of the page after the given columns.
int restOfPage(const PageComposer &doc, int used)
{
    return doc.pageWidth() - used - doc.marginLeft() - doc.marginRight();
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
        const double width = doc.textWidth(line);
        if (width > widestWidth) {
            widest = line;
            widestWidth = width;
        }
    }
    // One paragraph a line, with no space after the last.
    const auto height = [&doc, &lines] {
        return double(lines.size()) * (doc.spaceBefore() + doc.lineHeight() + doc.spaceAfter())
            - doc.spaceAfter();
    };
    SheetFont font = sheetFont;
    while (font.size > 1 && (widestWidth > room || height() > roomBelow)) {
        --font.size;
        doc.setFont(font);
        widestWidth = doc.textWidth(widest);
    }
    doc.setFont(sheetFont);
    return font;
}

// The list of words to find, in order, as many to a row as there are
// columns: four of 13 "W" as a rule. Where four of them would reach past
// the right margin they get narrower, down to the widest word and a blank,
// and then fewer, so every word prints whole on one line between the
// margins, apart from the next; only where not even one column holds the
// widest word do the letters get smaller.
void listWordsToFind(PageComposer &doc, const QStringList &words)
{
    const SheetFont sheetFont = doc.font();
    const int room = restOfPage(doc, 0);
    SheetFont font = sheetFont;
    int columns = 0;
    int width = 0;
    while (true) {
        const int nominal = whole(13 * doc.textWidth(QStringLiteral("W")));
        int widest = 0;
        for (const QString &word : words)
            widest = std::max(widest, int(std::ceil(doc.textWidth(word + QLatin1Char(' ')))));
        const int needed = widest + 2 * PageComposer::CellPadding;
        for (columns = 4; columns > 0; --columns) {
            width = std::min(std::max(nominal, needed), room / columns);
            if (width >= needed)
                break;
        }
        if (columns > 0 || font.size <= 1)
            break;
        --font.size;
        doc.setFont(font);
    }
    columns = std::max(columns, 1);
    const QString format
        = QStringList(columns, widthEntry(width)).join(QLatin1Char('|')) + QLatin1Char(';');
    const QString header = QStringLiteral(";");
    doc.table(format, header, QList<QStringList> { { QString() } });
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
    doc.paragraph(QString());
    // The grid as the generator made it, whatever size is asked for now.
    QStringList lines;
    for (const QString &row : wordSearchRows(list.PuzzleArray, Key, random)) {
        QString line;
        for (const QChar c : row)
            line += QLatin1Char(' ') + c;
        lines << line;
    }
    // A row broken over two lines would no longer be a row of the grid, nor
    // would rows carried over to the next page be one grid.
    const SheetFont sheetFont = doc.font();
    doc.setFont(fittingFont(doc, lines));
    for (const QString &line : lines)
        doc.paragraph(line);
    doc.setFont(sheetFont);
    if (Key)
        return;

    doc.paragraph(QStringLiteral("     "));
    doc.setSpacing(50, 50);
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
    const auto clues = [&](const QString &heading, bool across) {
        // A heading goes on the page of its first clue.
        doc.paragraph(heading, 0, true);
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                if (y >= grid.at(x).size())
                    continue;
                const PuzzleCell &cell = grid.at(x).at(y);
                const int word = across ? cell.AcrossWord : cell.DownWord;
                if (word < 0)
                    continue;
                // A clue that takes more than a line goes on under its own
                // text, clear of the numbers.
                const QString lead = QStringLiteral("     ") + numberLabel(cell.ClueNumber);
                doc.paragraph(lead + blankedDefinition(list, word), whole(doc.textWidth(lead)));
            }
        }
    };
    clues(QStringLiteral("Across Clues:"), true);
    clues(QStringLiteral("Down Clues:"), false);
}

void BuildMatchPuz(PageComposer &doc, const Letterloom1 &list, bool Key)
{
    doc.setLineSpacing(170);
    doc.setTextAlign(PageComposer::AlignLeft);
    if (!Key) {
        doc.paragraph(
            QStringLiteral("Write the number of the word's definition next to the word."));
        doc.paragraph(QString());
    }
    const int W1 = whole(15 * doc.textWidth(QStringLiteral("X")));
    const int W2 = whole(8 * doc.textWidth(QStringLiteral("_")));
    const QString format = widthEntry(W2) + QLatin1Char('|') + widthEntry(W1) + QLatin1Char('|')
        + widthEntry(restOfPage(doc, W1 + W2)) + QLatin1Char(';');
    const QString header = QStringLiteral(" |Words|Definitions;");
    doc.table(format, header, QList<QStringList>());
    for (int k = 0; k < list.PuzzleWordCount; ++k) {
        const QString label = QString::number(k + 1) + QLatin1Char('.');
        const QString lead = label + QString(std::max(0, int(6 - label.size())), QLatin1Char(' '));
        const QString answer
            = Key ? QString::number(list.AnswerNumber.value(k)) : QStringLiteral("______");
        // A definition that takes more than a line goes on under its own
        // text, clear of the numbers, as the crossword's clues do.
        doc.table(format, header,
                  QStringList { answer, wordAt(list, list.WordOrder.value(k, -1)),
                                lead + blankedDefinition(list, list.DefinitionOrder.value(k, -1)) },
                  { 0, 0, whole(doc.textWidth(lead)) });
    }
}

void BuildQuiz(PageComposer &doc, const Letterloom1 &list, bool Key)
{
    doc.setLineSpacing(170);
    doc.setTextAlign(PageComposer::AlignLeft);
    if (!Key) {
        doc.paragraph(QStringLiteral("Write the word on the line."));
        doc.paragraph(QString());
    }
    const int W = whole(15 * doc.textWidth(QStringLiteral("_")));
    const QString format
        = widthEntry(W) + QLatin1Char('|') + widthEntry(restOfPage(doc, W)) + QLatin1Char(';');
    QList<QStringList> rows;
    for (int k = 0; k < list.PuzzleWordCount; ++k) {
        const int word = list.DefinitionOrder.value(k, -1);
        rows << QStringList { Key ? wordAt(list, word) : QStringLiteral("_____________"),
                              blankedDefinition(list, word) };
    }
    tableRows(doc, format, QStringLiteral("Word|Definition;"), rows);
}

void BuildList(PageComposer &doc, const Letterloom1 &list)
{
    doc.setLineSpacing(100);
    doc.setTextAlign(PageComposer::AlignLeft);
    const int W = whole(13 * doc.textWidth(QStringLiteral("X")));
    const QString format
        = widthEntry(W) + QLatin1Char('|') + widthEntry(restOfPage(doc, W)) + QLatin1Char(';');
    QList<QStringList> rows;
    // Every record in file order; a deleted one leaves an empty row.
    for (int k = 0; k < list.WordCount; ++k)
        rows << QStringList { wordAt(list, k), definitionAt(list, k) };
    tableRows(doc, format, QStringLiteral("Word|Definition;"), rows);
}
