/*
 * Drives the main window's Word List Editor, its transfer editor, the new-list dialog and the
 * welcome dialog through their slots and through simulated mouse and key input, then checks the
 * list files they leave behind byte by byte or record by record. Each test starts from the
 * fixture: it writes a five-word list into a temporary home, points QSettings there, builds the
 * main window over that list and loads it, with the welcome dialog stubbed out. Files are read
 * back as fixed-size records and compared by word, definition and deleted flag. Message boxes are
 * caught by scoped answer objects, so each refusal or error text can be checked and answered. File
 * choosers and nested dialogs are replaced by lambdas, so each test decides which path an editor
 * opens and what a dialog does.
 */
#include "letterloom/core/letterloom1.h"
#include "letterloom/gui/createnewlist.h"
#include "letterloom/gui/customwordlisteditor.h"
#include "letterloom/gui/databaseeditor.h"
#include "letterloom/gui/lqm.h"
#include "letterloom/gui/uiforms.h"
#include "letterloom/gui/welcome.h"
#include "platform/ui/messagebox.h"
#include "tests/letterloom/core/listfixture.h"

#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {

// Splits a list file into consecutive fixed-size records and decodes each one in file order. A
// trailing piece shorter than WordRecord::Size is dropped, so a file cut short reads back as its
// whole records only, and an empty byte array gives an empty list.
QList<WordRecord> readBack(const QString &path)
{
    const QByteArray bytes = readWholeFile(path);
    QList<WordRecord> records;
    // The bound keeps every slice inside the array. WordRecord::Size is 133, since the case named
    // "132 bytes of zeta" is one record less a byte. A 300-byte file then gives records at 0 and
    // 133; at 266 the next record would end at 399, past the end, so the loop stops there.
    for (qsizetype at = 0; at + WordRecord::Size <= bytes.size(); at += WordRecord::Size)
        records << WordRecord::decode(QByteArrayView(bytes).sliced(at, WordRecord::Size));
    return records;
}

// The row texts of a list widget in display order, so the sorting and content of a list box can be
// compared as one string list.
QStringList rowsOf(const QListWidget *widget)
{
    QStringList rows;
    for (int i = 0; i < widget->count(); ++i)
        rows << widget->item(i)->text();
    return rows;
}

// Clicks the entry of the list as the user would.
void clickEntry(QListWidget *widget, const QString &text)
{
    // Exact, case-sensitive matching. Demanding exactly one row makes a word that is listed twice,
    // or not listed at all, fail here instead of clicking the wrong row. The failed ASSERT returns
    // from this helper only.
    const QList<QListWidgetItem *> items = widget->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    // Scrolling first keeps visualItemRect inside the viewport, so the click lands on the item
    // even in a list longer than the widget.
    widget->scrollToItem(items.first());
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                      widget->visualItemRect(items.first()).center());
}

// Words of the records not flagged deleted, in file order. A deleted record stays in the file
// until the editor compacts it on leaving, so this is how a test sees which words the list still
// offers.
QStringList liveWords(const QList<WordRecord> &records)
{
    QStringList words;
    for (const WordRecord &r : records)
        if (!r.isDeleted())
            words << r.Word;
    return words;
}

// The main window over a list of five words, with its editors.
class ListEditorsTest : public ListTest
{
protected:
    // The order matters: the base fixture makes the temporary home, settings are redirected into
    // it, and the list file must exist before the window is built over it and loaded.
    void SetUp() override
    {
        ListTest::SetUp();
        // Settings written by the window go to an INI file under the temporary home and not into
        // the user's own settings.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
        // L.DAT holds five records in this file order: CAT, HORSE, DOG, EMU, OWL. The editors show
        // them sorted, so file index and row differ; DOG, for example, is record 2 but row 1.
        list.ListPath
            = writeList("L.DAT",
                        datBytes({ rec("CAT", "a pet"), rec("HORSE", "rides"), rec("DOG", "barks"),
                                   rec("EMU", "runs"), rec("OWL", "hoots") }));
        window = std::make_unique<LQM>(list);
        // The stub returns false in place of showing the welcome dialog, so no modal dialog holds
        // up a test.
        window->runWelcome = [] { return false; };
        ASSERT_TRUE(list.LoadWordList());
    }

    // The transfer editor, shown, with dest opened as its destination.
    CustomWordListEditor *openTransfer(const QString &dest)
    {
        // Triggering the menu shows the transfer editor. The chooser must be replaced before
        // OpenDestinationMenu_Click, because that slot asks the chooser for the path. dest is
        // captured by value, so the lambda stays valid after the caller's string is gone.
        window->ui->TransferMenu->trigger();
        CustomWordListEditor *transfer = window->wordTransfer();
        transfer->chooseListFile = [dest](QWidget *) { return dest; };
        transfer->OpenDestinationMenu_Click();
        return transfer;
    }

    // list is declared before window, so the window is destroyed first, while the list it was
    // built over still exists.
    Letterloom1 list;
    std::unique_ptr<LQM> window;
};

TEST_F(ListEditorsTest, EditorAddsEditsAndDeletesAndCompactsWhenLeft)
{
    // The bytes as opened, taken before any edit, are later compared with DATABASE.BAK.
    const QByteArray opened = readWholeFile(list.ListPath);
    window->ui->EditMenu->trigger();
    DatabaseEditor *editor = window->databaseEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->ui->Label4->text(), list.ListPath);

    // Edit: the typed word finds its entry whatever its letter case.
    editor->ui->SearchString->setText(QStringLiteral("cat"));
    // The lowercase "cat" must find the stored "CAT", so the search ignores letter case.
    editor->EditButton_Click();
    ASSERT_TRUE(editor->inEntryState());
    // While an entry is being typed, the list box is disabled, so no other row can be chosen under
    // it.
    EXPECT_FALSE(editor->ui->DatabaseBox->isEnabled());
    EXPECT_EQ(editor->ui->WordBox->text(), QStringLiteral("CAT"));
    editor->ui->DefinitionBox->setPlainText(QStringLiteral("purrs"));
    editor->OKButton_Click();
    EXPECT_FALSE(editor->inEntryState());

    // Add: a word the list lacks starts the entry with that word.
    editor->ui->SearchString->setText(QStringLiteral("YAK"));
    // YAK is not in the list, so Add starts the entry with the typed word already in WordBox.
    editor->AddButton_Click();
    EXPECT_EQ(editor->ui->WordBox->text(), QStringLiteral("YAK"));
    editor->ui->DefinitionBox->setPlainText(QStringLiteral("hairy"));
    editor->OKButton_Click();

    editor->ui->SearchString->setText(QStringLiteral("dog"));
    editor->DeleteButton_Click();
    // The rows stay sorted: the added YAK goes last here only because it sorts last, and DOG has
    // left the list box.
    EXPECT_EQ(rowsOf(editor->ui->DatabaseBox),
              QStringList({ "CAT", "EMU", "HORSE", "OWL", "YAK" }));

    // Before leaving the editor the file holds six records. The edit of CAT rewrote record 0 in
    // place, YAK was appended as record 5, and DOG is still record 2 with its deleted flag set.
    const QList<WordRecord> before = readBack(list.ListPath);
    ASSERT_EQ(before.size(), 6);
    EXPECT_EQ(before[0].Definition, QStringLiteral("purrs"));
    EXPECT_EQ(before[2].Word, QStringLiteral("DOG")); // only flagged
    EXPECT_TRUE(before[2].isDeleted());
    EXPECT_EQ(before[5].Word, QStringLiteral("YAK"));

    // Leaving the editor compacts the file: six records less the one flagged deleted leave five.
    editor->ExitMenu_Click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(readBack(list.ListPath).size(), 5);
    // The backup keeps the list as it was opened, before the edits.
    EXPECT_EQ(readWholeFile(home.file("DATABASE.BAK")), opened);
    // The main window's count follows the compacted list: five original words, less DOG, plus YAK.
    EXPECT_EQ(window->ui->CountLabel->text(), QStringLiteral("5 words"));
}

