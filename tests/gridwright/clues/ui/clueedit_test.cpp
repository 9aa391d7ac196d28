/*
 * Covers how a clue's text moves between the rich-text editor and the puzzle: StoreClueText keeps
 * it as plain text when everything is in the grid's clue font and otherwise as an RTF body in
 * braces, LoadClueText shows either kind, and RemapClueFonts renumbers a pasted RTF's fonts into
 * the puzzle's font list. The fixture's grid uses Arial 10 as its clue font; type() loads an empty
 * clue first so typed text takes that font, and describe() prints each run's font, size, styles
 * and colour so two editors' formatting can be compared.
 */
#include "gridwright/clues/ui/clueedit.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "platform/ui/myrichedit.h"

#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Formatter = std::function<void(QTextCharFormat &)>;

class ClueTextTest : public ::testing::Test
{
protected:
    ClueTextTest() : grid(5, 5, QString())
    {
        grid.ClueFont = QFont("Arial", 10);
        grid.ClueFontColor = 0;
        grid.FontNamesChange();
    }

    // An editor showing text in the clue font, as the clue editor has it.
    void type(TMyRichEdit &edit, const QString &text)
    {
        TClue empty;
        LoadClueText(empty, edit, grid);
        edit.insertPlainText(text);
    }

    static void format(TMyRichEdit &edit, int from, int to, const Formatter &f)
    {
        // Selects from..to and merges the format into that range only; the rest keeps the clue
        // font, and from equal to to changes nothing.
        QTextCursor c(edit.document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        QTextCharFormat cf;
        f(cf);
        c.mergeCharFormat(cf);
    }

    // Text and formatting, run by run, of what an editor shows.
    static std::string describe(const TMyRichEdit &edit)
    {
        std::string out;
        const QTextDocument &doc = *edit.document();
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b != doc.begin())
                out += "|";
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                // Resolving against the document's default font fills in what the fragment leaves
                // unset, so every run prints a full font.
                const QFont font = f.font().resolve(doc.defaultFont());
                out += "[" + font.family().toStdString() + " "
                    + std::to_string(qRound(font.pointSizeF() * 2));
                if (font.bold())
                    out += " b";
                if (font.italic())
                    out += " i";
                if (font.underline())
                    out += " u";
                // Only a colour that is set and is not black is printed, so a default run and an
                // explicitly black one read alike.
                if (f.hasProperty(QTextFormat::ForegroundBrush)
                    && f.foreground().color() != Qt::black)
                    out += " " + f.foreground().color().name().toStdString();
                if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                    out += " sup";
                if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
                    out += " sub";
                out += "]" + it.fragment().text().toStdString();
            }
        }
        return out;
    }

    TGrid grid;
};

Formatter bold = [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); };

} // namespace

TEST_F(ClueTextTest, PlainOrRichByTheFormatOfTheWholeText)
{
    const struct
    {
        const char *name;
        QString text;
        int from, to; // the formatted range
        Formatter change;
        bool plain;
    } cases[] = {
        { "clue font throughout", "A plain clue", 0, 0, nullptr, true },
        { "one bold word", "One bold word", 4, 8, bold, false },
        { "all bold", "Bold", 0, 4, bold, false },
        { "all italic", "Slanted", 0, 7, [](QTextCharFormat &f) { f.setFontItalic(true); }, false },
        { "all underlined", "Lined", 0, 5, [](QTextCharFormat &f) { f.setFontUnderline(true); },
          false },
        { "all struck out", "Gone", 0, 4, [](QTextCharFormat &f) { f.setFontStrikeOut(true); },
          false },
        { "all red", "Red", 0, 3, [](QTextCharFormat &f) { f.setForeground(QColor(Qt::red)); },
          false },
        { "all larger", "Big", 0, 3, [](QTextCharFormat &f) { f.setFontPointSize(14); }, false },
        { "half a point larger", "Big", 0, 3, [](QTextCharFormat &f) { f.setFontPointSize(10.5); },
          false },
        { "another face", "Face", 0, 4,
          [](QTextCharFormat &f) { f.setFontFamilies({ "Courier New" }); }, false },
        { "all raised", "Up", 0, 2,
          [](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); },
          false },
        { "a character the code page lacks", QString::fromUtf8("Жар-птица"), 0, 0, nullptr, false },
        { "two paragraphs in the clue font", "Line one\nline two", 0, 0, nullptr, true },
        { "only an empty line", "\n", 0, 0, nullptr, true },
    };
    // A clue stays plain only when all of it is in the clue font with no style, colour, size, face
    // or raised text and every character fits the code page; any one such change, even to 10.5
    // points, makes it rich.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TMyRichEdit edit;
        type(edit, c.text);
        if (c.change)
            format(edit, c.from, c.to, c.change);
        TClue clue;
        // Cleared so the check below shows that StoreClueText itself marks the grid changed.
        grid.Modified = false;
        StoreClueText(clue, edit, grid);
        EXPECT_TRUE(grid.Modified);
        EXPECT_EQ(clue.PlainText, c.plain);
        if (c.plain)
            EXPECT_EQ(clue.Text.toStdString(), QString(c.text).replace("\n", "\r\n").toStdString());
        else
            EXPECT_TRUE(clue.Text.startsWith('{')) << clue.Text.constData();
    }
}

