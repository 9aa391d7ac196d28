// The clue lists and fill-in word lists of a print run: columns of rich
// clue text in twips, continued over as many pages as they need.

#include "gridrender.h"
#include "printout.h"
#include "printtarget.h"
#include "puzzlewords.h"
#include "richlayout.h"

#include "gridwright/clues/cluetext.h"
#include "gridwright/clues/links.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/textutils.h"

#include "platform/rtfreader.h"

#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace {

// The clue's text at the cursor: plain text in the clue font, or its rich
// text; with a word format, that too in parentheses.
void insertClueText(QTextCursor &cursor, const TClue &clue, TGrid &grid, const QByteArray &format)
{
    const platform::CodePage cp = clueCodePage(grid);
    const QTextCharFormat clueFormat = clueCharFormat(grid);
    if (!clue.Text.isEmpty()) {
        if (clue.PlainText) {
            QString text = cp.toQString(clue.Text);
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            cursor.insertText(text, clueFormat);
        } else {
            if (grid.RtfFontTable.isEmpty())
                grid.FontNamesChange();
            const QByteArray rtf = grid.RtfFontTable + clue.Text.mid(1);
            if (!platform::insertRtf(cursor, rtf, TwipsPerInch))
                cursor.insertText(cp.toQString(clue.Text), clueFormat);
        }
    }
    if (!format.isEmpty()) {
        const QTextDocument *document = cursor.document();
        const bool blank = cursor.position() > 0
            && document->characterAt(cursor.position() - 1) == QLatin1Char(' ');
        cursor.insertText((blank ? "(" : " (") + cp.toQString(format) + ")", clueFormat);
    }
}

} // namespace

// One call of PrintClues: the state its steps share.
class TClueListPrinter
{
public:
    TClueListPrinter(TPrintout &run, bool withAnswers, bool fillIn);
    void run();

private:
    enum class Result { Printed, DoesNotFit };

    TGrid &grid() { return *m_run.Grid; }
    QPainter &canvas() { return m_run.m_target.Canvas(); }
    int remaining() const { return m_run.HeightTwips - m_y; }
    // Nothing is above the current position but the page headers: an entry
    // that does not fit here fits in no other column either.
    bool columnFresh() const { return !m_columnUsed && m_y <= TwipsFromHimetric(m_run.BodyTop); }
    void startColumn(int left);
    void newPage();
    void toRightHalf();
    void setupClueCanvas();
    // Lets the progress window through; throws EPrintAbort once cancelled.
    void pollCancel();
    QString text(const QByteArray &bytes) { return m_cp.toQString(bytes); }
    // The font text is drawn in: scale times the clue font's size, or
    // smaller where that is taller than half the emptiest column, as the
    // clue letters are, or wider than room twips.
    QFont fitted(const QString &text, const QFont &font, double scale, int room) const;
    // Draws the text in a font fitted beforehand.
    void drawText(int left, int top, const QString &text, const QFont &font, bool rightAligned,
                  TPlacedItem::Kind kind);
    // The font of a label: the clue font, set smaller as the sample label
    // is and where it is wider than the column.
    QFont labelFont(const QString &text) const;
    void printHeading(const QString &text);
    // The list of one direction from its resume index; false when an entry
    // did not fit.
    bool printNormalList(bool across, int &resume);
    bool printPositionList(bool across, int &resume);
    bool printJoinedRow(bool across, const std::vector<int> &row, int &resume);
    // preloaded: the entry's text already made, for a joined row.
    Result printClue(const TClue *clue, int index, bool across, const QString &label,
                     std::unique_ptr<QTextDocument> preloaded = nullptr);
    void printOrderedClues(bool firstLetter);
    void printFillInWords();
    bool printFillInWord(const QString &word);
    static int entryKey(int index, bool across) { return index * 2 + (across ? 1 : 0); }
    bool cutPending(int key, bool across) const { return m_cuts[across ? 0 : 1].Key == key; }
    QFont clueFont(bool bold) const;