// Each record as word, definition and flag, to compare lists of them.
QStringList described(const QList<WordRecord> &records)
{
    // The second arg call fills %3 with the flag as a number, so a live record reads like "CAT|a
    // pet|0". Comparing these strings shows all three fields of a differing record in a failure
    // message.
    QStringList texts;
    for (const WordRecord &r : records)
        texts << QStringLiteral("%1|%2|%3").arg(r.Word, r.Definition).arg(r.Deleted);
    return texts;
}

// n records, WORD1, WORD2, ... as words, each with a definition.
QList<WordRecord> numbered(int n)
{
    // Words are upper case with no leading zeros, so WORD10 sorts before WORD2 in a list box; the
    // tests here compare file order only.
    QList<WordRecord> records;
    for (int i = 1; i <= n; ++i)
        records << rec(QStringLiteral("WORD%1").arg(i), QStringLiteral("definition %1").arg(i));
    return records;
}

// A list cut short inside the flag of its last record keeps that record:
// its word and definition are all there. One cut inside its texts leaves
// it out, and the window counts only the records in use. Either way a
// save keeps every record in use.
TEST_F(ListEditorsTest, AListCutShortKeepsAndCountsEveryRecordItHoldsWhole)
{
    // A record is 11 bytes of word, 120 of definition and 2 of flag (133 in all), as the cases
    // bear out. Cutting one or two bytes touches only the flag, and YOUTH is kept and counted
    // (16). Cutting three bytes, or appending just 70 bytes of a record, damages the texts, so
    // YOUTH is dropped, one message says so, and 15 are counted.
    const QList<WordRecord> fifteen = numbered(15);
    const QList<WordRecord> withYouth = fifteen + QList { rec("YOUTH", "the time of life") };
    const struct
    {
        const char *name;
        QByteArray bytes;
        int count;
        bool youth;
        bool told; // that a damaged record is left out
    } cases[] = {
        { "less its last byte", datBytes(withYouth).chopped(1), 16, true, false },
        { "less its last two bytes", datBytes(withYouth).chopped(2), 16, true, false },
        { "less part of the last definition", datBytes(withYouth).chopped(3), 15, false, true },
        { "half of a last record", datBytes(fifteen) + withYouth.last().encode().left(70), 15,
          false, true },
    };
    // The same CUT.DAT is overwritten each pass, and each case opens it through the menu, so the
    // list's state from the last case does not carry over.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeList("CUT.DAT", c.bytes);
        // path is captured by reference; it lives until the end of this pass, which outlasts each
        // use of the chooser.
        window->chooseListFile = [&](QWidget *) { return path; };
        // Captures every message box shown during the pass; leaving the pass ends the capture.
        platform::ScopedMessageAnswers answers;
        window->OpenMenu_Click();
        ASSERT_EQ(list.ListPath, path);
        // A message appears only when a record was left out. A cut flag is completed silently.
        EXPECT_EQ(answers.texts().size(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_TRUE(answers.texts().first().contains(QStringLiteral("left out")));
        }
        EXPECT_EQ(window->ui->CountLabel->text(), QStringLiteral("%1 words").arg(c.count));
        EXPECT_EQ(window->ui->MaxWordCount->text(), QString::number(c.count));
        EXPECT_EQ(list.Words.contains(QStringLiteral("YOUTH")), c.youth);

        window->ui->EditMenu->trigger();
        DatabaseEditor *editor = window->databaseEditor();
        EXPECT_EQ(rowsOf(editor->ui->DatabaseBox).contains(QStringLiteral("YOUTH")), c.youth);
        editor->ExitMenu_Click();
        // After the editor is left, the file holds whole records only. In the YOUTH cases the
        // completed last record reads back live (flag 0); in the others the damaged tail is gone
        // and the fifteen records remain.
        EXPECT_EQ(described(readBack(path)), described(c.youth ? withYouth : fifteen));
        // The backup keeps the file exactly as opened, cut bytes included.
        EXPECT_EQ(readWholeFile(home.file("DATABASE.BAK")), c.bytes);
        EXPECT_EQ(window->ui->CountLabel->text(), QStringLiteral("%1 words").arg(c.count));
    }
}