TEST_F(ClueTextTest, EmptyEditorStoresEmptyPlainText)
{
    TMyRichEdit edit;
    TClue clue;
    clue.Text = "old";
    clue.PlainText = false;
    // The empty editor replaces the old rich text with empty plain text.
    StoreClueText(clue, edit, grid);
    EXPECT_TRUE(clue.PlainText);
    EXPECT_TRUE(clue.Text.isEmpty());
}

TEST_F(ClueTextTest, BoldClueFontMakesBoldTextPlain)
{
    grid.ClueFont.setBold(true);
    TMyRichEdit edit;
    type(edit, "Heavy");
    TClue clue;
    // Bold text matches a bold clue font, so it counts as unformatted.
    StoreClueText(clue, edit, grid);
    EXPECT_TRUE(clue.PlainText);
    EXPECT_EQ(clue.Text, "Heavy");
}

TEST_F(ClueTextTest, FormattedCluesSurviveStoreAndLoad)
{
    const struct
    {
        const char *name;
        QString text;
        int from, to;
        Formatter change;
    } cases[] = {
        { "bold", "One bold word", 4, 8, bold },
        { "italic", "An italic word", 3, 9, [](QTextCharFormat &f) { f.setFontItalic(true); } },
        { "underline", "Under the line", 0, 5,
          [](QTextCharFormat &f) { f.setFontUnderline(true); } },
        { "colour", "Seeing red", 7, 10,
          [](QTextCharFormat &f) { f.setForeground(QColor(255, 0, 0)); } },
        { "size", "Big and small", 0, 3, [](QTextCharFormat &f) { f.setFontPointSize(16); } },
        { "superscript", "E = mc2", 6, 7,
          [](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); } },
        { "subscript", "H2O", 1, 2,
          [](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); } },
        { "outside code page 1252", QString::fromUtf8("Жар-птица and ελα"), 0, 3, bold },
        { "braces and backslashes", "{a}\\f1 b\\", 0, 3, bold },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TMyRichEdit edit;
        type(edit, c.text);
        format(edit, c.from, c.to, c.change);
        TClue clue;
        StoreClueText(clue, edit, grid);
        ASSERT_FALSE(clue.PlainText);

        TMyRichEdit shown;
        LoadClueText(clue, shown, grid);
        EXPECT_EQ(shown.toPlainText().toStdString(), c.text.toStdString());
        // The loaded editor must show the same text and the same runs as the editor it was stored
        // from.
        EXPECT_EQ(describe(shown), describe(edit));

        // Stored again it is the same body.
        TClue again;
        StoreClueText(again, shown, grid);
        // Storing what was loaded yields the same bytes, so load and store agree even for text
        // outside code page 1252 and for typed braces and backslashes.
        EXPECT_EQ(again.Text.toStdString(), clue.Text.toStdString());
    }
}