    TPrintout &m_run;
    bool m_withAnswers;
    bool m_fillIn;
    platform::CodePage m_cp;
    int m_y = 0;
    int m_lineHeight = 0;
    int m_savedLeft = 0;
    int m_colWidth = 0;
    int m_indent = 0;
    int m_numWidth = 0;
    int m_spacing = 0;
    // Labels as large as a huge clue font would run past the clue text
    // into the next column: they are set this much smaller, so that the
    // sample label keeps to the half column the indent leaves it.
    double m_labelScale = 1;
    // The height of the emptiest column of any page yet, below its headers:
    // no line of a clue may be taller.
    int m_columnRoom = 0;
    // Where the widest ordinary label ends: a long label leaves the gap
    // that it leaves before its clue.
    int m_widestLabelWidth = 0;
    QString m_period;
    QPoint m_lastPrinted;
    // Whether anything went into the current column of this page yet.
    bool m_columnUsed = false;
    bool m_rightColumn = false;
    // An entry cut at the foot of a column: its key, its text and its
    // answer as laid out, which their rests are cut from in turn, and the
    // characters the rests start at. Laying a long text out again for each
    // column would take time that grows with the square of its length. One
    // for each direction, as both lists can wait on a cut entry for the
    // next page.
    struct TCut
    {
        int Key = -1;
        int From = 0;
        TLaidOutText Text;
        bool HasAnswer = false;
        int AnswerFrom = 0;
        TLaidOutText Answer;
    };
    TCut m_cuts[2]; // across, down
};

TClueListPrinter::TClueListPrinter(TPrintout &run, bool withAnswers, bool fillIn)
    : m_run(run), m_withAnswers(withAnswers && !fillIn), m_fillIn(fillIn),
      m_cp(clueCodePage(*run.Grid))
{
}

QFont TClueListPrinter::clueFont(bool bold) const
{
    QFont font = m_run.Grid->ClueFont;
    if (font.pointSize() <= 0)
        font.setPointSize(10);
    font.setBold(bold);
    return font;
}

void TClueListPrinter::setupClueCanvas()
{
    m_run.setTwipsOrigin();
    canvas().setBrush(Qt::NoBrush);
    canvas().setPen(Qt::black);
}

void TClueListPrinter::pollCancel()
{
    m_run.m_host.ProcessMessages();
    if (m_run.IsAborted())
        throw EPrintAbort();
}

void TClueListPrinter::startColumn(int left)
{
    m_run.LeftTwips = left;
    m_y = TwipsFromHimetric(m_run.CurY);
    m_columnUsed = false;
}

void TClueListPrinter::newPage()
{
    m_run.LeftTwips = m_savedLeft;
    m_run.CurY = 1;
    m_run.StartPage();
    m_columnRoom = std::min(m_columnRoom, m_run.HeightTwips - TwipsFromHimetric(m_run.BodyTop));
    m_rightColumn = false;
    startColumn(m_savedLeft);
    setupClueCanvas();
}

void TClueListPrinter::toRightHalf()
{
    m_rightColumn = true;
    startColumn(m_savedLeft + m_run.WidthTwips / 2);
}