// The Word List Editor adds a word after every record in use: a last record
// whole but for its flag stays, completed; one left out is written over.
// The backup keeps the file as it was opened.
TEST_F(ListEditorsTest, AnAddedWordGoesAfterTheRecordsInUseAndTheBackupKeepsTheFileAsOpened)
{
    const QList<WordRecord> five = numbered(5);
    // Lowercase "zeta" is encoded to give a full 133-byte record, from which each case cuts the
    // last record of its file.
    const QByteArray zeta = rec("zeta", "the sixth letter").encode();
    const struct
    {
        const char *name;
        QByteArray last;
        QList<WordRecord> saved;
    } cases[] = {
        { "132 bytes of zeta", zeta.chopped(1),
          five + QList { rec("zeta", "the sixth letter"), rec("omega", "the last letter") } },
        { "70 bytes of zeta", zeta.left(70), five + QList { rec("omega", "the last letter") } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray opened = datBytes(five) + c.last;
        const QString path = writeList("ZETA.DAT", opened);
        window->chooseListFile = [&](QWidget *) { return path; };
        platform::ScopedMessageAnswers answers;
        window->OpenMenu_Click();
        window->ui->EditMenu->trigger();
        DatabaseEditor *editor = window->databaseEditor();
        editor->ui->SearchString->setText(QStringLiteral("omega"));
        editor->AddButton_Click();
        editor->ui->DefinitionBox->setPlainText(QStringLiteral("the last letter"));
        editor->OKButton_Click();
        // The add is written when OK is clicked, before the editor is left.
        EXPECT_EQ(described(readBack(path)), described(c.saved));
        // The file is exactly the saved records long: a partial tail is either completed or
        // written over, and never left in front of the new record. For example, 5 + 70 bytes
        // becomes 6 × 133.
        EXPECT_EQ(readWholeFile(path).size(), c.saved.size() * WordRecord::Size);
        editor->ExitMenu_Click();
        EXPECT_EQ(described(readBack(path)), described(c.saved));
        // Even though the file was rewritten, the backup holds the bytes as they were first
        // opened.
        EXPECT_EQ(readWholeFile(home.file("DATABASE.BAK")), opened);
    }
}

TEST_F(ListEditorsTest, TheButtonsActOnTheEntryChosenInTheList)
{
    const struct
    {
        const char *typed;
        const char *chosen;
        QStringList left;
    } cases[] = {
        { "emu", "DOG", { "CAT", "HORSE", "EMU", "OWL" } },
        // The first entry is current when the editor opens: choosing it
        // changes no row.
        { "owl", "CAT", { "HORSE", "EMU", "OWL" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        window->ui->EditMenu->trigger();
        DatabaseEditor *editor = window->databaseEditor();
        ASSERT_TRUE(editor->isVisible());
        // keyClicks sends each key as typing would, so the editor's reaction to typed text runs
        // just as it does for a user.
        QTest::keyClicks(editor->ui->SearchString, QString::fromLatin1(c.typed));
        clickEntry(editor->ui->DatabaseBox, QString::fromLatin1(c.chosen));
        // Clicking a row copies its word into the search box and shows its entry.
        EXPECT_EQ(editor->ui->SearchString->text(), QString::fromLatin1(c.chosen));
        EXPECT_EQ(editor->ui->WordBox->text(), QString::fromLatin1(c.chosen));
        editor->DeleteButton_Click();
        // This reads the file before the editor is left, so the deleted record is still present
        // and is filtered out by liveWords.
        EXPECT_EQ(liveWords(readBack(list.ListPath)), c.left);
        editor->ExitMenu_Click();
    }
}

// The entry shown as chosen when the editor opens is the one Edit and
// Delete act on, without a click.
TEST_F(ListEditorsTest, TheEntryShownChosenWhenTheEditorOpensIsTheChosenOne)
{
    // The second pass runs after CAT has been deleted and compacted away, so DOG is then row 0,
    // the entry shown when the editor opens.
    for (const char *word : { "CAT", "DOG" }) {
        SCOPED_TRACE(word);
        window->ui->EditMenu->trigger();
        DatabaseEditor *editor = window->databaseEditor();
        ASSERT_TRUE(editor->isVisible());
        ASSERT_EQ(editor->ui->DatabaseBox->currentRow(), 0);
        ASSERT_EQ(editor->ui->DatabaseBox->currentItem()->text(), QString::fromLatin1(word));
        EXPECT_EQ(editor->ui->WordBox->text(), QString::fromLatin1(word));
        EXPECT_EQ(editor->ui->SearchString->text(), QString::fromLatin1(word));

        editor->EditButton_Click();
        ASSERT_TRUE(editor->inEntryState());
        // The record Edit works on is the one behind row 0 of the list's own box, with no click
        // made.
        EXPECT_EQ(editor->EditRecord, list.DatabaseBox.itemData(0));
        EXPECT_EQ(editor->ui->WordBox->text(), QString::fromLatin1(word));
        // Cancel leaves the entry state, so Delete can act on the same shown entry next.
        editor->CancelButton_Click();

        editor->DeleteButton_Click();
        EXPECT_FALSE(liveWords(readBack(list.ListPath)).contains(QString::fromLatin1(word)));
        editor->ExitMenu_Click();
    }
}

// Clicks a row of the list as the user would.
void clickRow(QListWidget *widget, int row)
{
    // Same as clickEntry, but by row, for lists where several rows show the same text.
    widget->scrollToItem(widget->item(row));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                      widget->visualItemRect(widget->item(row)).center());
}

// A word that stands in the list twice: the two entries show the same text,
// and only the record behind the chosen row tells them apart.
const QList<WordRecord> Duplicates = { rec("cat", "First cat entry"), rec("dog", "barks"),
                                       rec("cat", "Second cat entry"), rec("emu", "runs") };

TEST_F(ListEditorsTest, DeleteAndEditActOnTheRecordBehindTheChosenRow)
{
    // The rows in their sorted order, equal words in the order added.
    const int recordOfRow[] = { 1, 3, 2, 4 };
    for (const bool deleting : { true, false }) {
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(testing::Message() << (deleting ? "Delete" : "Edit") << " row " << row);
            // Each of the eight passes rebuilds DUP.DAT from Duplicates, so an earlier delete or
            // edit does not affect the next one.
            list.closeCurrentList();
            list.ListPath = writeList("DUP.DAT", datBytes(Duplicates));
            ASSERT_TRUE(list.LoadWordList());
            window->ui->EditMenu->trigger();
            DatabaseEditor *editor = window->databaseEditor();
            ASSERT_EQ(rowsOf(editor->ui->DatabaseBox), QStringList({ "cat", "cat", "dog", "emu" }));
            // For example, row 1 maps to record 3, which is index 2, the "Second cat entry".
            const int chosen = recordOfRow[row] - 1;
            clickRow(editor->ui->DatabaseBox, row);
            // The definition shown is the only thing that tells the two cat rows apart.
            EXPECT_EQ(editor->ui->DefinitionBox->toPlainText(), Duplicates[chosen].Definition);

            platform::ScopedMessageAnswers answers;
            if (deleting) {
                editor->DeleteButton_Click();
            } else {
                editor->EditButton_Click();
                ASSERT_TRUE(editor->inEntryState());
                EXPECT_EQ(editor->ui->DefinitionBox->toPlainText(), Duplicates[chosen].Definition);
                editor->ui->DefinitionBox->setPlainText(QStringLiteral("changed"));
                editor->OKButton_Click();
            }
            // A row chosen by click names its record, so neither Delete nor OK asks about the
            // duplicate.
            EXPECT_TRUE(answers.texts().isEmpty());

            QList<WordRecord> expected = Duplicates;
            if (deleting)
                expected[chosen].Deleted = WordRecord::DeletedFlag;
            else
                expected[chosen].Definition = QStringLiteral("changed");
            const QList<WordRecord> back = readBack(list.ListPath);
            // No compaction happens before the editor is left, so all four records are still
            // there, and only the chosen one differs.
            ASSERT_EQ(back.size(), expected.size());
            for (int i = 0; i < back.size(); ++i) {
                EXPECT_EQ(back[i].Definition, expected[i].Definition) << "record " << i + 1;
                EXPECT_EQ(back[i].Deleted, expected[i].Deleted) << "record " << i + 1;
            }
            editor->ExitMenu_Click();
        }
    }
}

// A typed word that stands in the list more than once names no entry of its
// own: the first of them is shown, and Delete asks before it deletes that one.
TEST_F(ListEditorsTest, ATypedWordListedTwiceIsShownBeforeItIsDeleted)
{
    list.closeCurrentList();
    list.ListPath = writeList("DUP.DAT", datBytes(Duplicates));
    ASSERT_TRUE(list.LoadWordList());
    window->ui->EditMenu->trigger();
    DatabaseEditor *editor = window->databaseEditor();
    // Row 2 is dog, so the current row is not a cat, and the typed word, not the row, has to pick
    // the entry.
    clickRow(editor->ui->DatabaseBox, 2); // dog
    for (const auto answer : { QMessageBox::No, QMessageBox::Yes }) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        editor->ui->SearchString->setText(QStringLiteral("CAT"));
        // The captured message box is answered with this pass's button.
        platform::ScopedMessageAnswers answers({ answer });
        editor->DeleteButton_Click();
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_EQ(answers.texts().first().toStdString(),
                  "cat is in the list more than once. Delete the entry shown?");
        // No is the default button, so pressing Enter at the question deletes nothing.
        EXPECT_EQ(answers.requests().first().defaultButton, QMessageBox::No);
        if (answer == QMessageBox::No) {
            // After No, the first cat (record 1) is left shown as row 0, ready to be deleted by
            // row.
            EXPECT_EQ(editor->ui->DatabaseBox->currentRow(), 0);
            EXPECT_EQ(editor->ui->DefinitionBox->toPlainText(), QStringLiteral("First cat entry"));
            EXPECT_EQ(liveWords(readBack(list.ListPath)),
                      QStringList({ "cat", "dog", "cat", "emu" }));
        } else {
            // After Yes, record 1 is flagged deleted; the second cat survives.
            EXPECT_EQ(liveWords(readBack(list.ListPath)), QStringList({ "dog", "cat", "emu" }));
        }
        // dog moves up a row once a cat is gone: with cat, cat, dog, emu it is row 2, and with
        // cat, dog, emu it is row 1.
        clickRow(editor->ui->DatabaseBox, answer == QMessageBox::No ? 2 : 1); // dog
    }

    // Edit shows the first of them in the entry state, where Cancel is at hand.
    list.closeCurrentList();
    list.ListPath = writeList("DUP.DAT", datBytes(Duplicates));
    ASSERT_TRUE(list.LoadWordList());
    // Row 2 is dog again, since the list was reloaded with both cats present.
    clickRow(editor->ui->DatabaseBox, 2);
    editor->ui->SearchString->setText(QStringLiteral("cat"));
    editor->EditButton_Click();
    ASSERT_TRUE(editor->inEntryState());
    EXPECT_EQ(editor->ui->DefinitionBox->toPlainText(), QStringLiteral("First cat entry"));
    editor->ui->DefinitionBox->setPlainText(QStringLiteral("changed"));
    editor->OKButton_Click();
    // Only the first cat's record changes; the other cat keeps its definition.
    EXPECT_EQ(readBack(list.ListPath)[0].Definition, QStringLiteral("changed"));
    EXPECT_EQ(readBack(list.ListPath)[2].Definition, QStringLiteral("Second cat entry"));
}

