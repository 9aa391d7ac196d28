// The puzzle window's Clue database menu, the way a user goes through it:
// a database made from a puzzle's clues, the puzzle reopened with it, the
// stored clues changed in the manager.

#include "gridwright/app/puzzlewindowfixture.h"
#include "gridwright/core/puzzlefixture.h"
#include "testutil.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/app/mainwin.h"
#include "gridwright/clues/cluedatabase.h"
#include "gridwright/clues/cluedatabasetable.h"
#include "gridwright/clues/ui/databrowser.h"
#include "gridwright/clues/ui/editdi.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"

#include "platform/notice.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using platform::ScopedMessageAnswers;

namespace {

// Looks a child up by object name and records a failure when it is missing, returning null in that
// case.
template<class T> T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void trigger(const TCWWin *window, const char *action)
{
    child<QAction>(window, action)->trigger();
}

std::unique_ptr<TClue> plainClue(const char *text)
{
    auto clue = std::make_unique<TClue>();
    clue->Text = text;
    clue->PlainText = true;
    return clue;
}

class ClueDatabaseMenuTest : public PuzzleWindowTest
{
protected:
    const QString databasePath = home.file(QStringLiteral("CLUES.CDB"));

    void SetUp() override
    {
        PuzzleWindowTest::SetUp();
        // Stands in for the file dialog: every request for a database file returns chosenFile,
        // which each test sets before triggering a menu item.
        main->askClueDatabaseFile
            = [this](QWidget *, const QString &, const QString &, bool) { return chosenFile; };
    }

    // CAT / A#. / BET with three clues; the down word at C3 is unfinished.
    QString writeCrossword(const QString &name, const QString &database = QString())
    {
        TGrid grid(3, 3, QString());
        // '#' makes a block and '\a' leaves a square empty. This gives across CAT and BET, down
        // CAB, and an unfinished third column T, empty, T.
        const char *rows[] = { "CAT", "A#\a", "BET" };
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) {
                const char ch = rows[r - 1][c - 1];
                if (ch == '#')
                    grid.MakeBlock(*grid.SquareAt(c, r));
                else if (ch != '\a')
                    grid.SetSquareContent(ch, *grid.SquareAt(c, r));
            }
        grid.SquareAt(1, 1)->AcrossClue = plainClue("Pet");
        grid.SquareAt(1, 1)->DownClue = plainClue("Taxi");
        grid.SquareAt(3, 1)->DownClue = plainClue("Unfinished");
        grid.SquareAt(1, 3)->AcrossClue = plainClue("Wager");
        // An empty name leaves the puzzle without a database.
        grid.ClueDatabaseName = database;
        const QString path = home.file(name);
        EXPECT_TRUE(writeWholeFile(path, writePuzzle(grid)));
        return path;
    }

    QString chosenFile;
};

TEST_F(ClueDatabaseMenuTest, DatabaseMadeFromAPuzzleIsKeptAndEditedInTheManager)
{
    const QString puzzle = writeCrossword(QStringLiteral("CAT.GW4"));
    TCWWin *window = open(puzzle);
    ASSERT_NE(window, nullptr);

    // Open/create: the file is made and becomes the puzzle's database.
    chosenFile = databasePath;
    trigger(window, "OpencreateDatabase1");
    ASSERT_NE(window->Grid->ClueDatabase, nullptr);
    // A newly created database file holds no bytes.
    EXPECT_EQ(readWholeFile(databasePath), QByteArray());

    trigger(window, "AddPuzCluesMenu");
    // Only finished words with clues are added, sorted, one "WORD clue" line each ending in CRLF;
    // the unfinished down word's clue is left out.
    EXPECT_EQ(readWholeFile(databasePath), QByteArray("BET Wager\r\nCAB Taxi\r\nCAT Pet\r\n"));
    ASSERT_TRUE(window->FileSaveClick());
    close(window);
    // Closing the only puzzle that used the database releases it.
    EXPECT_EQ(main->OpenDatabases->count(), 0);

    // Reopened, the puzzle has its database again; the manager shows it.
    window = open(puzzle);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->Grid->ClueDatabase, nullptr);
    EXPECT_EQ(main->OpenDatabases->count(), 1);
    window->execDatabaseManager = [](TDataBrowser &browser) {
        // The start-letter list has two rows, and row 1 is CA; under it are CAB and CAT. Deleting
        // CAT's clue Pet and adding COT "Small bed" changes the file.
        EXPECT_EQ(child<QListWidget>(&browser, "StartLets")->count(), 2);
        child<QListWidget>(&browser, "StartLets")->setCurrentRow(1); // CA
        EXPECT_EQ(child<QListWidget>(&browser, "Words")->count(), 2);
        child<QListWidget>(&browser, "Words")->setCurrentRow(1); // CAT
        child<QListWidget>(&browser, "Clues")->setCurrentRow(0); // Pet
        child<QPushButton>(&browser, "DeleteBut")->click();
        // Replaces the entry dialog's exec: the test fills the fields, presses OK and returns the
        // dialog's result.
        browser.execEditor = [](TDataEditor &editor) {
            child<QLineEdit>(&editor, "Word")->setText(QStringLiteral("COT"));
            child<QLineEdit>(&editor, "Clue")->setText(QStringLiteral("Small bed"));
            child<QPushButton>(&editor, "OKBtn")->click();
            return editor.result();
        };
        child<QPushButton>(&browser, "AddBut")->click();
        child<QPushButton>(&browser, "OKBtn")->click();
        return browser.result();
    };
    trigger(window, "Browseclues1");
    close(window);
    // The file is rewritten sorted, with CAT Pet gone and COT placed after CAB.
    EXPECT_EQ(readWholeFile(databasePath),
              QByteArray("BET Wager\r\nCAB Taxi\r\nCOT Small bed\r\n"));
}