void TClueListPrinter::run()
{
    const TGrid &g = grid();
    const TClueFormat &layout = g.ClueFormat;
    const QFont font = clueFont(false);
    const int pointSize = font.pointSize();
    if (m_run.PageHeight - m_run.CurY < pointSize * 10000 / 72 || m_run.m_options.SeparatePages)
        m_run.StartPage();
    m_lineHeight = pointSize * 1440 / 72;
    m_savedLeft = m_run.LeftTwips;
    const int w = m_run.WidthTwips;
    m_colWidth = m_withAnswers ? w * m_run.m_settings.ClueWidth / 100
                               : w * (100 - m_run.m_settings.ColumnSpace) / 200;
    const bool roman = g.ColLabelStyle == lsRoman || g.RowLabelStyle == lsRoman;
    const QString sample
        = g.ClueNumbering == cnPosition && roman ? QStringLiteral("XVII.") : QStringLiteral("99.");
    m_columnRoom = m_run.HeightTwips - TwipsFromHimetric(m_run.BodyTop);
    QFont labelFont = clueFont(layout.BoldNumbers);
    int sampleWidth = TextWidthTwips(sample, labelFont);
    if (!m_fillIn && sampleWidth > m_colWidth / 2) {
        m_labelScale = m_colWidth / 2 * 0.95 / sampleWidth;
        labelFont = fitted(sample, labelFont, m_labelScale, m_colWidth / 2);
        sampleWidth = TextWidthTwips(sample, labelFont);
    }
    // However large the labels, the clue text keeps half its column.
    m_indent = m_fillIn
        ? 0
        : std::clamp(TwipsFromHimetric(layout.NumberSpacing) + sampleWidth, 0, m_colWidth / 2);
    m_numWidth = layout.RightAligned ? sampleWidth : 0;
    m_spacing = TwipsFromHimetric(layout.ClueSpacing);
    m_period = layout.WithPeriod ? QStringLiteral(".") : QString();
    // Right-aligned labels all end where the sample does.
    m_widestLabelWidth = layout.RightAligned
        ? sampleWidth
        : TextWidthTwips(sample.chopped(1) + m_period, labelFont);
    setupClueCanvas();
    canvas().save();
    startColumn(m_savedLeft);
    try {
        if (m_fillIn) {
            printFillInWords();
        } else if (g.ClueNumbering == cnFirstLetter || g.ClueNumbering == cnRandom) {
            printOrderedClues(g.ClueNumbering == cnFirstLetter);
        } else {
            int resume[2] = { 0, 0 }; // across, down
            // A list can be cut at its first square too: its heading goes
            // only above its start.
            bool started[2] = { false, false };
            while (resume[0] != -1 || resume[1] != -1) {
                for (const bool across : { true, false }) {
                    int &r = resume[across ? 0 : 1];
                    if (r == -1)
                        continue;
                    m_lastPrinted = QPoint(0, 0);
                    if (!m_withAnswers) {
                        m_rightColumn = !across;
                        startColumn(across ? m_savedLeft
                                           : m_savedLeft + w / 2
                                            + w * m_run.m_settings.ColumnSpace / 200);
                    }
                    if (!started[across ? 0 : 1]) {
                        printHeading(text(across ? g.AcrossHeading : g.DownHeading));
                        started[across ? 0 : 1] = true;
                    }
                    const bool complete = g.ClueNumbering == cnPosition
                        ? printPositionList(across, r)
                        : printNormalList(across, r);
                    if (complete) {
                        m_y += m_lineHeight;
                        r = -1;
                    } else if (m_withAnswers) {
                        break;
                    }
                }
                if (resume[0] != -1 || resume[1] != -1)
                    newPage();
            }
        }
    } catch (...) {
        m_run.LeftTwips = m_savedLeft;
        canvas().restore();
        throw;
    }
    m_run.LeftTwips = m_savedLeft;
    canvas().restore();
}

QFont TClueListPrinter::fitted(const QString &text, const QFont &font, double scale, int room) const
{
    const double tallest = std::min(m_columnRoom / 2.0, double(MaxLetterTwips));
    if (tallest > 0 && m_lineHeight * scale > tallest)
        scale = tallest * 0.95 / m_lineHeight;
    QFont drawn = font;
    drawn.setPixelSize(std::max(int(m_lineHeight * scale), 1));
    // A font's width does not quite follow its size: measured again.
    for (int tries = 0; tries < 3 && drawn.pixelSize() > 1; ++tries) {
        const int width = TextWidthTwips(text, drawn);
        if (width <= room)
            break;
        drawn.setPixelSize(std::max(int(drawn.pixelSize() * std::max(room, 0) * 0.95 / width), 1));
    }
    return drawn;
}

void TClueListPrinter::drawText(int left, int top, const QString &text, const QFont &font,
                                bool rightAligned, TPlacedItem::Kind kind)
{
    canvas().setFont(font);
    const int width = TextWidthTwips(text, font);
    const int height = font.pixelSize();
    const int x = rightAligned ? left - width : left;
    const QRect box(x, m_run.TopTwips + top, width + height, height * 2);
    canvas().drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    m_run.place(kind, QRect(x, top, width, m_lineHeight), text);
}

QFont TClueListPrinter::labelFont(const QString &text) const
{
    return fitted(text, clueFont(m_run.Grid->ClueFormat.BoldNumbers), m_labelScale, m_colWidth);
}