TEST_F(ListEditorsTest, WordsTypedInLowerCaseAreSortedAndFoundWithTheOthers)
{
    window->ui->EditMenu->trigger();
    DatabaseEditor *editor = window->databaseEditor();
    for (const char *word : { "zebra", "ant", "dodo" }) {
        editor->ui->SearchString->setText(QString::fromLatin1(word));
        editor->AddButton_Click();
        editor->ui->DefinitionBox->setPlainText(QStringLiteral("an animal"));
        editor->OKButton_Click();
    }
    // Lowercase words sort among uppercase words without regard to case, and keep the case they
    // were typed in.
    EXPECT_EQ(rowsOf(editor->ui->DatabaseBox),
              QStringList({ "ant", "CAT", "dodo", "DOG", "EMU", "HORSE", "OWL", "zebra" }));
    for (const char *typed : { "ZEBRA", "Ant", "DODO", "dog" }) {
        SCOPED_TRACE(typed);
        editor->ui->SearchString->setText(QString::fromLatin1(typed));
        editor->EditButton_Click();
        ASSERT_TRUE(editor->inEntryState());
        // WordBox shows the word as stored, so its case is compared without regard to case against
        // the typed text.
        EXPECT_EQ(
            editor->ui->WordBox->text().compare(QString::fromLatin1(typed), Qt::CaseInsensitive),
            0);
        editor->CancelButton_Click();
    }
}

TEST_F(ListEditorsTest, DefinitionBoxTakesAtMost120Characters)
{
    window->ui->EditMenu->trigger();
    DatabaseEditor *editor = window->databaseEditor();
    editor->ui->SearchString->setText(QStringLiteral("GNU"));
    editor->AddButton_Click();
    QPlainTextEdit *box = editor->ui->DefinitionBox;
    const QString start(100, QLatin1Char('a'));
    // 130 characters are typed; only 120 fit, so 100 a's and the first 20 b's are kept.
    QTest::keyClicks(box, start + QString(30, QLatin1Char('b')));
    EXPECT_EQ(box->toPlainText(), start + QString(20, QLatin1Char('b')));
    // Pasted into the middle, only what fits goes in, and the end stays.
    box->setPlainText(QString(110, QLatin1Char('a')) + QStringLiteral("END"));
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(5);
    box->setTextCursor(cursor);
    box->insertPlainText(QString(20, QLatin1Char('x')));
    // Of the 20 x's pasted at position 5, only 7 go in: 5 + 7 + 105 + 3 = 120, with the rest of
    // the text pushed along and not cut.
    const QString kept = QString(5, QLatin1Char('a')) + QString(7, QLatin1Char('x'))
        + QString(105, QLatin1Char('a')) + QStringLiteral("END");
    EXPECT_EQ(box->toPlainText(), kept);
    editor->OKButton_Click();
    EXPECT_EQ(readBack(list.ListPath).last().Definition, kept);
}

