/*
 * Tests the clue database browser against a real file: each test writes CRLF lines into a
 * temporary home, loads them through TClueDatabase and shows a TDataBrowser over it. The tests
 * drive the browser's three linked lists by object name: start letters, then words, then clues.
 * They replace the entry dialog's exec with execEditor, so an add or edit fills the fields and
 * presses OK in place. Queued changes are read back through edits(). OK is expected to write them
 * to the file, and Cancel, Escape or close to leave the file as it was, with message boxes
 * answered by ScopedMessageAnswers.
 */
#include "testutil.h"

#include "gridwright/clues/cluedatabase.h"
#include "gridwright/clues/databaseclues.h"
#include "gridwright/clues/ui/databrowser.h"

#include "platform/notice.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using platform::ScopedMessageAnswers;

namespace {

using Lines = std::vector<std::string>;

// Uses EXPECT rather than ASSERT because ASSERT only works in void functions, so a missing child
// is reported and null is returned.
template<class T> T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QListWidget *list(const QObject *parent, const char *name)
{
    return child<QListWidget>(parent, name);
}

QPushButton *button(const QObject *parent, const char *name)
{
    return child<QPushButton>(parent, name);
}

QStringList texts(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// Gives a null QString when nothing is current, so a comparison fails instead of dereferencing a
// missing item.
QString current(const QListWidget *list)
{
    return list->currentItem() ? list->currentItem()->text() : QString();
}

// The ASSERT here only leaves this helper, so the calling test goes on after a failed lookup.
void select(QListWidget *list, const QString &text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->setCurrentItem(found.first());
}

// A null field means the dialog field is left untouched; an empty but non-null string would still
// be written into it.
struct Entry
{
    QString word;
    QString clue;
    QString format;
    QString explanation;
};

class DataBrowserTest : public ::testing::Test
{
protected:
    // The file is written before the database opens it, and the database exists before
    // LoadDatabase is given a reference to it.
    void open(const QByteArray &bytes)
    {
        ASSERT_TRUE(writeWholeFile(path, bytes));
        database = std::make_unique<TClueDatabase>(path);
        browser = std::make_unique<TDataBrowser>();
        browser->LoadDatabase(*database);
        browser->show();
    }

    // Fills the entry dialog as a user would and presses OK.
    void enter(bool editing, const Entry &entry)
    {
        // Stands in for running the entry dialog modally; the browser receives editor.result() as
        // the dialog's outcome.
        browser->execEditor = [&](TDataEditor &editor) {
            if (!entry.word.isNull()) {
                child<QLineEdit>(&editor, "Word")->clear();
                child<QLineEdit>(&editor, "Word")->insert(entry.word);
            }
            if (!entry.clue.isNull())
                child<QLineEdit>(&editor, "Clue")->setText(entry.clue);
            if (!entry.format.isNull())
                child<QLineEdit>(&editor, "Format")->setText(entry.format);
            if (!entry.explanation.isNull())
                child<QComboBox>(&editor, "Explanation")->setEditText(entry.explanation);
            // If OK were disabled the click would do nothing and no line would be queued.
            EXPECT_TRUE(button(&editor, "OKBtn")->isEnabled());
            button(&editor, "OKBtn")->click();
            return editor.result();
        };
        browser->AddButClick(editing);
    }

    TempHome home;
    // Each test gets its own file under its own TempHome.
    const QString path = home.file(QStringLiteral("CLUES.CDB"));
    std::unique_ptr<TClueDatabase> database;
    std::unique_ptr<TDataBrowser> browser;
};

TEST_F(DataBrowserTest, StartsListBlocksByTheirFirstLetters)
{
    // The start list groups words by their first two letters, and one-letter A is padded as "A ".
    // Choosing AB lists AB and ABC, but only AB's clue, because AB becomes the current word.
    open("A Article\r\nAB Abbr\r\nABC Letters\r\n");
    EXPECT_EQ(texts(list(browser.get(), "StartLets")), QStringList({ "A ", "AB" }));
    EXPECT_EQ(current(list(browser.get(), "Words")), QStringLiteral("A"));
    select(list(browser.get(), "StartLets"), QStringLiteral("AB"));
    EXPECT_EQ(texts(list(browser.get(), "Words")), QStringList({ "AB", "ABC" }));
    EXPECT_EQ(texts(list(browser.get(), "Clues")), QStringList({ "Abbr" }));
    // EditBut is enabled exactly when a clue row is selected.
    EXPECT_TRUE(button(browser.get(), "EditBut")->isEnabled()
                == (list(browser.get(), "Clues")->currentRow() >= 0));
}

TEST_F(DataBrowserTest, AddingAnEntryQueuesItsLineAndShowsIt)
{
    open("A Article\r\nZZZ Sleep\r\n");
    enter(false, { "orbit", "Path of a planet", "5", QString() });
    // The word is stored in upper case, and the format is added in parentheses.
    EXPECT_EQ(browser->edits().added(), Lines { "ORBIT Path of a planet (5)" });
    // After the add, every list moves its selection to the new entry.
    EXPECT_EQ(current(list(browser.get(), "StartLets")), QStringLiteral("OR"));
    EXPECT_EQ(texts(list(browser.get(), "StartLets")), QStringList({ "A ", "OR", "ZZ" }));
    EXPECT_EQ(current(list(browser.get(), "Words")), QStringLiteral("ORBIT"));
    EXPECT_EQ(current(list(browser.get(), "Clues")), QStringLiteral("Path of a planet (5)"));
    EXPECT_TRUE(button(browser.get(), "DeleteBut")->isEnabled());

    // The hyphen is dropped, so WELL-BEING is stored as WELLBEING, and with no format the line has
    // no parentheses.
    enter(false, { "WELL-BEING", "Health", QString(), QString() });
    EXPECT_EQ(browser->edits().added(),
              (Lines { "ORBIT Path of a planet (5)", "WELLBEING Health" }));
}

TEST_F(DataBrowserTest, EditingQueuesTheOldLineDeletedAndTheNewOneAdded)
{
    open("ORBIT Path\r\nORBIT Ring\r\n");
    select(list(browser.get(), "Clues"), QStringLiteral("Ring"));
    // A null word keeps ORBIT; the explanation is added after the clue as "\(astronomy)".
    enter(true, { QString(), "Circle", QString(), "astronomy" });
    EXPECT_EQ(browser->edits().deleted(), Lines { "ORBIT Ring" });
    EXPECT_EQ(browser->edits().added(), Lines { "ORBIT Circle \\(astronomy)" });
    EXPECT_EQ(texts(list(browser.get(), "Clues")), QStringList({ "Path", "Circle \\(astronomy)" }));
}

TEST_F(DataBrowserTest, DeletionTakesTheWholeLineNotOneItBegins)
{
    // "ORBIT Path" is a prefix of the first line, so the deletion has to match the whole line.
    open("ORBIT Path of a planet\r\nORBIT Path\r\n");
    select(list(browser.get(), "Clues"), QStringLiteral("Path"));
    button(browser.get(), "DeleteBut")->click();
    EXPECT_EQ(browser->edits().deleted(), Lines { "ORBIT Path" });
    EXPECT_EQ(texts(list(browser.get(), "Clues")), QStringList({ "Path of a planet" }));
}

TEST_F(DataBrowserTest, DeletingTheLastClueOfAStartRemovesTheStart)
{
    open("ABC Letters\r\nORBIT Path\r\nORE Rock\r\n");
    select(list(browser.get(), "StartLets"), QStringLiteral("OR"));
    select(list(browser.get(), "Words"), QStringLiteral("ORE"));
    // No clue is chosen yet: nothing to delete.
    EXPECT_FALSE(button(browser.get(), "DeleteBut")->isEnabled());
    select(list(browser.get(), "Clues"), QStringLiteral("Rock"));
    // The Delete key in the clue list deletes too.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(list(browser.get(), "Clues"), &del);
    // With ORE gone, the remaining word ORBIT becomes current.
    EXPECT_EQ(texts(list(browser.get(), "Words")), QStringList({ "ORBIT" }));
    EXPECT_EQ(current(list(browser.get(), "Words")), QStringLiteral("ORBIT"));
    select(list(browser.get(), "Clues"), QStringLiteral("Path"));
    button(browser.get(), "DeleteBut")->click();
    // Removing the last OR word removes the OR start, and AB becomes current.
    EXPECT_EQ(texts(list(browser.get(), "StartLets")), QStringList({ "AB" }));
    EXPECT_EQ(current(list(browser.get(), "StartLets")), QStringLiteral("AB"));
    EXPECT_EQ(texts(list(browser.get(), "Clues")), QStringList({ "Letters" }));
}

TEST_F(DataBrowserTest, AddingThenDeletingBeforeOk)
{
    open("ABC Letters\r\n");
    enter(false, { "ORBIT", "Path", QString(), QString() });
    button(browser.get(), "DeleteBut")->click();
    // Deleting the new entry drops its queued add, yet the line is still listed among the
    // deletions.
    EXPECT_TRUE(browser->edits().added().empty());
    EXPECT_EQ(browser->edits().deleted(), Lines { "ORBIT Path" });
    EXPECT_EQ(texts(list(browser.get(), "StartLets")), QStringList({ "AB" }));
}

TEST_F(DataBrowserTest, AnswerOfOneLetterAfterPunctuationCannotBeConfirmed)
{
    open("ABC Letters\r\n");
    TDataEditor editor(browser.get());
    const struct
    {
        const char *typed;
        bool enabled;
    } cases[]
        = { { "A", false }, { "A-", false }, { " A ", false }, { "A B", true }, { "AB", true } };
    for (const auto &c : cases) {
        child<QLineEdit>(&editor, "Word")->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(button(&editor, "OKBtn")->isEnabled(), c.enabled) << c.typed;
    }
}

TEST_F(DataBrowserTest, OkWithNothingPendingLeavesTheFileAlone)
{
    open("ABC Letters\r\n");
    // The modification time shows whether OK rewrote the file at all.
    const QDateTime before = QFileInfo(path).lastModified();
    button(browser.get(), "OKBtn")->click();
    EXPECT_EQ(browser->result(), QDialog::Accepted);
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
    EXPECT_EQ(readWholeFile(path), QByteArray("ABC Letters\r\n"));
}

TEST_F(DataBrowserTest, OkWritesThePendingChanges)
{
    open("ABC Letters\r\nORBIT Path\r\n");
    enter(false, { "ORE", "Rock", QString(), QString() });
    select(list(browser.get(), "StartLets"), QStringLiteral("AB"));
    select(list(browser.get(), "Clues"), QStringLiteral("Letters"));
    button(browser.get(), "DeleteBut")->click();
    button(browser.get(), "OKBtn")->click();
    EXPECT_EQ(browser->result(), QDialog::Accepted);
    EXPECT_EQ(readWholeFile(path), QByteArray("ORBIT Path\r\nORE Rock\r\n"));
}

TEST_F(DataBrowserTest, FailedOkKeepsTheWindowAndItsChanges)
{
    open("ABC Letters\r\nORBIT Path\r\n");
    enter(false, { "ORE", "Rock", QString(), QString() });
    // Another program leaves the file out of order meanwhile.
    ASSERT_TRUE(writeWholeFile(path, "ORBIT Path\r\nABC Letters\r\n"));
    ScopedMessageAnswers answers;
    platform::ScopedNotices notices;
    button(browser.get(), "OKBtn")->click();
    // One message names ABC as out of order; the browser stays open with its title, its queued add
    // and its selection.
    ASSERT_EQ(answers.requests().size(), 1);
    EXPECT_TRUE(answers.requests()[0].text.contains(QStringLiteral("ABC is in the wrong order")));
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Clue database manager"));
    EXPECT_EQ(browser->edits().added(), Lines { "ORE Rock" });
    EXPECT_EQ(current(list(browser.get(), "Clues")), QStringLiteral("Rock"));
}

TEST_F(DataBrowserTest, CancelEscapeAndCloseAskWhenChangesArePending)
{
    open("ABC Letters\r\n");
    {
        // With nothing queued, Cancel closes without asking.
        ScopedMessageAnswers none;
        button(browser.get(), "CancelBtn")->click();
        EXPECT_TRUE(none.requests().isEmpty());
        EXPECT_EQ(browser->result(), QDialog::Rejected);
    }
    const auto ways = std::vector<std::function<void()>> {
        [&] { button(browser.get(), "CancelBtn")->click(); },
        [&] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(browser.get(), &escape);
        },
        [&] { browser->close(); },
    };
    // Each way of leaving is tried with a queued add: answering No keeps the browser open, and Yes
    // closes it as Rejected.
    for (size_t way = 0; way < ways.size(); ++way) {
        browser->show();
        // Resetting the result to -1 keeps a Rejected left over from the previous round from
        // satisfying this round's check.
        browser->setResult(-1);
        enter(false, { "ORE", "Rock", QString(), QString() });
        {
            ScopedMessageAnswers answers({ QMessageBox::No });
            ways[way]();
            ASSERT_EQ(answers.requests().size(), 1) << way;
            EXPECT_EQ(answers.requests()[0].text,
                      QStringLiteral("Database has changed. Are you sure you want to cancel?"));
            EXPECT_EQ(answers.requests()[0].caption, QStringLiteral("Clue Database"));
            EXPECT_TRUE(browser->isVisible()) << way;
        }
        ScopedMessageAnswers answers({ QMessageBox::Yes });
        ways[way]();
        EXPECT_FALSE(browser->isVisible()) << way;
        EXPECT_EQ(browser->result(), QDialog::Rejected) << way;
    }
    // After every cancel, the file still holds only its original line.
    EXPECT_EQ(readWholeFile(path), QByteArray("ABC Letters\r\n"));
}

} // namespace
