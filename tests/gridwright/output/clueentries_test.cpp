// Clue entries in print, whatever their rich text, clue font and columns:
// every character of every label, clue and answer is drawn once, in order,
// whole inside its column and on the paper. Read off the recording target,
// piece by piece as the painter drew it.

#include "drawntext.h"
#include "hostilertf.h"
#include "printfake.h"

#include "gridwright/core/clue.h"
#include "gridwright/core/gridfixture.h"
#include "platform/rtfreader.h"
#include "testutil.h"

#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Paper in millimetres, as the print dialog's printers give it.
const QSize A4(210, 297);
const QSize Letter(216, 279);

// A puzzle of two across and two down words, each clue given as the body
// of its rich text (empty: the "no clue" text), printed through the
// recording target.
struct TCluePrint
{
    QByteArray clues[4]; // 1 and 3 across, 1 and 2 down
    int cluePoints = 10;
    bool answers = false;
    int clueWidth = 50;
    QSize paper = A4;
};

// Where each kind of piece may go, and what it must read, in order.
struct TStream
{
    const char *name;
    qreal left;
    qreal right;
    QString expected;
    QString drawn {};
    // The line its pieces go on, and the one before it.
    int page = 0;
    QRectF line {};
    QRectF above {};
    qreal lastRight = 0;
};

QString withoutBlanks(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        if (!c.isSpace())
            kept += c;
    }
    return kept;
}

// The text a clue's rich text holds, as the program's reader reads it.
QString clueText(TGrid &grid, const QByteArray &body)
{
    if (grid.RtfFontTable.isEmpty())
        grid.FontNamesChange();
    QTextDocument document;
    QTextCursor cursor(&document);
    platform::insertRtf(cursor, grid.RtfFontTable + body + '}');
    return document.toPlainText();
}

std::string describe(const TDrawnText &d)
{
    return QStringLiteral("\"%1\" on page %2 at (%3, %4) to (%5, %6)")
        .arg(d.text.left(30))
        .arg(d.page)
        .arg(d.box.left())
        .arg(d.box.top())
        .arg(d.box.right())
        .arg(d.box.bottom())
        .toStdString();
}