TEST_F(ListEditorsTest, ALineBreakInADefinitionBoxIsStoredAsABlank)
{
    window->ui->EditMenu->trigger();
    DatabaseEditor *editor = window->databaseEditor();
    QPlainTextEdit *box = editor->ui->DefinitionBox;
    // Long text still wraps over several lines of the box.
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // Typed: Enter, and Shift+Enter, each give a blank where they are typed.
    editor->ui->SearchString->setText(QStringLiteral("ZIGZAG"));
    editor->AddButton_Click();
    QTest::keyClicks(box, QStringLiteral("A line that turns"));
    // Return, which would start a new line, gives a blank in its place.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("sharply left"));
    // Shift+Return too, which in a plain text edit would otherwise insert a line separator.
    QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(box, QStringLiteral("and right"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("A line that turns sharply left and right"));
    editor->OKButton_Click();
    EXPECT_EQ(readBack(list.ListPath).last().Definition,
              QStringLiteral("A line that turns sharply left and right"));

    // Pasted: each break of the clipboard's text, one blank; the cursor goes
    // on after what was pasted.
    editor->ui->SearchString->setText(QStringLiteral("ZIGZAG"));
    editor->EditButton_Click();
    ASSERT_TRUE(editor->inEntryState());
    box->setPlainText(QStringLiteral("[]"));
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(1);
    box->setTextCursor(cursor);
    // "\r\n" counts as one break, not two, next to the lone "\n" and "\r", so three breaks give
    // three blanks.
    QGuiApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\nthree\rfour"));
    box->paste();
    // The "!" typed after the paste lands just after "four", which shows the cursor was left after
    // the pasted text.
    QTest::keyClicks(box, QStringLiteral("!"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("[one two three four!]"));
    editor->OKButton_Click();
    EXPECT_EQ(readBack(list.ListPath).last().Definition, QStringLiteral("[one two three four!]"));
    editor->ExitMenu_Click();

    // The word-not-found dialog of the transfer editor, the same.
    window->ui->TransferMenu->trigger();
    CustomWordListEditor *transfer = window->wordTransfer();
    const QString dest = home.file("NEW.DAT");
    transfer->chooseListFile = [&](QWidget *) { return dest; };
    transfer->OpenDestinationMenu_Click();
    transfer->ui->DatabaseListText->setText(QStringLiteral("YAK"));
    // In the transfer editor's dialog the definition box is a single-line edit. The hook returns
    // true in place of a dialog accepted by the user.
    transfer->runAddDialog = [](AddToDatabase &d) {
        QLineEdit *definition = d.ui->DefinitionBox;
        QTest::keyClicks(definition, QStringLiteral("<>"));
        // Position 1 sits between "<" and ">", so the paste goes inside the brackets.
        definition->setCursorPosition(1);
        // Two breaks become two blanks: "hairy beast of", then " Tibet" is typed after it.
        QGuiApplication::clipboard()->setText(QStringLiteral("hairy\r\nbeast\nof"));
        definition->paste();
        QTest::keyClicks(definition, QStringLiteral(" Tibet"));
        EXPECT_EQ(definition->text(), QStringLiteral("<hairy beast of Tibet>"));
        return true;
    };
    transfer->AddButton_Click();
    EXPECT_EQ(readBack(dest).last().Definition, QStringLiteral("<hairy beast of Tibet>"));
}

// Typed texts a list cannot hold, and how their refusal names them.
const struct
{
    // letters is what the refusal is expected to name. Characters absent from code page 1252 are
    // shown as themselves; the C1 controls are named by their code point, since shown as
    // themselves they would be invisible.
    const char *name;
    QString word;
    QString definition;
    QString letters;
} Unstorable[] = {
    { "letters code page 1252 lacks", QStringLiteral("\u0141odz"),
      QStringLiteral("city \u20AC \u0151 end"), QStringLiteral("\u0141 \u0151") },
    // Kept as bytes the code page leaves undefined, they would print as
    // nothing.
    { "C1 controls", QStringLiteral("Z\u0081ed"), QStringLiteral("city \u20AC\u009D end"),
      QStringLiteral("U+0081 U+009D") },
};

// The refusal text expected from both editors, with the refused letters on a line of their own.
QString lettersRefused(const QString &letters)
{
    return QStringLiteral("A word list has no place for these letters:\n%1\nChange them; "
                          "nothing has been written.")
        .arg(letters);
}

// Letters that code page 1252 lacks would be stored as '?', controls would
// show as nothing: the Word List Editor refuses them by name, on the current
// list as on a new one, writes nothing and keeps what was typed to be
// mended. The euro sign it keeps.
TEST_F(ListEditorsTest, TheEditorRefusesLettersAListCannotHold)
{
    // Every case is tried on the current list and on a list just made through CreateNewList.
    for (const auto &u : Unstorable) {
        for (const bool newList : { false, true }) {
            SCOPED_TRACE(std::string(u.name) + (newList ? ", new list" : ", current list"));
            if (newList) {
                CreateNewList create(list);
                // The offset of u in Unstorable gives NEW0.DAT or NEW1.DAT, one new file per case.
                const QString path = home.file(QStringLiteral("NEW%1.DAT").arg(&u - Unstorable));
                create.chooseNewFile = [&](QWidget *) { return path; };
                create.OKCommand_Click();
                ASSERT_EQ(list.ListPath, path);
            }
            window->ui->EditMenu->trigger();
            DatabaseEditor *editor = window->databaseEditor();
            const QByteArray before = readWholeFile(list.ListPath);
            // The modification time, as well as the bytes, must stay the same: nothing may be
            // written, not even the same bytes again.
            const QDateTime modified = QFileInfo(list.ListPath).lastModified();
            editor->ui->SearchString->setText(u.word);
            editor->AddButton_Click();
            ASSERT_EQ(editor->ui->WordBox->text(), u.word);
            editor->ui->DefinitionBox->setPlainText(u.definition);
            {
                platform::ScopedMessageAnswers answers;
                editor->OKButton_Click();
                // One message, and only one: the refusal naming the letters.
                EXPECT_EQ(answers.texts(), QStringList({ lettersRefused(u.letters) }));
            }
            EXPECT_EQ(readWholeFile(list.ListPath), before);
            EXPECT_EQ(QFileInfo(list.ListPath).lastModified(), modified);
            // The entry state stays, with both boxes as typed, so the user can mend the letters
            // without typing them again.
            ASSERT_TRUE(editor->inEntryState());
            EXPECT_EQ(editor->ui->WordBox->text(), u.word);
            EXPECT_EQ(editor->ui->DefinitionBox->toPlainText(), u.definition);

            editor->ui->WordBox->setText(QStringLiteral("Lodz"));
            // The euro sign is in code page 1252, so a definition with it is accepted.
            editor->ui->DefinitionBox->setPlainText(QStringLiteral("city \u20AC o end"));
            {
                platform::ScopedMessageAnswers answers;
                editor->OKButton_Click();
                EXPECT_TRUE(answers.texts().isEmpty());
            }
            EXPECT_FALSE(editor->inEntryState());
            const QByteArray after = readWholeFile(list.ListPath);
            EXPECT_EQ(after.size(), before.size() + WordRecord::Size);
            // The first 17 bytes of the new record: "Lodz" padded with blanks to the 11-byte word
            // field, then "city " and the euro sign as the single code page 1252 byte 0x80.
            EXPECT_EQ(after.sliced(before.size(), 17), QByteArray("Lodz       city \x80"));
            editor->ExitMenu_Click();
        }
    }
}

// The word-not-found dialog, the same: refused, it comes back with what was
// typed, and neither list takes anything until the letters are mended.
TEST_F(ListEditorsTest, WordNotFoundRefusesLettersAListCannotHold)
{
    for (const auto &u : Unstorable) {
        SCOPED_TRACE(u.name);
        // Each case gets a destination file of its own, with the same numbering as the previous
        // test.
        const QString dest = home.file(QStringLiteral("NEW%1.DAT").arg(&u - Unstorable));
        CustomWordListEditor *transfer = openTransfer(dest);
        const QByteArray source = readWholeFile(list.ListPath);
        transfer->ui->DatabaseListText->setText(u.word);
        QStringList shown;
        // On the first showing the hook types the unstorable definition. On the second showing it
        // checks that nothing has been written yet, then mends both boxes. It returns true,
        // standing for OK, on these two showings only, so a third showing would end as a cancel.
        transfer->runAddDialog = [&](AddToDatabase &d) {
            if (shown.isEmpty())
                d.ui->DefinitionBox->setText(u.definition);
            shown << d.ui->WordBox->text() + '|' + d.ui->DefinitionBox->text();
            if (shown.size() == 2) {
                EXPECT_EQ(readWholeFile(list.ListPath), source);
                EXPECT_EQ(QFileInfo(dest).size(), 0);
                d.ui->WordBox->setText(QStringLiteral("Lodz"));
                d.ui->DefinitionBox->setText(QStringLiteral("city \u20AC o end"));
            }
            return shown.size() <= 2;
        };
        platform::ScopedMessageAnswers answers;
        transfer->AddButton_Click();
        EXPECT_EQ(answers.texts(), QStringList({ lettersRefused(u.letters) }));
        const QString typed = u.word + '|' + u.definition;
        // Both showings carry the typed text, so the refused dialog comes back with what was
        // typed.
        EXPECT_EQ(shown, QStringList({ typed, typed }));
        // Once mended, the word reaches both the source and the destination as a live record.
        EXPECT_EQ(described(readBack(list.ListPath)).last(),
                  QStringLiteral("Lodz|city \u20AC o end|0"));
        EXPECT_EQ(described(readBack(dest)),
                  QStringList({ QStringLiteral("Lodz|city \u20AC o end|0") }));
        EXPECT_EQ(rowsOf(transfer->ui->CustomWordListBox), QStringList({ "Lodz" }));
        transfer->ExitMenu_Click();
    }
}

// The refusal both editors give for a definition typed under a word of blanks.
const QString NoWord = QStringLiteral("The definition has no word. Type the word, or empty the "
                                      "definition; nothing has been written.");

// A definition typed under a word of blanks would be thrown away: it is
// refused with the reason and stays to be given its word. With nothing typed
// at all, OK simply writes nothing.
TEST_F(ListEditorsTest, TheEditorRefusesADefinitionWithoutItsWord)
{
    window->ui->EditMenu->trigger();
    DatabaseEditor *editor = window->databaseEditor();
    const QByteArray before = readWholeFile(list.ListPath);
    for (const bool edit : { false, true }) {
        SCOPED_TRACE(edit ? "edit" : "add");
        // Edit acts on the entry shown when the editor opens, here CAT in row 0.
        if (edit)
            editor->EditButton_Click();
        else
            editor->AddButton_Click();
        ASSERT_TRUE(editor->inEntryState());
        // Blanks alone count as no word.
        editor->ui->WordBox->setText(QStringLiteral("   "));
        editor->ui->DefinitionBox->setPlainText(QStringLiteral("kept"));
        {
            platform::ScopedMessageAnswers answers;
            editor->OKButton_Click();
            EXPECT_EQ(answers.texts(), QStringList({ NoWord }));
        }
        ASSERT_TRUE(editor->inEntryState());
        // The blanks are kept as typed; nothing is trimmed away from the boxes.
        EXPECT_EQ(editor->ui->WordBox->text(), QStringLiteral("   "));
        EXPECT_EQ(editor->ui->DefinitionBox->toPlainText(), QStringLiteral("kept"));
        EXPECT_EQ(readWholeFile(list.ListPath), before);
        // Cancel ends the entry, so the next pass can start one by Add.
        editor->CancelButton_Click();
    }
    editor->AddButton_Click();
    // A word of blanks with a definition of blanks has nothing to keep, so OK writes nothing,
    // shows nothing and leaves the entry state.
    editor->ui->WordBox->setText(QStringLiteral("  "));
    editor->ui->DefinitionBox->setPlainText(QStringLiteral(" "));
    {
        platform::ScopedMessageAnswers answers;
        editor->OKButton_Click();
        EXPECT_TRUE(answers.texts().isEmpty());
    }
    EXPECT_FALSE(editor->inEntryState());
    EXPECT_EQ(readWholeFile(list.ListPath), before);
}

TEST_F(ListEditorsTest, WordNotFoundRefusesADefinitionWithoutItsWord)
{
    const QString dest = home.file("NEW.DAT");
    CustomWordListEditor *transfer = openTransfer(dest);
    const QByteArray source = readWholeFile(list.ListPath);
    // A typed word of blanks; the "|kept" expected below shows that the dialog's word box starts
    // empty.
    transfer->ui->DatabaseListText->setText(QStringLiteral("   "));
    QStringList shown;
    transfer->runAddDialog = [&](AddToDatabase &d) {
        if (shown.isEmpty())
            d.ui->DefinitionBox->setText(QStringLiteral("kept"));
        shown << d.ui->WordBox->text() + '|' + d.ui->DefinitionBox->text();
        // The first showing returns true and is refused; the second returns false, standing for
        // Cancel, which ends the add.
        return shown.size() < 2;
    };
    platform::ScopedMessageAnswers answers;
    transfer->AddButton_Click();
    EXPECT_EQ(answers.texts(), QStringList({ NoWord }));
    EXPECT_EQ(shown, QStringList({ "|kept", "|kept" }));
    EXPECT_EQ(readWholeFile(list.ListPath), source);
    // Neither file took anything: the destination is still empty.
    EXPECT_EQ(QFileInfo(dest).size(), 0);
}

TEST_F(ListEditorsTest, EditAndDeleteOfAnUnknownWordChangeNothing)
{
    window->ui->EditMenu->trigger();
    DatabaseEditor *editor = window->databaseEditor();
    const QByteArray bytes = readWholeFile(list.ListPath);
    editor->ui->SearchString->setText(QStringLiteral("GNU"));
    // GNU is not in the list, so Edit does not enter the entry state.
    editor->EditButton_Click();
    EXPECT_FALSE(editor->inEntryState());
    // Delete of the unknown word changes nothing either, as the final byte comparison shows.
    editor->DeleteButton_Click();
    // Add of a known word starts with both boxes empty; Cancel writes nothing.
    editor->ui->SearchString->setText(QStringLiteral("emu"));
    editor->AddButton_Click();
    // A known word is not carried into WordBox by Add, unlike an unknown one.
    EXPECT_TRUE(editor->ui->WordBox->text().isEmpty());
    editor->CancelButton_Click();
    EXPECT_EQ(readWholeFile(list.ListPath), bytes);
}

TEST_F(ListEditorsTest, TransferCopiesWordsAndTheDestinationBecomesTheList)
{
    const QString dest = home.file("NEW.DAT");
    CustomWordListEditor *transfer = openTransfer(dest);
    EXPECT_EQ(transfer->ui->DestinationName->text(), dest);

    // The row is looked up by text, since the source box shows the words sorted and not in file
    // order.
    const int horse = rowsOf(transfer->ui->DatabaseListBox).indexOf(QStringLiteral("HORSE"));
    transfer->ui->DatabaseListBox->setCurrentRow(horse);
    // With only a source row chosen, Add can act and Delete has nothing to act on.
    EXPECT_TRUE(transfer->ui->AddButton->isEnabled());
    EXPECT_FALSE(transfer->ui->DeleteButton->isEnabled());
    transfer->AddButton_Click();

    // A word the source lacks goes through the word-not-found dialog.
    transfer->ui->DatabaseListText->setText(QStringLiteral("YAK"));
    transfer->runAddDialog = [](AddToDatabase &d) {
        EXPECT_EQ(d.ui->WordBox->text(), QStringLiteral("YAK"));
        d.ui->DefinitionBox->setText(QStringLiteral("hairy"));
        return true;
    };
    transfer->AddButton_Click();
    EXPECT_EQ(rowsOf(transfer->ui->CustomWordListBox), QStringList({ "HORSE", "YAK" }));
    // A word added through the dialog also goes into the source list, as its last record.
    EXPECT_EQ(readBack(list.ListPath).last().Word, QStringLiteral("YAK"));

    // Kept before leaving the editor, because leaving makes the destination the current list.
    const QString source = list.ListPath;
    transfer->ExitMenu_Click();
    const QList<WordRecord> back = readBack(dest);
    ASSERT_EQ(back.size(), 2);
    // HORSE's record carries its definition "rides" from the source into the destination.
    EXPECT_EQ(back[0].Definition, QStringLiteral("rides"));
    EXPECT_EQ(back[1].Definition, QStringLiteral("hairy"));
    EXPECT_TRUE(QFileInfo::exists(home.file("DESTFILE.BAK")));
    EXPECT_EQ(list.ListPath, dest);
    EXPECT_EQ(window->ui->FileLabel->text(), QStringLiteral("File: ") + dest);
    // The source keeps its five records plus YAK; the transfer wrote nothing else into it.
    EXPECT_EQ(readBack(source).size(), 6);
}

// Delete acts only on an entry the user has selected. Whenever the editor
// comes back into use (a dialog it opened closes, an Add or a Delete is
// done, a list is opened) nothing is selected, and the row that merely has
// the focus, as the first row has when the list gains the focus, is not
// chosen.
TEST_F(ListEditorsTest, TransferDeletesOnlyAnEntryTheUserSelected)
{
    // A list of lowercase words that are in sorted order already, so the rows of both boxes follow
    // the file.
    list.closeCurrentList();
    list.ListPath = writeList(
        "SRC.DAT",
        datBytes({ rec("elephant", "large"), rec("garden", "plants"), rec("mountain", "high"),
                   rec("river", "flows"), rec("zebra", "stripes") }));
    ASSERT_TRUE(list.LoadWordList());
    const struct
    {
        const char *name;
        std::function<void(CustomWordListEditor *, const QString &)> act;
    } cases[] = {
        { "after Word Not Found",
          [](CustomWordListEditor *transfer, const QString &) {
              QTest::keyClicks(transfer->ui->DatabaseListText, QStringLiteral("volcano"));
              transfer->runAddDialog = [](AddToDatabase &d) {
                  // The zero-delay timer fires inside exec's event loop, so the definition is
                  // typed and Command1 clicked while the real dialog is up; the hook returns
                  // whether exec ended as accepted.
                  QTimer::singleShot(0, &d, [&d] {
                      d.ui->DefinitionBox->setText(QStringLiteral("erupts"));
                      d.ui->Command1->click();
                  });
                  return d.exec() == QDialog::Accepted;
              };
              // The Add button is clicked with the mouse, so the dialog closes into the editor as
              // it would for a user.
              QTest::mouseClick(transfer->ui->AddButton, Qt::LeftButton);
          } },
        { "after Add",
          [](CustomWordListEditor *transfer, const QString &) {
              clickEntry(transfer->ui->DatabaseListBox, QStringLiteral("zebra"));
              QTest::mouseClick(transfer->ui->AddButton, Qt::LeftButton);
          } },
        { "after Delete",
          [](CustomWordListEditor *transfer, const QString &) {
              clickEntry(transfer->ui->CustomWordListBox, QStringLiteral("river"));
              ASSERT_TRUE(transfer->ui->DeleteButton->isEnabled());
              QTest::mouseClick(transfer->ui->DeleteButton, Qt::LeftButton);
          } },
        { "after reopening the destination",
          [](CustomWordListEditor *transfer, const QString &dest) {
              clickEntry(transfer->ui->CustomWordListBox, QStringLiteral("garden"));
              // dest is captured by value, since the lambda outlives this call.
              transfer->chooseListFile = [dest](QWidget *) { return dest; };
              transfer->OpenDestinationMenu_Click();
          } },
    };
    // A fresh destination per case, DEST1.DAT to DEST4.DAT, so each starts empty.
    int made = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dest = home.file(QStringLiteral("DEST%1.DAT").arg(++made));
        CustomWordListEditor *transfer = openTransfer(dest);
        // Selection and focus are only checked on an active window, so the test waits for it
        // first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(transfer));
        for (const char *word : { "elephant", "garden", "mountain", "river" }) {
            clickEntry(transfer->ui->DatabaseListBox, QString::fromLatin1(word));
            QTest::mouseClick(transfer->ui->AddButton, Qt::LeftButton);
        }
        ASSERT_EQ(liveWords(readBack(dest)),
                  QStringList({ "elephant", "garden", "mountain", "river" }));

        c.act(transfer, dest);
        // The editor is active again, and its destination list gains the
        // focus, as when the user tabs to it.
        transfer->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(transfer));
        // Focus moves to the text box and then tabs into the destination list, so the list gains
        // focus the way a user's Tab gives it, which makes its first row current.
        transfer->ui->DatabaseListText->setFocus(Qt::TabFocusReason);
        transfer->ui->CustomWordListBox->setFocus(Qt::TabFocusReason);
        // Delivers the focus and activation events before the state is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(transfer->ui->CustomWordListBox->selectedItems().isEmpty());
        EXPECT_FALSE(transfer->ui->AddButton->isEnabled());
        EXPECT_FALSE(transfer->ui->DeleteButton->isEnabled());

        const QByteArray before = readWholeFile(dest);
        // Two Deletes with nothing selected leave the file as it was, even though a row has the
        // focus.
        transfer->DeleteButton_Click();
        transfer->DeleteButton_Click();
        EXPECT_EQ(readWholeFile(dest), before);
    }
}