void TClueListPrinter::printHeading(const QString &text)
{
    if (remaining() < 5 * m_lineHeight && !columnFresh()) {
        if (m_fillIn && !m_rightColumn)
            toRightHalf();
        else
            newPage();
    }
    const TClueFormat &layout = grid().ClueFormat;
    QFont font = clueFont(false);
    font.setBold(layout.HeadingStyle & 1);
    font.setItalic(layout.HeadingStyle & 2);
    font.setUnderline(layout.HeadingStyle & 4);
    const int w = m_run.WidthTwips;
    // With answers the heading is over the clues and the answers beside
    // them.
    const int column = m_withAnswers ? w : m_colWidth;
    if (layout.CentredHeadings) {
        const int middle = m_run.LeftTwips
            + (m_withAnswers ? w / 2 : w * (100 - m_run.m_settings.ColumnSpace) / 400);
        font = fitted(text, font, 1, column);
        drawText(middle - TextWidthTwips(text, font) / 2, m_y, text, font, false,
                 TPlacedItem::Heading);
    } else {
        font = fitted(text, font, 1, column - m_indent);
        drawText(m_run.LeftTwips + m_indent, m_y, text, font, false, TPlacedItem::Heading);
    }
    m_y += m_lineHeight + m_spacing * 3 / 2;
}

bool TClueListPrinter::printNormalList(bool across, int &resume)
{
    const TGrid &g = grid();
    int number = 0;
    for (int i = 0; i < int(g.Squares.size()); ++i) {
        const TSquare &s = *g.Squares[std::size_t(i)];
        if (s.NoNumber || !(s.StartsAcross() || s.StartsDown()))
            continue;
        ++number;
        if (i < resume || !(across ? s.StartsAcross() : s.StartsDown()))
            continue;
        if (printClue(s.Clue(across), i, across, QString::number(number)) == Result::DoesNotFit) {
            resume = i;
            return false;
        }
    }
    return true;
}

bool TClueListPrinter::printPositionList(bool across, int &resume)
{
    const TGrid &g = grid();
    const int lines = across ? g.Rows : g.Cols;
    const int along = across ? g.Cols : g.Rows;
    for (int line = 1; line <= lines; ++line) {
        std::vector<int> row; // row-major indices of the clues of this row or column
        for (int k = 1; k <= along; ++k) {
            const int col = across ? k : line;
            const int r = across ? line : k;
            const int index = (col - 1) + (r - 1) * g.Cols;
            const int order = across ? index : (r - 1) + (col - 1) * g.Rows;
            const TSquare &s = *g.Squares[std::size_t(index)];
            if (s.NoNumber || !(across ? s.StartsAcross() : s.StartsDown()) || order < resume)
                continue;
            row.push_back(index);
        }
        if (row.empty())
            continue;
        if (!printJoinedRow(across, row, resume))
            return false;
    }
    return true;
}

bool TClueListPrinter::printJoinedRow(bool across, const std::vector<int> &row, int &resume)
{
    TGrid &g = grid();
    const auto orderOf = [&g, across](int index) {
        const int col = index % g.Cols + 1;
        const int r = index / g.Cols + 1;
        return across ? index : (r - 1) + (col - 1) * g.Rows;
    };
    const TSquare &first = *g.Squares[std::size_t(row.front())];
    const QString label = across ? SideLabel(g, false, first.Row) : SideLabel(g, true, first.Col);
    if (m_withAnswers) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            const int index = row[k];
            if (printClue(g.Squares[std::size_t(index)]->Clue(across), index, across,
                          k == 0 ? label : QString())
                == Result::DoesNotFit) {
                resume = orderOf(index);
                return false;
            }
        }
        return true;
    }
    // One entry for the row: its clues joined by ". ". A row cut at the
    // foot of a column goes on from the text it was cut from.
    const int last = row.back();
    std::unique_ptr<QTextDocument> joined;
    if (!cutPending(entryKey(last, across), across)) {
        joined = std::make_unique<QTextDocument>();
        joined->setDefaultFont(clueFont(false));
        QTextCursor cursor(joined.get());
        const QByteArray noClue = m_cp.fromQString(m_run.m_settings.NoClueText).c_str();
        for (std::size_t k = 0; k < row.size(); ++k) {
            const TClue *clue = g.Squares[std::size_t(row[k])]->Clue(across);
            if (k > 0)
                cursor.insertText(QStringLiteral(". "), clueCharFormat(g));
            TClue placeholder;
            placeholder.PlainText = true;
            placeholder.Text = noClue;
            const TClue &shown = clue ? *clue : placeholder;
            insertClueText(cursor, shown, g,
                           g.ClueFormat.SolutionLengths && clue ? clue->Format : QByteArray());
        }
    }
    if (printClue(g.Squares[std::size_t(last)]->Clue(across), last, across, label,
                  std::move(joined))
        == Result::DoesNotFit) {
        // The whole row again, from its first clue.
        resume = orderOf(row.front());
        return false;
    }
    return true;
}