// Prints the puzzle and gives the faults found, none when every character
// is where it belongs.
std::vector<std::string> printFaults(const TCluePrint &c)
{
    auto grid = gridFromRows({ "CAT", "A#O", "BEE" });
    grid->ClueFont.setPointSize(c.cluePoints);
    grid->AcrossHeading = "Across";
    grid->DownHeading = "Down";
    const QPoint starts[4] = { { 1, 1 }, { 1, 3 }, { 1, 1 }, { 3, 1 } };
    const QString labels[4] = { "1", "3", "1", "2" };
    TPrintSettings settings;
    settings.ClueWidth = c.clueWidth;
    QString texts[4];
    for (int k = 0; k < 4; ++k) {
        const bool across = k < 2;
        if (c.clues[k].isEmpty()) {
            texts[k] = settings.NoClueText;
            continue;
        }
        setPlainClue(*grid, starts[k].x(), starts[k].y(), across, '{' + c.clues[k] + '}');
        grid->SquareAt(starts[k].x(), starts[k].y())->Clue(across)->PlainText = false;
        texts[k] = clueText(*grid, c.clues[k]);
    }

    TDrawnTextTarget target(c.paper);
    FakePrintHost host;
    TPrintOptions options = only(false, false, true);
    options.WithAnswers = c.answers;
    TPrintout run(target, host, options, settings);
    {
        const Watchdog watchdog(std::chrono::seconds(120), "clue entries");
        run.Execute(*grid);
    }
    std::vector<std::string> faults;
    if (!target.ended)
        faults.push_back("the run did not end");

    // The streams of pieces: without answers the across list in the left
    // column and the down list in the right one, each its clue text
    // (clipped) and its heading and labels (not clipped); with answers the
    // clue column and the answer column beside it.
    const qreal left = run.LeftTwips;
    const qreal w = run.WidthTwips;
    const qreal top = run.TopTwips;
    const qreal bottom = run.TopTwips + run.HeightTwips;
    std::vector<TStream> streams;
    if (!c.answers) {
        const qreal column = std::floor(w * (100 - settings.ColumnSpace) / 200);
        const qreal right = left + std::floor(w / 2 + w * settings.ColumnSpace / 200);
        streams.push_back({ "across clues", left, left + column, texts[0] + texts[1] });
        streams.push_back(
            { "across labels", left, left + column, "Across" + labels[0] + labels[1] });
        streams.push_back({ "down clues", right, right + column, texts[2] + texts[3] });
        streams.push_back({ "down labels", right, right + column, "Down" + labels[2] + labels[3] });
    } else {
        const qreal column = std::floor(w * c.clueWidth / 100);
        QString shown;
        for (int k = 0; k < 4; ++k)
            shown += texts[k] == settings.NoClueText ? QString() : texts[k];
        streams.push_back({ "clues", left, left + column, shown });
        streams.push_back({ "labels", left, left + column,
                            "Across" + labels[0] + labels[1] + "Down" + labels[2] + labels[3] });
        QString answers;
        for (int k = 0; k < 4; ++k)
            answers += QString::fromLatin1(grid->GetWord(starts[k], k < 2, true));
        streams.push_back({ "answers", left + column + std::floor(w * settings.ClueGutter / 100),
                            left + w, answers });
    }
    for (TStream &s : streams)
        s.expected = withoutBlanks(s.expected);

    const auto closeLine = [&faults](const TStream &s) {
        if (s.line.isNull() || s.above.isNull() || s.line.top() >= s.above.bottom() - 3)
            return;
        faults.push_back("a line of the " + std::string(s.name) + " on page "
                         + std::to_string(s.page) + " from y " + std::to_string(int(s.line.top()))
                         + " reaches above " + std::to_string(int(s.above.bottom()))
                         + ", the foot of the line before it");
    };
    for (const TDrawnText &d : target.drawn) {
        const QString ink = withoutBlanks(d.text);
        if (ink.isEmpty() || d.hidden())
            continue;
        // Clipped pieces are clue text or answers, by where their clip
        // starts; the others labels and headings, by where they start.
        const qreal from = d.clipped ? d.clip.left() : d.box.left();
        const bool second = from >= streams[2].left - 2;
        std::size_t k = 0;
        if (!c.answers)
            k = (second ? 2 : 0) + (d.clipped ? 0 : 1);
        else
            k = !d.clipped ? 1 : second ? 2 : 0;
        TStream &s = streams[k];
        s.drawn += ink;
        // Headings with answers stand over the answers too.
        const bool heading = !d.clipped && (d.text == "Across" || d.text == "Down");
        const qreal right = c.answers && heading ? left + w : s.right;
        if (!d.whole())
            faults.push_back(describe(d) + " is cut by its clip");
        if (d.box.left() < s.left - 2 || d.box.right() > right + 2)
            faults.push_back(describe(d) + " is outside the " + s.name + " from x "
                             + std::to_string(int(s.left)) + " to " + std::to_string(int(right)));
        if (d.box.top() < top - 2 || d.box.bottom() > bottom + 2)
            faults.push_back(describe(d) + " is outside the margins from y "
                             + std::to_string(int(top)) + " to " + std::to_string(int(bottom)));
        // A reader goes along each line and down the column: a piece that
        // starts left of where the last one ended starts the next line,
        // which is below the line before it. (Letters of one line can stand
        // apart, a superscript above the small letters before it; a heading
        // is a line of the clue font above the first entry, its letters a
        // little taller.)
        if (heading) {
            s.line = QRectF();
            continue;
        }
        if (s.line.isNull() || s.page != d.page || d.box.left() < s.lastRight - 2) {
            closeLine(s);
            s.above = s.page == d.page ? s.line : QRectF();
            s.line = d.box;
        } else {
            s.line |= d.box;
        }
        s.page = d.page;
        s.lastRight = d.box.right();
    }
    for (TStream &s : streams)
        closeLine(s);
    for (const TStream &s : streams) {
        const std::string parted = firstDifference(s.drawn, s.expected);
        if (!parted.empty()) {
            faults.push_back(std::string(s.name) + ": " + std::to_string(s.drawn.size()) + " of "
                             + std::to_string(s.expected.size()) + " characters drawn, parting "
                             + parted);
        }
    }
    return faults;
}

std::string joined(const std::vector<std::string> &faults, std::size_t most = 5)
{
    std::string text;
    for (std::size_t i = 0; i < faults.size() && i < most; ++i)
        text += "\n  " + faults[i];
    if (faults.size() > most)
        text += "\n  and " + std::to_string(faults.size() - most) + " more";
    return text;
}

// The first clue of the puzzle, printed in its clue font, mode, clue width
// and paper beside the other three.
struct TClueCase
{
    const char *name;
    QByteArray clue;
    int cluePoints;
    bool answers;
    int clueWidth;
    QSize paper;
};

// others: the other clues; none: missing, the "no clue" text.
void expectEveryCharacterInPlace(const TClueCase &c, const QByteArray &others)
{
    SCOPED_TRACE(c.name);
    TCluePrint print;
    print.clues[0] = c.clue;
    print.clues[1] = print.clues[2] = print.clues[3] = others;
    print.cluePoints = c.cluePoints;
    print.answers = c.answers;
    print.clueWidth = c.clueWidth;
    print.paper = c.paper;
    const std::vector<std::string> faults = printFaults(print);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

} // namespace