// A failure inside the transfer editor is reported as the list module lays
// errors out, naming the procedure, and the procedure goes on: the lists
// show what the files hold and both buttons wait for a new choice.
TEST_F(ListEditorsTest, TransferFailuresNameTheirProcedureAndTheEditorGoesOn)
{
    QByteArray damaged = datBytes({ rec("GNU", "horned") });
    // The flag's first byte sits two bytes from the end of the record; 7 there is a value neither
    // live nor deleted, which makes the file unreadable as a list.
    damaged[WordRecord::Size - 2] = 7; // neither live nor deleted
    const struct
    {
        const char *name;
        const char *label;
        int number;
        std::function<void(CustomWordListEditor *)> act;
    } cases[] = {
        { "Add on a full disk", "CustomWordListEditor - AddButton_Click", 57,
          [](CustomWordListEditor *transfer) {
              transfer->ui->DatabaseListBox->setCurrentRow(0);
              // The size limit lasts for the scope of full; with zero, the transfer cannot write
              // to the destination file.
              FileSizeLimit full(0);
              transfer->AddButton_Click();
          } },
        { "Delete of a record the file no longer holds",
          "CustomWordListEditor - DeleteButton.Click", 63,
          [this](CustomWordListEditor *transfer) {
              transfer->ui->DatabaseListBox->setCurrentRow(0);
              transfer->AddButton_Click();
              transfer->ui->CustomWordListBox->setCurrentRow(0);
              // The destination is emptied under the editor, so the record its row stands for is
              // no longer in the file.
              ASSERT_TRUE(QFile::resize(list.DestPath, 0));
              transfer->DeleteButton_Click();
          } },
        { "opening a damaged destination", "CustomWordListEditor - LoadDestDatabase", 75,
          [&](CustomWordListEditor *transfer) {
              // Both damaged cases write BAD.DAT; the editor is pointed at it in place of a real
              // list.
              const QString bad = writeList("BAD.DAT", damaged);
              transfer->chooseListFile = [bad](QWidget *) { return bad; };
              transfer->OpenDestinationMenu_Click();
          } },
        { "opening a damaged source", "CustomwordListEditor - LoadSourceDatabase", 75,
          [&](CustomWordListEditor *transfer) {
              const QString bad = writeList("BAD.DAT", damaged);
              transfer->chooseListFile = [bad](QWidget *) { return bad; };
              transfer->OpenSourceMenu_Click();
          } },
    };
    int made = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // If an earlier case left no current list, L.DAT is loaded again, so the transfer editor
        // has a source.
        if (list.ListPath.isEmpty()) {
            list.ListPath = home.file("L.DAT");
            ASSERT_TRUE(list.LoadWordList());
        }
        // Each case gets a new empty destination, DEST1.DAT onward.
        const QString dest = home.file(QStringLiteral("DEST%1.DAT").arg(++made));
        CustomWordListEditor *transfer = openTransfer(dest);
        ASSERT_EQ(list.DestPath, dest);

        platform::ScopedMessageAnswers answers;
        c.act(transfer);
        ASSERT_EQ(answers.texts().size(), 1);
        // The error text is laid out with CRLF line ends: a heading, the module label and the
        // error number, then a description.
        const QString head = QStringLiteral("ERROR\r\n\r\nModule: %1\r\nError Number: %2\r\n"
                                            "Description: ")
                                 .arg(QLatin1String(c.label))
                                 .arg(c.number);
        EXPECT_TRUE(answers.texts().first().startsWith(head))
            << answers.texts().first().toStdString();
        // The description after the head must be present and not empty.
        EXPECT_GT(answers.texts().first().size(), head.size());

        EXPECT_FALSE(transfer->ui->AddButton->isEnabled());
        EXPECT_FALSE(transfer->ui->DeleteButton->isEnabled());
        EXPECT_TRUE(transfer->ui->DatabaseListText->text().isEmpty());
        // After the failure, the list boxes match what the lists hold, source and destination
        // alike.
        EXPECT_EQ(transfer->ui->DatabaseListBox->count(), list.DatabaseBox.count());
        EXPECT_EQ(transfer->ui->CustomWordListBox->count(), transfer->edits().destBox.count());
        EXPECT_EQ(transfer->ui->SourceName->text(), list.ListPath);
        EXPECT_EQ(transfer->ui->DestinationName->text(), list.DestPath);
        // The destination is closed and forgotten, and the editor hidden, so the next case opens
        // its own.
        list.CloseWordList(list.DestPath, list.DestFile);
        list.DestPath.clear();
        transfer->hide();
    }
}