TClueListPrinter::Result TClueListPrinter::printClue(const TClue *clue, int index, bool across,
                                                     const QString &label,
                                                     std::unique_ptr<QTextDocument> preloaded)
{
    TGrid &g = grid();
    const TSquare &square = *g.Squares[std::size_t(index)];
    const QPoint pos(square.Col, square.Row);
    const bool secondary = isSecondaryLight(clue);
    if (secondary && m_lastPrinted != QPoint(0, 0)
        && LinkChainContains(g, across, *clue->Link, m_lastPrinted))
        return Result::Printed;

    pollCancel();

    const int key = entryKey(index, across);
    TCut &cut = m_cuts[across ? 0 : 1];
    const bool continued = cut.Key == key;
    // The entry's text and answer as far as they were printed: a new entry
    // has not started, the rest of a cut one goes on where it stopped.
    TCut entry = continued ? std::move(cut) : TCut();
    entry.Key = key;
    cut = TCut();
    const auto holdCut = [&] { cut = std::move(entry); };
    const bool columnEmpty = !m_columnUsed;
    if (remaining() <= m_lineHeight && !columnEmpty) {
        if (continued)
            holdCut();
        return Result::DoesNotFit;
    }

    // A missing clue shows the "no clue" text; an empty one a blank, with
    // its own format and link.
    TClue noClue;
    noClue.PlainText = true;
    const TClue *shown = clue;
    bool isNoClue = false;
    if (!clue) {
        noClue.Text = m_cp.fromQString(m_run.m_settings.NoClueText).c_str();
        shown = &noClue;
        isNoClue = true;
    } else if (clue->Text.isEmpty()) {
        noClue.Text = " ";
        noClue.Format = clue->Format;
        shown = &noClue;
        isNoClue = true;
    }

    QString labelText = label.isEmpty() ? QString() : label + m_period;
    bool longLabel = false;
    if (clue && clue->Link && !secondary && !clue->Link->NumberText.isEmpty()) {
        labelText = text(clue->Link->NumberText) + m_period;
        longLabel = clue->Link->NumberText.size() > 3;
    }
    const int textLeft = m_run.LeftTwips + m_indent;
    const int textWidth = std::max(m_colWidth - m_indent, 1);
    const int answerLeft
        = m_run.LeftTwips + m_colWidth + m_run.WidthTwips * m_run.m_settings.ClueGutter / 100;
    const int answerWidth = std::max(m_run.LeftTwips + m_run.WidthTwips - answerLeft, 1);
    if (!continued) {
        std::unique_ptr<QTextDocument> document = std::move(preloaded);
        if (!document) {
            document = std::make_unique<QTextDocument>();
            document->setDefaultFont(clueFont(false));
            QTextCursor cursor(document.get());
            if (secondary) {
                bool startAcross = across;
                QPoint start;
                LinkChainStart(g, *clue->Link, startAcross, start);
                QString linked = text(g.LinkedClueText);
                if (g.Contains(start)) {
                    linked += QLatin1Char(' ')
                        + text(g.ClueNumberText((start.x() - 1) + (start.y() - 1) * g.Cols));
                    if (startAcross != across)
                        linked += QLatin1Char(' ')
                            + text(startAcross ? g.AcrossHeading : g.DownHeading);
                }
                cursor.insertText(linked, clueCharFormat(g));
            } else {
                insertClueText(cursor, *shown, g,
                               g.ClueFormat.SolutionLengths ? shown->Format : QByteArray());
            }
        }
        if (longLabel) {
            // The long label takes the start of the first line, and the gap
            // after it is the one the other labels leave.
            const int push = TextWidthTwips(labelText, labelFont(labelText)) - m_widestLabelWidth;
            QTextCursor all(document.get());
            all.select(QTextCursor::Document);
            SetParagraphIndents(all, std::max(push, 0), 0);
        }
        entry.Text = TLaidOutText(std::move(document), textWidth, m_columnRoom);
        // A text laid out a window at a time lets Cancel through between
        // windows, not only between columns.
        entry.Text.SetPoll([this] { pollCancel(); });
        // The answer beside the clue, for the first part of a linked clue.
        // Its explanation can be as long as a clue.
        if (m_withAnswers && !secondary) {
            QString shownAnswer = text(QByteArray::fromStdString(
                ApplyWordFormat(g.GetWord(pos, across, true).toStdString(),
                                clue ? clue->Format.toStdString() : "")));
            if (clue && !clue->Explanation.isEmpty())
                shownAnswer += QStringLiteral("   (") + text(clue->Explanation) + QLatin1Char(')');
            auto answerDocument = std::make_unique<QTextDocument>();
            answerDocument->setDefaultFont(clueFont(g.ClueFont.bold()));
            answerDocument->setPlainText(shownAnswer);
            entry.HasAnswer = true;
            entry.Answer = TLaidOutText(std::move(answerDocument), answerWidth, m_columnRoom);
            entry.Answer.SetPoll([this] { pollCancel(); });
        }
    } else {
        // The rests keep the lines they were cut into, unless the column
        // they go on in has another width or less room.
        entry.From = entry.Text.Refit(entry.From, textWidth, m_columnRoom);
        if (entry.HasAnswer)
            entry.AnswerFrom = entry.Answer.Refit(entry.AnswerFrom, answerWidth, m_columnRoom);
    }

    // The label goes on the first part, and the entry is no shorter than
    // it, or the next label would be drawn over it where the clue's letters
    // are smaller than the labels.
    const bool withLabel = !continued && !labelText.isEmpty();
    const QFont shownLabelFont = withLabel ? labelFont(labelText) : QFont();
    const int labelHeight = withLabel ? TextHeightTwips(shownLabelFont) : 0;
    // Set smaller for the emptiest column, a label always fits in one.
    if (labelHeight > remaining() && !columnFresh()) {
        if (continued)
            holdCut();
        return Result::DoesNotFit;
    }

    // What of each is left, and what of it fits here.
    const bool textLeftOver = entry.From < entry.Text.Length() || !continued;
    const bool answerLeftOver
        = entry.HasAnswer && (entry.AnswerFrom < entry.Answer.Length() || !continued);
    TTextBand band;
    TTextBand answerBand;
    if (textLeftOver)
        band = entry.Text.FormatRange(entry.From, remaining());
    if (answerLeftOver)
        answerBand = entry.Answer.FormatRange(entry.AnswerFrom, remaining());
    const bool whole = (!textLeftOver || (band.Height > 0 && band.To >= entry.Text.Length()))
        && (!answerLeftOver || (answerBand.Height > 0 && answerBand.To >= entry.Answer.Length()));
    if (!whole && band.Height == 0 && answerBand.Height == 0 && columnFresh()) {
        // Fitted to the emptiest column, no line is taller than one; where
        // a font measures its letters wrongly, the first line goes here
        // anyway rather than the entry being lost or waiting for a page
        // that never comes.
        if (textLeftOver)
            band = entry.Text.FormatRange(entry.From, band.FirstLineBottom - band.Top);
        else
            answerBand = entry.Answer.FormatRange(entry.AnswerFrom,
                                                  answerBand.FirstLineBottom - answerBand.Top);
    }
    if (!whole && (!columnEmpty || (band.Height == 0 && answerBand.Height == 0))) {
        if (continued)
            holdCut();
        return Result::DoesNotFit;
    }

    if (band.Height > 0 && !(m_withAnswers && isNoClue)) {
        entry.Text.DisplayBand(canvas(), band, QPoint(textLeft, m_run.TopTwips + m_y));
        m_run.place(TPlacedItem::ClueText, QRect(textLeft, m_y, textWidth, band.Height),
                    entry.Text.Text(band.From, band.To));
    }
    if (answerBand.Height > 0) {
        entry.Answer.DisplayBand(canvas(), answerBand, QPoint(answerLeft, m_run.TopTwips + m_y));
        m_run.place(TPlacedItem::Answer, QRect(answerLeft, m_y, answerWidth, answerBand.Height),
                    entry.Answer.Text(answerBand.From, answerBand.To));
    }
    if (withLabel) {
        if (longLabel)
            drawText(m_run.LeftTwips, m_y, labelText, shownLabelFont, false, TPlacedItem::Label);
        else
            drawText(m_run.LeftTwips + m_numWidth, m_y, labelText, shownLabelFont,
                     g.ClueFormat.RightAligned, TPlacedItem::Label);
    }
    m_lastPrinted = pos;
    m_columnUsed = true;
    m_y += std::max({ band.Height, answerBand.Height, labelHeight }) + m_spacing;
    // Taller than a whole column: what fits went here, the rest goes to the
    // next column.
    if (!whole) {
        if (band.Height > 0)
            entry.From = band.To;
        if (answerBand.Height > 0)
            entry.AnswerFrom = answerBand.To;
        holdCut();
        return Result::DoesNotFit;
    }
    return Result::Printed;
}