// Entries that clue text of extreme sizes, or answers in letters wider than
// their column, used to lose, put off the paper or outside their column;
// labels taller than their clue were drawn over by the next one.
TEST(ClueEntries, ExtremeSizesKeepEveryCharacterInItsColumn)
{
    const QByteArray hugeBlank = "\\pard\\f0\\fs3276  {\\fs20 ZCBBBBN ZCBBBBP ZCBBBBQ}\\par";
    const QByteArray hugeWord = "\\pard\\f0\\fs20 {\\fs3276 ZCBBBBC}ZCBBBBD ZCBBBBF\\par";
    const QByteArray plain = "\\pard\\f0\\fs20 Feline\\par";
    const TClueCase cases[] = {
        { "a blank and paragraph end of 1,638 points, 4 point clue font", hugeBlank, 4, false, 50,
          A4 },
        { "the same with answers", hugeBlank, 4, true, 50, A4 },
        { "the same in a 10 point clue font with answers", hugeBlank, 10, true, 50, A4 },
        { "a word of 1,638 points with answers at clue width 89 on Letter", hugeWord, 4, true, 89,
          Letter },
        { "the same at clue width 90", hugeWord, 4, true, 90, Letter },
        { "answers in 36 points beside a clue column of 90 percent", plain, 36, true, 90, A4 },
        { "answers in 72 points beside a clue column of 90 percent", plain, 72, true, 90, Letter },
        { "answers in 150 points", plain, 150, true, 90, A4 },
        { "answers in 400 points", plain, 400, true, 50, Letter },
        { "labels in 72 points beside clues in 1 point", "\\pard\\f0\\fs2 tiny\\par", 72, false, 50,
          A4 },
    };
    for (const TClueCase &c : cases)
        expectEveryCharacterInPlace(c, plain);
}

// Letters that Qt sets outside the line it lays out for them: a
// superscript raised above the top of its column, a large letter raised
// after small ones into the line above them, a subscript lowered past the
// foot of its clue, a blank and the letter after it that one line cannot
// hold, a tab drawn wider than it was laid out. (The other clues are
// missing, and print the "no clue" text.)
TEST(ClueEntries, EveryLineKeepsItsLettersInsideItsColumn)
{
    const TClueCase cases[] = {
        { "a superscript", "\\pard\\f0\\fs70\\super kmyjnq\\par", 6, true, 22, Letter },
        { "a large raised letter after small ones",
          "\\pard\\f0\\fs16 the line above\\line small {\\fs144\\up6 W} small\\par", 10, false, 50,
          Letter },
        { "a subscript", "\\pard\\f0\\fs70\\sub gjpqy\\par", 6, true, 22, Letter },
        { "a blank before a letter as wide as the line", "\\pard\\f0\\fs600  WWW\\par", 12, false,
          50, Letter },
        { "a tab after a word broken over lines",
          "\\pard\\f0 eushgvpzwzggylsffMtwzrrcxyosfvyxpwrlglhtbb\\tab fldx vtojl jyt w M\\par", 72,
          true, 48, Letter },
    };
    for (const TClueCase &c : cases)
        expectEveryCharacterInPlace(c, {});
}

// Seeded rounds of hostile clues (hostilertf.h), missing clues and plain
// words: whatever the clues hold, in clue fonts of 4 to 400 points (and
// 1,638), clue widths of 10 to 90 percent, on A4 and Letter, with answers
// and without, every character of every entry is where it belongs.
// HOSTILE_CLUE_ROUNDS sets how many rounds run (thousands by hand), and
// HOSTILE_CLUE_SEED the seed.
TEST(ClueEntries, HostileCluesSeededRounds)
{
    const int rounds = qEnvironmentVariableIsSet("HOSTILE_CLUE_ROUNDS")
        ? qEnvironmentVariableIntValue("HOSTILE_CLUE_ROUNDS")
        : 200;
    const quint32 seed = qEnvironmentVariableIsSet("HOSTILE_CLUE_SEED")
        ? quint32(qEnvironmentVariableIntValue("HOSTILE_CLUE_SEED"))
        : 7201;
    QRandomGenerator random(seed);
    int failed = 0;
    for (int round = 0; round < rounds; ++round) {
        TCluePrint print;
        for (QByteArray &clue : print.clues) {
            const int kind = hostile::pick(random, 6);
            clue = kind == 0 ? QByteArray()
                : kind == 1  ? QByteArray("\\pard\\f0 ") + hostile::word(random) + "\\par"
                             : HostileRtfBody(random);
        }
        // Now and then a clue font larger than the font dialog offers,
        // which only a file can hold.
        const int fonts[] = { 4, 6, 8, 10, 12, 14, 24, 36, 72, 150, 400, 1638 };
        print.cluePoints = hostile::pick(random, 3) ? fonts[hostile::pick(random, 12)]
                                                    : 4 + hostile::pick(random, 397);
        print.answers = hostile::pick(random, 2);
        print.clueWidth = 10 + hostile::pick(random, 81);
        print.paper = hostile::pick(random, 2) ? A4 : Letter;
        const std::vector<std::string> faults = printFaults(print);
        if (!faults.empty()) {
            ++failed;
            ADD_FAILURE() << "round " << round << ": clue font " << print.cluePoints
                          << (print.answers ? " with answers" : "") << ", clue width "
                          << print.clueWidth << (print.paper == A4 ? ", A4" : ", Letter")
                          << joined(faults) << "\n  clues: " << print.clues[0].constData()
                          << "\n  | " << print.clues[1].constData() << "\n  | "
                          << print.clues[2].constData() << "\n  | " << print.clues[3].constData();
        }
    }
    std::printf("%d of %d rounds passed\n", rounds - failed, rounds);
}