// The word-not-found dialog adds its word to each chosen list in a step of
// its own: a list that cannot take it is reported, and the other still does.
TEST_F(ListEditorsTest, AWordTheSourceCannotTakeStillGoesToTheDestination)
{
    const QString dest = home.file("NEW.DAT");
    CustomWordListEditor *transfer = openTransfer(dest);
    const QByteArray source = readWholeFile(list.ListPath);

    transfer->ui->DatabaseListText->setText(QStringLiteral("YAK"));
    transfer->runAddDialog = [](AddToDatabase &d) {
        d.ui->DefinitionBox->setText(QStringLiteral("hairy"));
        return true;
    };
    platform::ScopedMessageAnswers answers;
    {
        // The source, five records long, cannot grow; the empty destination can.
        FileSizeLimit full(rlim_t(2 * WordRecord::Size));
        transfer->AddButton_Click();
    }
    ASSERT_EQ(answers.texts().size(), 1);
    // The failure is reported by the dialog's own step, not by the transfer editor.
    EXPECT_TRUE(answers.texts().first().startsWith(
        QStringLiteral("ERROR\r\n\r\nModule: AddToDatabase - Command1_Click\r\n")))
        << answers.texts().first().toStdString();
    EXPECT_EQ(readWholeFile(list.ListPath), source);
    EXPECT_EQ(liveWords(readBack(dest)), QStringList({ "YAK" }));
    EXPECT_EQ(rowsOf(transfer->ui->CustomWordListBox), QStringList({ "YAK" }));
    // The source list box does not show the word the source could not take.
    EXPECT_FALSE(rowsOf(transfer->ui->DatabaseListBox).contains(QStringLiteral("YAK")));
}