TEST_F(ClueTextTest, StoredBodyHasTheShapeTheClueListsCutApart)
{
    TMyRichEdit edit;
    // Braces and a typed "\f0" in the text check that escaping keeps them from being read as RTF.
    type(edit, "Two\nparagraphs {with} \\f0 text");
    format(edit, 0, 3, [](QTextCharFormat &f) { f.setForeground(QColor(0, 0, 255)); });
    TClue clue;
    StoreClueText(clue, edit, grid);
    const QByteArray body = clue.Text;
    ASSERT_FALSE(clue.PlainText);
    EXPECT_TRUE(body.startsWith('{'));
    EXPECT_TRUE(body.endsWith("\\par\n}")) << body.constData();
    EXPECT_FALSE(body.contains("\\fonttbl"));
    EXPECT_FALSE(body.contains("\\rtf"));
    const qsizetype pard = body.indexOf("\\pard");
    EXPECT_GE(pard, 0);
    EXPECT_EQ(body.indexOf("\\pard", pard + 1), -1);
    // The body ends in "\par\n}", six bytes, so its last backslash sits at size - 6.
    EXPECT_EQ(body.lastIndexOf('\\'), body.size() - 6) << "the last control word is \\par";
    EXPECT_TRUE(body.contains("\\\\f0 text")) << "typed text stays as typed";
    // The braces balance once escapes are read as escapes.
    int depth = 0;
    // A backslash and the byte after it are skipped as one escape; depth must stay above zero
    // until the final brace, so the whole body is one group.
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == '\\')
            ++i;
        else if (body[i] == '{')
            ++depth;
        else if (body[i] == '}')
            --depth;
        ASSERT_TRUE(depth > 0 || i == body.size() - 1) << "group closed early at " << i;
    }
    EXPECT_EQ(depth, 0);
}

TEST_F(ClueTextTest, RemapNumbersFontsAsThePuzzleListsThem)
{
    grid.FontNames = { "fswiss\\fcharset0 Arial;" };
    grid.FontNamesChange();
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}"
                     "{\\f1\\fswiss\\fcharset0 Arial;}}\n"
                     "\\pard\\f0\\fs20 new \\f1 old \\fs24\\\\f1 typed \\f7 unknown\\par\n}\n";
    // Arial is already number 0 in the puzzle, so Courier New is appended as 1, and the pasted \f0
    // becomes \f1 while \f1 becomes \f0. The escaped "\\f1" is typed text and stays, \f7, absent
    // from the pasted table, becomes \f0, the header and font table are cut from the body, and
    // RtfFontTable is rebuilt from the new list.
    RemapClueFonts(grid, rtf);
    EXPECT_EQ(grid.FontNames,
              QByteArrayList({ "fswiss\\fcharset0 Arial;", "fmodern\\fcharset0 Courier New;" }));
    EXPECT_EQ(rtf.toStdString(),
              "{\n\\pard\\f1\\fs20 new \\f0 old \\fs24\\\\f1 typed \\f0 unknown\\par\n}");
    EXPECT_EQ(grid.RtfFontTable.toStdString(),
              "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
              "{\\f1\\fmodern\\fcharset0 Courier New;}}");

    // A font the puzzle already has adds nothing.
    QByteArray again = "{\\rtf1{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\\f0 x\\par}\n";
    RemapClueFonts(grid, again);
    EXPECT_EQ(grid.FontNames.size(), 2);
    // Courier New is already number 1, so nothing is added and the pasted \f0 becomes \f1; the
    // trailing newline is dropped.
    EXPECT_EQ(again.toStdString(), "{\\f1 x\\par}");
}

TEST_F(ClueTextTest, RemapTakesFontTablesOfAnySize)
{
    QByteArray rtf = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 150; ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil Font" + QByteArray::number(i) + ";}";
    rtf += "}\\f120 x\\f0 y\\par}\n";
    grid.FontNames = { "fnil Font120;" };
    // Font120 is already number 0, so \f120 becomes \f0; the other 149 fonts are appended in table
    // order, putting Font0 at 1, hence \f0 becomes \f1.
    RemapClueFonts(grid, rtf);
    EXPECT_EQ(grid.FontNames.size(), 150);
    EXPECT_EQ(rtf.toStdString(), "{\\f0 x\\f1 y\\par}");
}

