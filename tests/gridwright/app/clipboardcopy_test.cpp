// The main window's "Copy to Clipboard" items on the active puzzle window:
// pictures as images, lists as rich text with their plain text beside.

#include "gridwright/core/gridfixture.h"
#include "testutil.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/app/mainwin.h"
#include "gridwright/core/clue.h"
#include "gridwright/output/cluelistrtf.h"
#include "gridwright/output/gridrender.h"
#include "gridwright/output/outputkind.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMimeData>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class ClipboardCopyTest : public ::testing::Test
{
protected:
    // Declared before main, so the temporary home outlives the main window when members are
    // destroyed.
    TempHome home;
    std::unique_ptr<TMain> main;
    // A QPointer goes null if the window is deleted elsewhere, and deleting the resulting null in
    // TearDown does nothing.
    QPointer<TCWWin> window;

    void SetUp() override
    {
        main = std::make_unique<TMain>();
        main->CommandLine = { "-E" };
        main->NoClueText = QStringLiteral("(none yet)");
        // A 3 by 3 grid: CAT / A#O / BEE gives across CAT and BEE and down CAB and TOE, the words
        // the expected answers list.
        window = TCWWin::Create(3, 3);
        TGrid &grid = *window->Grid;
        fillFromRows(grid, { "CAT", "A#O", "BEE" });
        // Only 1 Across gets a clue and an explanation; every other clue prints NoClueText, "(none
        // yet)".
        setPlainClue(grid, 1, 1, true, "Feline {pet}").Explanation = "Why not";
        grid.AcrossHeading = "Across";
        grid.DownHeading = "Down";
        window->Show();
        // Making the window active is what the main window's copy items act on.
        main->findChild<QMdiArea *>()->setActiveSubWindow(window->subWindow());
    }
    void TearDown() override
    {
        delete window.data();
        main.reset();
    }

    const QMimeData *copy(const char *item)
    {
        // Clearing first stops a stale clipboard from letting a failed copy pass.
        QApplication::clipboard()->clear();
        QAction *action = main->findChild<QAction *>(QString::fromLatin1(item));
        EXPECT_NE(action, nullptr) << item;
        if (!action)
            return nullptr;
        // Triggering a disabled action does nothing, so its enabled state is checked first.
        EXPECT_TRUE(action->isEnabled()) << item;
        action->trigger();
        return QApplication::clipboard()->mimeData();
    }
};

TEST_F(ClipboardCopyTest, ListItemsCopyRichAndPlainText)
{
    struct Case
    {
        const char *item;
        int kind;
        const char *text;
    };
    const Case cases[] = {
        { "Clues1", OutputKind::Clues,
          "Across 1 Feline {pet} 3 (none yet) Down 1 (none yet) 2 (none yet)" },
        { "Answers1", OutputKind::Answers, "Across: 1 Cat, 3 Bee. Down: 1 Cab, 2 Toe." },
        { "Explanations1", OutputKind::Explanations, "Across: 1 Why not. Down:" },
        { "FillinWords1", OutputKind::FillInWords, "3 letter words BEE CAB CAT TOE" },
    };
    for (const Case &c : cases) {
        // Answers are scoped per case; any message box raised during the copy is recorded, and
        // none is expected.
        platform::ScopedMessageAnswers answers;
        const QMimeData *data = copy(c.item);
        ASSERT_NE(data, nullptr) << c.item;
        EXPECT_TRUE(answers.requests().isEmpty()) << c.item;
        // The rich text must equal what ClueListDocument builds for the same grid, kind and
        // no-clue text.
        EXPECT_EQ(data->data(RtfMimeType),
                  ClueListDocument(*window->Grid, c.kind, QStringLiteral("(none yet)")))
            << c.item;
        // simplified() collapses line breaks and runs of spaces, so each expected text is written
        // on one line.
        EXPECT_EQ(data->text().simplified(), QString::fromLatin1(c.text)) << c.item;
    }
}

TEST_F(ClipboardCopyTest, PictureItemsCopyImages)
{
    for (const char *item : { "Puzzle1", "Solution1", "NumberedSolution1" }) {
        const QMimeData *data = copy(item);
        ASSERT_NE(data, nullptr) << item;
        EXPECT_TRUE(data->hasImage()) << item;
        EXPECT_TRUE(data->hasFormat(MetafileMimeType)) << item;
    }
    // Letter numbering with a five-letter alphabet and code table is set up before the letter-grid
    // items, which copy() expects to be enabled.
    window->Grid->Numbering = nmByLetter;
    window->Grid->Alphabet = "ABCET";
    window->Grid->CodeTable = "TECBA";
    for (const char *item : { "LetterGridMen", "LetterGridSolMen" }) {
        const QMimeData *data = copy(item);
        ASSERT_NE(data, nullptr) << item;
        EXPECT_TRUE(data->hasImage()) << item;
    }
}

} // namespace