TEST_F(ClueDatabaseMenuTest, PuzzlesNamingOneDatabaseShareIt)
{
    ASSERT_TRUE(writeWholeFile(databasePath, "CAT Pet\r\n"));
    TCWWin *one = open(writeCrossword(QStringLiteral("ONE.GW4"), databasePath));
    TCWWin *two = open(writeCrossword(QStringLiteral("TWO.GW4"), databasePath));
    ASSERT_TRUE(one && two);
    // Both puzzles hold the same database object, counted once, and it is released only when the
    // last of them closes.
    EXPECT_EQ(one->Grid->ClueDatabase, two->Grid->ClueDatabase);
    close(one);
    EXPECT_EQ(main->OpenDatabases->count(), 1);
    close(two);
    EXPECT_EQ(main->OpenDatabases->count(), 0);
}

TEST_F(ClueDatabaseMenuTest, DatabaseThatCannotBeOpenedIsReportedAndNotKept)
{
    const QString puzzle = writeCrossword(QStringLiteral("CAT.GW4"), home.file("GONE.CDB"));
    // The failure to open the database is reported as a notice, not as a message box.
    platform::ScopedNotices notices;
    TCWWin *window = open(puzzle);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(notices.texts(), QStringList { QStringLiteral("Could not open clue database") });
    EXPECT_EQ(window->Grid->ClueDatabase, nullptr);
    // The unopenable name is dropped from the puzzle, so it is not tried again.
    EXPECT_TRUE(window->Grid->ClueDatabaseName.isEmpty());
}

TEST_F(ClueDatabaseMenuTest, MergeRefusesTheDatabaseItselfAndAddRefusesAPuzzleWithoutClues)
{
    ASSERT_TRUE(writeWholeFile(databasePath, "CAT Pet\r\n"));
    TCWWin *window = open(writeCrossword(QStringLiteral("CAT.GW4"), databasePath));
    ASSERT_NE(window, nullptr);
    ScopedMessageAnswers answers;
    // A second spelling of the database's own path, with "/./", which the merge still recognises
    // as the same file.
    chosenFile = home.path() + QStringLiteral("/./CLUES.CDB");
    trigger(window, "Mergedatabases1");
    // These three squares hold every clue written by writeCrossword, so clearing them leaves the
    // puzzle with none.
    for (TSquare *square : { window->Grid->SquareAt(1, 1), window->Grid->SquareAt(3, 1),
                             window->Grid->SquareAt(1, 3) }) {
        square->AcrossClue.reset();
        square->DownClue.reset();
    }
    trigger(window, "AddPuzCluesMenu");
    // Both refusals arrive as message boxes in this order, and the database file is unchanged.
    EXPECT_EQ(answers.texts(),
              QStringList({ QStringLiteral("You can't add a database to itself!"),
                            QStringLiteral("There are no clues in the puzzle to add") }));
    EXPECT_EQ(readWholeFile(databasePath), QByteArray("CAT Pet\r\n"));
}

} // namespace

namespace {

// The explanations typed in the clue editor during the run are offered in
// the manager's entry dialog.
TEST_F(ClueDatabaseMenuTest, EntryDialogOffersTheExplanationsOfTheClueEditor)
{
    chosenFile = databasePath;
    TCWWin *window = open(writeCrossword(QStringLiteral("CAT.GW4")));
    ASSERT_NE(window, nullptr);
    trigger(window, "OpencreateDatabase1");
    ASSERT_NE(window->Grid->ClueDatabase, nullptr);

    TEditDi &editor = *main->editDi();
    window->Grid->MoveCursor(QPoint(1, 1));
    window->Grid->Across = true;
    // Editing starts on 1 Across, because the cursor was moved to (1,1) with the across direction
    // set.
    editor.BeginEdit(*window->Grid);
    // Text typed in the CiteText box is saved with the clue. The entry dialog is expected to offer
    // it later as an explanation.
    child<QComboBox>(&editor, "CiteText")->setEditText(QStringLiteral("cryptic"));
    editor.SaveClue();

    QStringList offered;
    window->execDatabaseManager = [&offered](TDataBrowser &browser) {
        browser.execEditor = [&offered](TDataEditor &entry) {
            const auto *list = child<QComboBox>(&entry, "Explanation");
            for (int i = 0; i < list->count(); ++i)
                offered << list->itemText(i);
            // Rejecting both dialogs leaves the database as it was; only the list of offered
            // explanations is checked.
            return int(QDialog::Rejected);
        };
        child<QPushButton>(&browser, "AddBut")->click();
        return int(QDialog::Rejected);
    };
    trigger(window, "Browseclues1");
    EXPECT_EQ(offered, QStringList { QStringLiteral("cryptic") });
}

} // namespace
