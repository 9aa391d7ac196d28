/*
 * Checks how TMyRichEdit loads and saves text through SetRtf and GetRtf. Plain text is read as
 * code page 1252 and rich text is parsed, and both replace the old content without leaving an undo
 * step. Saving from one edit and loading into another keeps the bold runs. With LoadIntoSelection
 * set, each load goes in at the cursor instead of replacing everything.
 */
#include "platform/ui/myrichedit.h"

#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// QTextCursor::charFormat gives the format of the character before the cursor. Moving to position
// + 1 therefore tests the character at index position.
bool isBold(const TMyRichEdit &edit, int position)
{
    QTextCursor c(edit.document());
    c.setPosition(position + 1);
    return c.charFormat().fontWeight() >= QFont::Bold;
}

} // namespace

// Each case starts from "old content", so an empty input must leave an empty document.
TEST(TMyRichEdit, SetRtfTakesRichOrPlainTextAndReplacesEverything)
{
    const struct
    {
        const char *name;
        QByteArray input;
        QString text;
    } cases[] = {
        { "plain text in code page 1252 with Windows line ends", "caf\xe9\r\nline 2",
          QString::fromUtf8("café\nline 2") },
        { "rich text", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\f0 caf\\'e9\\par\n}\n",
          QString::fromUtf8("café") },
        { "empty", "", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TMyRichEdit edit;
        edit.setPlainText("old content");
        edit.SetRtf(c.input);
        EXPECT_EQ(edit.toPlainText().toStdString(), c.text.toStdString());
        // Loading is not an edit the user can undo.
        EXPECT_FALSE(edit.document()->isUndoAvailable());
    }
}

// "One bold word": characters 4 to 7 are "bold", and 3 and 8 are the spaces around it. The checks
// show the bold run stops exactly at the word.
TEST(TMyRichEdit, GetRtfOfOneEditLoadsIntoAnother)
{
    TMyRichEdit first;
    first.setPlainText("One bold word");
    QTextCursor c(first.document());
    c.setPosition(4);
    c.setPosition(8, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);

    TMyRichEdit second;
    second.SetRtf(first.GetRtf());
    EXPECT_EQ(second.toPlainText(), "One bold word");
    EXPECT_FALSE(isBold(second, 3));
    EXPECT_TRUE(isBold(second, 4));
    EXPECT_TRUE(isBold(second, 7));
    EXPECT_FALSE(isBold(second, 8));
    // Saving the loaded copy must give the same bytes as the first save, so formatting survives
    // the round trip unchanged.
    EXPECT_EQ(second.GetRtf(), first.GetRtf());
}

TEST(TMyRichEdit, LoadIntoSelectionGathersTextsInOneLine)
{
    TMyRichEdit edit;
    edit.SetRtf("First clue");
    edit.LoadIntoSelection = true;
    edit.moveCursor(QTextCursor::End);
    edit.insertPlainText(". ");
    // The rich text ends in \par, yet blockCount stays 1. The paragraph break is not carried into
    // the line.
    edit.SetRtf("{\\rtf1\\pard{\\b Second}\\par\n}\n");
    edit.insertPlainText(". ");
    edit.SetRtf("third");
    EXPECT_EQ(edit.toPlainText(), "First clue. Second. third");
    EXPECT_EQ(edit.document()->blockCount(), 1);
    // "First clue. " has 12 characters, so index 12 is the S of the bold "Second".
    EXPECT_TRUE(isBold(edit, 12));

    // A selection is replaced.
    QTextCursor c = edit.textCursor();
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
    // Positions 0 to 5 select "First", which the loaded "1st" takes the place of.
    edit.SetRtf("1st");
    EXPECT_EQ(edit.toPlainText(), "1st clue. Second. third");
}