TEST_F(ClueTextTest, ExplanationFollowsTheClue)
{
    const struct
    {
        const char *name;
        QByteArray text;
        bool plain;
        QString shown;
    } cases[] = {
        { "plain with a trailing blank", "Bird ", true, "Bird (heron)" },
        { "plain without one", "Bird", true, "Bird (heron)" },
        { "empty shows nothing", "", true, "" },
        { "rich", "{\\pard\\f0\\fs20 Bird\\par\n}", false, "Bird (heron)" },
        { "rich with a trailing blank", "{\\pard\\f0\\fs20 Bird \\par\n}", false, "Bird (heron)" },
    };
    grid.FontNames = { "fswiss\\fcharset0 Arial;" };
    grid.FontNamesChange();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TClue clue;
        clue.Text = c.text;
        clue.PlainText = c.plain;
        TMyRichEdit edit;
        edit.setPlainText("previous clue");
        // The explanation goes in brackets after one blank whether or not the clue ends in one, an
        // empty clue shows nothing, and the editor's earlier text is replaced.
        LoadClueText(clue, edit, grid, "heron");
        EXPECT_EQ(edit.toPlainText().toStdString(), c.shown.toStdString());
    }
}

TEST_F(ClueTextTest, LoadingIntoTheSelectionGathersClues)
{
    grid.FontNames = { "fswiss\\fcharset0 Arial;" };
    grid.FontNamesChange();
    TClue first, second, third;
    first.Text = "First";
    first.PlainText = true;
    second.Text = "{\\pard\\f0\\fs20\\b Second\\par\n}";
    third.Text = "";
    TMyRichEdit edit;
    LoadClueText(first, edit, grid);
    // With LoadIntoSelection set, each load inserts at the cursor instead of replacing the text;
    // the rich second clue brings no paragraph break, leaving one block, and the empty third clue
    // adds nothing.
    edit.LoadIntoSelection = true;
    edit.moveCursor(QTextCursor::End);
    edit.insertPlainText(". ");
    LoadClueText(second, edit, grid, "why");
    edit.insertPlainText(". ");
    LoadClueText(third, edit, grid);
    EXPECT_EQ(edit.toPlainText().toStdString(), "First. Second (why). ");
    EXPECT_EQ(edit.document()->blockCount(), 1);
}

// A clue body as an older rich-edit control left it in existing puzzles.
TEST_F(ClueTextTest, OlderBodiesLoadWithTheirFormatting)
{
    // Font 1's charset 204 decides how the hex escapes \'c6\'e8 are read, and the CRLF breaks,
    // colour table and control words such as \viewkind4 and \lang2057 must be taken without
    // breaking the load.
    grid.FontNames = { "fswiss\\fcharset0 Arial;", "froman\\fprq2\\fcharset204 Times CYR;" };
    grid.FontNamesChange();
    TClue clue;
    clue.PlainText = false;
    clue.Text
        = "{\r\n{\\colortbl ;\\red0\\green0\\blue255;}\r\n\\viewkind4\\uc1\\pard\\lang2057\\f0"
          "\\fs20 Old \\b bold\\b0  and \\cf1 blue\\cf0 , \\f1\\'c6\\'e8\\f0 \\up6 up\\up0 "
          "\\par\r\n}";
    TMyRichEdit edit;
    LoadClueText(clue, edit, grid, "why");
    EXPECT_EQ(describe(edit),
              "[Arial 20]Old [Arial 20 b]bold[Arial 20] and [Arial 20 #0000ff]blue[Arial 20], "
              "[Times CYR 20]\xD0\x96\xD0\xB8[Arial 20 sup]up[Arial 20] (why)");
    // Stored again, both fonts keep their places in the puzzle's table.
    TClue again;
    // Storing again must not grow FontNames; Times CYR keeps number 1 and its characters go back
    // out as the same hex escapes.
    StoreClueText(again, edit, grid);
    EXPECT_EQ(grid.FontNames.size(), 2);
    EXPECT_TRUE(again.Text.contains("\\f1 \\'c6\\'e8")) << again.Text.constData();
}