// The current list under any other name, a hard link among them, is
// refused as the destination: transfers must never write into the source.
TEST_F(ListEditorsTest, TheCurrentListIsRefusedAsDestination)
{
    ASSERT_TRUE(QFile::link(list.ListPath, home.file("SYMLINK.DAT")));
    // POSIX link returns 0 on success.
    ASSERT_EQ(::link(QFile::encodeName(list.ListPath).constData(),
                     QFile::encodeName(home.file("HARD.DAT")).constData()),
              0);
    const QByteArray source = readWholeFile(list.ListPath);
    window->ui->TransferMenu->trigger();
    CustomWordListEditor *transfer = window->wordTransfer();
    // The current list under its own name, under a different path string, under a symbolic link
    // and under a hard link.
    for (const char *name : { "L.DAT", "./L.DAT", "SYMLINK.DAT", "HARD.DAT" }) {
        SCOPED_TRACE(name);
        const QString other = home.file(name);
        transfer->chooseListFile = [&](QWidget *) { return other; };
        platform::ScopedMessageAnswers answers;
        transfer->OpenDestinationMenu_Click();
        ASSERT_EQ(answers.texts().size(), 1);
        // Another name of the list is told apart from the list's own name.
        const QString refused
            = QStringLiteral("Destination file name must be different than source file name.");
        // Only the list's own path string gets the short message; any other name of the same file
        // also names both paths.
        EXPECT_EQ(answers.texts().first(),
                  other == list.ListPath ? refused
                                         : refused
                          + QStringLiteral(" Both names, %1 and %2, lead to the same file.")
                                .arg(other, list.ListPath));
        EXPECT_TRUE(transfer->ui->DestinationName->text().isEmpty());
        EXPECT_TRUE(list.DestPath.isEmpty());
        EXPECT_FALSE(list.ListPath.isEmpty());

        // Transfers find no destination and leave the source as it was.
        for (const int row : { 0, 2 }) {
            transfer->ui->DatabaseListBox->setCurrentRow(row);
            transfer->AddButton_Click();
        }
        EXPECT_EQ(answers.texts().size(), 3);
        EXPECT_EQ(answers.texts().last(),
                  QStringLiteral("You must select a destination word list."));
        EXPECT_EQ(readWholeFile(list.ListPath), source);
    }
}

TEST_F(ListEditorsTest, EditorsAreBlockedWhileAPuzzleIsGenerated)
{
    // Both editors are open before the run, so there is something to block.
    window->ui->EditMenu->trigger();
    window->ui->TransferMenu->trigger();
    GeneratorSpec spec;
    spec.minimumWords = 1;
    spec.progressTitle = QStringLiteral("Creating Puzzle - Please Wait");
    spec.closingQuestion = QStringLiteral("Puzzle complete. Would you like to view it now?");
    bool blocked = false;
    // Runs during the generation: the editors and the word list menu must be disabled, and an
    // attempt to close the list editor must leave it open.
    spec.work = [&](Letterloom1 &, RunContext &) {
        blocked = !window->databaseEditor()->isEnabled() && !window->wordTransfer()->isEnabled()
            && !window->ui->WordListMenu->isEnabled();
        // Closing the editor now would rewrite the list under the run.
        window->databaseEditor()->close();
        blocked = blocked && window->databaseEditor()->isVisible();
    };
    // Answers No to the closing question, so the finished puzzle is not shown.
    platform::ScopedMessageAnswers answers({ QMessageBox::No });
    window->RunGeneration(spec);
    EXPECT_TRUE(blocked);
    // Once the run ends, both editors are enabled again.
    EXPECT_TRUE(window->databaseEditor()->isEnabled());
    EXPECT_TRUE(window->wordTransfer()->isEnabled());
}

TEST_F(ListEditorsTest, NewListOpensAnExistingFileWithoutEmptyingIt)
{
    struct Case
    {
        bool entering;
        bool existing;
    };
    // Every pair of create option and whether the file exists beforehand.
    for (const Case c : { Case { true, true }, Case { true, false }, Case { false, true },
                          Case { false, false } }) {
        SCOPED_TRACE(QStringLiteral("entering %1 existing %2")
                         .arg(int(c.entering))
                         .arg(int(c.existing))
                         .toStdString());
        // A separate file per case, such as N10.DAT for entering into a new file.
        const QString path
            = home.file(QStringLiteral("N%1%2.DAT").arg(int(c.entering)).arg(int(c.existing)));
        if (c.existing)
            writeList(QFileInfo(path).fileName(), datBytes({ rec("GNU", "horned") }));
        const QByteArray bytes = readWholeFile(path);
        CreateNewList dialog(list);
        dialog.chooseNewFile = [&](QWidget *) { return path; };
        (c.entering ? dialog.ui->CreateOption0 : dialog.ui->CreateOption1)->setChecked(true);
        int entering = 0;
        int transferring = 0;
        // The two signals count which follow-on the dialog asks for.
        QObject::connect(&dialog, &CreateNewList::enterWords, [&] { ++entering; });
        QObject::connect(&dialog, &CreateNewList::transferWords, [&] { ++transferring; });
        platform::ScopedMessageAnswers answers;
        dialog.OKCommand_Click();
        // An existing file is opened as it is, and its bytes are not emptied.
        EXPECT_EQ(readWholeFile(path), bytes);
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_EQ(answers.texts(),
                  c.existing ? QStringList { path + " already exists. Opening existing file." }
                             : QStringList());
        EXPECT_EQ(entering, c.entering ? 1 : 0);
        EXPECT_EQ(transferring, c.entering ? 0 : 1);
        // Entering makes the file the current list; transferring makes it the destination.
        EXPECT_EQ(c.entering ? list.ListPath : list.DestPath, path);
        // The destination is closed and cleared, so the next case starts without one.
        list.CloseWordList(list.DestPath, list.DestFile);
        list.DestPath.clear();
    }
}

} // namespace

namespace {

TEST_F(ListEditorsTest, ANewListNamedWithoutAnExtensionIsADatFile)
{
    const struct
    {
        const char *typed;
        const char *made;
    } cases[] = {
        { "mylist", "mylist.DAT" },
        { "other.dat", "other.dat" },
        { "notes.txt", "notes.txt" },
    };
    for (const bool entering : { true, false }) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.typed << (entering ? " entering" : " transfer"));
            // Separate folders for the two options, so the file listing below shows only what this
            // case made.
            const QString sub = home.file(entering ? "enter" : "transfer");
            ASSERT_TRUE(QDir().mkpath(sub));
            CreateNewList dialog(list);
            dialog.chooseNewFile = [&](QWidget *) { return sub + '/' + c.typed; };
            (entering ? dialog.ui->CreateOption0 : dialog.ui->CreateOption1)->setChecked(true);
            platform::ScopedMessageAnswers answers;
            dialog.OKCommand_Click();
            const QString made = sub + '/' + c.made;
            EXPECT_EQ(entering ? list.ListPath : list.DestPath, made);
            // Exactly one file is made, under the expected name.
            EXPECT_EQ(QDir(sub).entryList(QDir::Files), QStringList { c.made });
            EXPECT_TRUE(answers.texts().isEmpty());
            list.CloseWordList(list.DestPath, list.DestFile);
            list.DestPath.clear();
            // Removed so the next case's listing holds only its own file.
            QFile::remove(made);
        }
    }
}

TEST_F(ListEditorsTest, WelcomeMakesANewListAndStaysWhenNoneIsOpen)
{
    for (const bool made : { true, false }) {
        Welcome welcome(list);
        // Option 3 makes Command1 ask for a new list through the createNewList hook.
        welcome.ui->Option3->setChecked(true);
        int asked = 0;
        welcome.createNewList = [&] {
            ++asked;
            return made;
        };
        welcome.Command1_Click();
        EXPECT_EQ(asked, 1);
        // The welcome dialog is accepted only when a list was made; otherwise it stays open, with
        // no list to go on with.
        EXPECT_EQ(welcome.result() == QDialog::Accepted, made);
    }
}

} // namespace