void TClueListPrinter::printOrderedClues(bool firstLetter)
{
    TGrid &g = grid();
    startColumn(m_savedLeft);
    const std::vector<TClueRef> list = firstLetter ? SortedClueList(g) : RandomClueList(g);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TClueRef &ref = list[i];
        QString label;
        if (firstLetter)
            label = ref.Word.isEmpty() ? QString()
                                       : text(ShowBlanks(ref.Word.left(1).toStdString()).c_str());
        else
            label = text(orderLabel(g.Alphabet, int(i) + 1));
        const TClue *clue = g.Squares[std::size_t(ref.Index)]->Clue(ref.Across);
        while (printClue(clue, ref.Index, ref.Across, label) == Result::DoesNotFit) {
            if (!m_withAnswers && !m_rightColumn)
                toRightHalf();
            else
                newPage();
        }
    }
}

void TClueListPrinter::printFillInWords()
{
    const TGrid &g = grid();
    const std::vector<QByteArrayList> lists = WordsByLength(g);
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const QByteArrayList &words = lists[k];
        if (words.isEmpty())
            continue;
        const int length = int(k) + FillInMinLength;
        printHeading(text(FormatFillInHeading(g, length, words.size() == 1)));
        for (const QByteArray &word : words) {
            pollCancel();
            if (printFillInWord(text(word)))
                continue;
            if (!m_rightColumn)
                toRightHalf();
            else
                newPage();
            printFillInWord(text(word));
        }
    }
}

bool TClueListPrinter::printFillInWord(const QString &word)
{
    QTextDocument document;
    document.setDefaultFont(clueFont(false));
    QTextCursor cursor(&document);
    cursor.insertText(word, clueCharFormat(grid()));
    LayOutInTwips(document, std::max(m_colWidth, m_lineHeight));
    if (remaining() <= m_lineHeight)
        return false;
    const TTextBand band = FormatRange(document, 0, remaining());
    if (band.Height == 0 || band.To < TextLength(document))
        return false;
    DisplayBand(canvas(), document, band, QPoint(m_run.LeftTwips, m_run.TopTwips + m_y));
    m_run.place(TPlacedItem::FillInWord, QRect(m_run.LeftTwips, m_y, m_colWidth, band.Height),
                word);
    m_columnUsed = true;
    m_y += band.Height + m_spacing;
    return true;
}

void TPrintout::PrintClues(bool withAnswers, bool fillIn)
{
    TClueListPrinter(*this, withAnswers, fillIn).run();
}
