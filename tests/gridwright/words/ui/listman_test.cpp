// The Word List Manager on fixture lists: each command leaves the words and
// scores the list reader then finds, and a failed or cancelled one leaves
// the file byte for byte as it was.

#include "gridwright/words/listcontents.h"
#include "gridwright/words/listreplacement.h"
#include "gridwright/words/ui/addwait.h"
#include "gridwright/words/ui/listman.h"
#include "gridwright/words/ui/listmandialogs.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistrewrite.h"
#include "tests/gridwright/words/listbuilder.h"
#include "testutil.h"

#include "platform/codepage.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using platform::ScopedMessageAnswers;

namespace {

// Looks a descendant up by object name. It uses EXPECT rather than ASSERT because gtest's ASSERT
// macros only work in functions returning void. The name is streamed into the failure so it says
// which child was missing. The pointer, possibly null, is still returned to a caller that
// dereferences it.
template<class T> T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Collects each row's text in row order. Word rows read "WORD\tSCORE", so whole lists can be
// compared with one QStringList.
QStringList items(const QListWidget *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->item(i)->text();
    return out;
}

// Asks to stop at its first check.
class CancelAtOnce : public RewriteProgress
{
public:
    // Always true, so a rewrite handed this object stops at its first check. The test of failed
    // and cancelled commands uses this to show that a cancelled merge leaves the file's bytes
    // untouched.
    bool StopRequested() override { return true; }
};

// Each test writes fixture lists with makeList, then calls open() to load the folder and build the
// manager. It then steers the manager through the hooks open() installs: queued dialog answers,
// the file names returned by the pickers, and the progress object.
class ManagerTest : public ::testing::Test
{
protected:
    TempHome home;
    // Built from home, so home must stay declared above it: members are initialised in declaration
    // order.
    QString dir = home.file(QStringLiteral("lists"));
    // Both vectors are owned here and handed to the manager by pointer. `retired` receives the
    // list objects that a rename or delete takes out of `lists`.
    TWordListDi::Lists lists;
    TWordListDi::Lists retired;
    std::unique_ptr<TWordListDi> manager;
    // Answers each small dialog in turn; an unexpected one is cancelled.
    QList<std::function<int(QDialog &)>> answers;
    // Returned as they stand by the file-choice hooks; left empty unless a test sets them.
    QString openFile;
    QString saveFile;
    // Handed out by MakeProgress; null unless a test sets it.
    RewriteProgress *progress = nullptr;

    // The folder must exist before makeList writes into it.
    void SetUp() override { QDir().mkpath(dir); }

    // Destroys the manager first and clears any injected write fault so it cannot fail a later
    // test's writes. It then flushes deferred deletes so widgets scheduled with deleteLater are
    // destroyed within this test.
    void TearDown() override
    {
        manager.reset();
        ListReplacement::SetFaultForTesting(ListReplacement::Fault::None);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Writes NAME.LST with description "d" and the given character set, and returns its path so a
    // test can snapshot the bytes. It must run before open(), which reads the folder only once.
    QString makeList(const QString &name, const WordScores &words, qint32 charSet = 0)
    {
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".LST");
        EXPECT_TRUE(writeWholeFile(
            path, buildWordListFile(ScoredWords(words.begin(), words.end()), "d", charSet)));
        return path;
    }

    void open()
    {
        lists = LoadWordListFolder(dir);
        manager = std::make_unique<TWordListDi>(nullptr);
        manager->ListDir = dir;
        // Each small dialog the manager runs takes the next queued answer. An unqueued one fails
        // the test with its window title.
        manager->ExecDialog = [this](QDialog &dialog) {
            EXPECT_FALSE(answers.isEmpty()) << dialog.windowTitle().toStdString();
            return answers.isEmpty() ? int(QDialog::Rejected) : answers.takeFirst()(dialog);
        };
        manager->ChooseOpenFile = [this](QWidget *, const QString &, const QString &,
                                         const QString &) { return openFile; };
        manager->ChooseSaveFile
            = [this](QWidget *, const QString &, const QString &) { return saveFile; };
        // Whatever the test put in `progress` is what every rewrite reports to, including null.
        manager->MakeProgress = [this](QWidget *) { return progress; };
        // Called last, once every hook above is in place.
        manager->SetLists(&lists, &retired);
    }

    // Exact, case-sensitive match on the current objects. After a rename the old object sits in
    // `retired` and is no longer found here.
    TWordList *list(const QString &name)
    {
        for (const auto &l : lists) {
            if (l->GetName() == name)
                return l.get();
        }
        ADD_FAILURE() << "no list " << name.toStdString();
        return nullptr;
    }

    // Exactly one row may carry the name. Making it current stands in for a click; later checks
    // expect the manager to treat that list as selected, and a switch from a list with edits
    // raises the save prompt.
    void select(const QString &name)
    {
        auto *box = child<QListWidget>(manager.get(), "TheLists");
        const auto found = box->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        box->setCurrentItem(found.first());
    }

    // Fires the menu action with that object name, as choosing the menu command would.
    void trigger(const char *action) { child<QAction>(manager.get(), action)->trigger(); }
    QListWidget *words() { return child<QListWidget>(manager.get(), "TheWords"); }
};

// Four words with distinct scores. Several tests expect exactly these back from the list reader.
const WordScores animals = { { "ANT", 30 }, { "APE", 5 }, { "BEE", 40 }, { "CAT", 50 } };

TEST_F(ManagerTest, NewListNeedsAFreeNameAndIsSelected)
{
    makeList(QStringLiteral("Default"), animals);
    open();
    answers << [](QDialog &dialog) {
        auto *name = child<QLineEdit>(&dialog, "TheName");
        auto *ok = child<QPushButton>(&dialog, "OKBtn");
        // "D", "default" and ".x" each keep OK grey. "default" differs from the existing Default
        // only in case, so name clashes are case-insensitive.
        name->setText(QStringLiteral("D"));
        EXPECT_FALSE(ok->isEnabled());
        name->setText(QStringLiteral("default"));
        EXPECT_FALSE(ok->isEnabled());
        name->setText(QStringLiteral(".x"));
        EXPECT_FALSE(ok->isEnabled());
        name->setText(QStringLiteral("Birds"));
        EXPECT_TRUE(ok->isEnabled());
        return int(QDialog::Accepted);
    };
    // The manager stores the new list in lists[0] and selects it. The count reads "0 Words"
    // because nothing has been added yet.
    trigger("Newlist1");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0]->GetName(), QStringLiteral("Birds"));
    EXPECT_EQ(manager->SelectedList(), lists[0].get());
    EXPECT_EQ(QFileInfo(dir + "/Birds.LST").size(), 322);
    EXPECT_EQ(child<QLabel>(manager.get(), "CountText")->text(), QStringLiteral("0 Words"));
}

// Only a list that shows selected has its count shown and its commands
// offered: the box gaining the focus makes its first row current without
// selecting it, and a selected row can be unselected.
TEST_F(ManagerTest, NoCountWhileNoListIsSelected)
{
    makeList(QStringLiteral("Animals"), animals);
    open();
    auto *box = child<QListWidget>(manager.get(), "TheLists");
    auto *count = child<QLabel>(manager.get(), "CountText");
    auto *view = child<QPushButton>(manager.get(), "View");
    // The four signs of no selection must agree: no selected row, no SelectedList, an empty count
    // and a grey View button.
    const auto nothingSelected = [&] {
        EXPECT_TRUE(box->selectedItems().isEmpty());
        EXPECT_EQ(manager->SelectedList(), nullptr);
        EXPECT_TRUE(count->text().isEmpty()) << count->text().toStdString();
        EXPECT_FALSE(view->isEnabled());
    };
    nothingSelected();
    // Sent straight to the box, as tabbing into it would be.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &focusIn);
    nothingSelected();

    select(QStringLiteral("Animals"));
    EXPECT_EQ(count->text(), QStringLiteral("4 Words"));
    EXPECT_TRUE(view->isEnabled());
    // The row stays current but unselected, which must count as no list at all.
    box->currentItem()->setSelected(false);
    nothingSelected();
}

TEST_F(ManagerTest, WordEditsAreSavedWhenLeavingTheList)
{
    makeList(QStringLiteral("Animals"), animals);
    makeList(QStringLiteral("Other"), {});
    open();
    select(QStringLiteral("Animals"));
    // Fills TheWords from the selected list, one "WORD\tSCORE" row per word.
    manager->DoShowWords();
    EXPECT_EQ(items(words()), QStringList({ "ANT\t30", "APE\t5", "BEE\t40", "CAT\t50" }));

    // ANT gets 77; BEE becomes BOA; CAT is deleted with the Delete key.
    words()->setCurrentRow(0);
    // Changes the score of the current row, ANT.
    child<QSpinBox>(manager.get(), "WordScore")->setValue(77);
    words()->setCurrentRow(2);
    EXPECT_EQ(child<QLineEdit>(manager.get(), "EditWord")->text(), QStringLiteral("BEE"));
    // Typed in lower case; the row later reads BOA, so the word is upper-cased when the change is
    // applied.
    child<QLineEdit>(manager.get(), "EditWord")->setText(QStringLiteral("boa"));
    manager->DoChangeEdit();
    words()->setCurrentRow(3);
    // Deleting the last row leaves nothing current, so the edit fields are emptied.
    manager->DeleteSelectedWord();
    // The last line went: the fields are cleared.
    EXPECT_TRUE(child<QLineEdit>(manager.get(), "EditWord")->text().isEmpty());
    EXPECT_EQ(child<QLabel>(manager.get(), "CountText")->text(), QStringLiteral("3 Words"));
    EXPECT_EQ(items(words()), QStringList({ "ANT\t77", "APE\t5", "BOA\t40" }));

    // Answers the next message box with Yes and records its text. Edits reach the file only at
    // this switch of list, and listContents then reads them back through the list reader.
    ScopedMessageAnswers yes({ QMessageBox::Yes });
    select(QStringLiteral("Other"));
    EXPECT_EQ(yes.texts(), QStringList { "Do you want to save changes to Animals?" });
    EXPECT_EQ(listContents(*list("Animals")),
              (WordScores { { "ANT", 77 }, { "APE", 5 }, { "BOA", 40 } }));
}

TEST_F(ManagerTest, NoDropsTheEdits)
{
    const QString path = makeList(QStringLiteral("Animals"), animals);
    makeList(QStringLiteral("Other"), {});
    const QByteArray before = readWholeFile(path);
    open();
    select(QStringLiteral("Animals"));
    manager->DoShowWords();
    words()->setCurrentRow(0);
    manager->DeleteSelectedWord();
    ScopedMessageAnswers no({ QMessageBox::No });
    select(QStringLiteral("Other"));
    // Exactly one prompt is shown. After No, the file keeps its old bytes and the pending edits
    // are dropped rather than offered again.
    EXPECT_EQ(no.requests().size(), 1);
    EXPECT_EQ(readWholeFile(path), before);
    EXPECT_FALSE(manager->PendingEdits().HasPending());
}

// Makes `count` distinct four-letter words, all scored 10. After `first`, the letters spell i in
// base 26, least significant first: i = 0 gives "MAAA", 1 gives "MBAA", 27 gives "MBBA". The words
// stay distinct for counts up to 26^3.
WordScores manyWords(int count, char first)
{
    WordScores out;
    for (int i = 0; i < count; ++i) {
        std::string word(1, first);
        for (int n = i; word.size() < 4; n /= 26)
            word += char('A' + n % 26);
        out[word] = 10;
    }
    return out;
}

// Keys as a user types them, letters outside Latin-1 included.
void type(QWidget *box, const QString &text)
{
    // Key_unknown with the character as text lets QLineEdit insert the text itself, so letters
    // without a key code can be typed.
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// What "Add Words" says of a typed text it cannot add.
QStringList addWordsRefusal(const QString &text)
{
    // A standalone "Add Words" dialog on code page 1252. Its message serves as the expected
    // wording, so the test need not spell it out.
    const platform::CodePage cp1252(1252);
    TEditAddDi add(nullptr, cp1252);
    child<QLineEdit>(&add, "AddText")->setText(text);
    ScopedMessageAnswers told;
    add.AddTyped();
    return told.texts();
}

// Changing a word into one with a letter the list's character set cannot
// hold keeps the word: the user is told why once, as "Add Words" tells
// them, and what they typed stays in the box for them to mend.
TEST_F(ManagerTest, AWordTheListCannotHoldIsRefusedAndTheOldWordKept)
{
    makeList(QStringLiteral("Animals"), animals);
    makeList(QStringLiteral("Other"), {});
    open();
    manager->show();
    select(QStringLiteral("Animals"));
    manager->DoShowWords();
    words()->setCurrentRow(3);
    auto *edit = child<QLineEdit>(manager.get(), "EditWord");
    auto *score = child<QSpinBox>(manager.get(), "WordScore");
    ASSERT_EQ(edit->text(), QStringLiteral("CAT"));

    // A letter outside Latin-1.
    const QString zhe = QStringLiteral("\u0416");
    const QStringList refusal = addWordsRefusal(zhe);
    // "Add Words" must say exactly one thing for it, and the manager has to match that.
    ASSERT_EQ(refusal.size(), 1);
    {
        ScopedMessageAnswers told;
        // Selecting everything first makes the typed letter replace CAT outright.
        edit->selectAll();
        type(edit, zhe);
        EXPECT_EQ(told.texts(), refusal);
        EXPECT_EQ(told.requests().value(0).icon, QMessageBox::Critical);
        // The rejected text stays in the box while the row and the pending edits keep CAT.
        EXPECT_EQ(edit->text(), zhe);
        EXPECT_EQ(words()->currentItem()->text(), QStringLiteral("CAT\t50"));
        EXPECT_FALSE(manager->PendingEdits().HasPending());

        // Typing on, or changing the score, changes nothing and says
        // nothing more.
        type(edit, QStringLiteral("\u0423\u041A"));
        // A score change on a word that is still refused must neither apply nor raise a second
        // message.
        score->setValue(60);
        EXPECT_EQ(told.requests().size(), 1);
        EXPECT_EQ(edit->text(), QStringLiteral("\u0416\u0423\u041A"));
        EXPECT_EQ(words()->currentItem()->text(), QStringLiteral("CAT\t50"));
        EXPECT_FALSE(manager->PendingEdits().HasPending());

        // Leaving the list has nothing to save: CAT is still there.
        select(QStringLiteral("Other"));
        EXPECT_EQ(told.requests().size(), 1);
    }
    // After the whole episode the file still holds the original four words.
    EXPECT_EQ(listContents(*list("Animals")), animals);

    // Mended, the change goes through; a later bad letter is told again.
    select(QStringLiteral("Animals"));
    manager->DoShowWords();
    words()->setCurrentRow(3);
    // Two refusals are answered Ok, then the save prompt is answered Yes.
    ScopedMessageAnswers told({ QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Yes });
    edit->selectAll();
    // The refused letter, then Backspace, empties the box. Typing "cow" then updates the row key
    // by key to COW with CAT's score of 50.
    type(edit, QStringLiteral("\u0416"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    type(edit, QStringLiteral("cow"));
    EXPECT_EQ(words()->currentItem()->text(), QStringLiteral("COW\t50"));
    // A fresh bad letter after a good change raises the second refusal and leaves COW in place.
    type(edit, QStringLiteral("\u0416"));
    EXPECT_EQ(words()->currentItem()->text(), QStringLiteral("COW\t50"));
    EXPECT_EQ(told.requests().size(), 2);
    select(QStringLiteral("Other"));
    EXPECT_EQ(told.requests().size(), 3);
    EXPECT_EQ(listContents(*list("Animals")),
              (WordScores { { "ANT", 30 }, { "APE", 5 }, { "BEE", 40 }, { "COW", 50 } }));
}

TEST_F(ManagerTest, LargeListsAreShownOneLetterAtATime)
{
    // 2999 words is shown whole with no letter column. Large adds "2ND" to reach 3000, which is
    // split by letter.
    makeList(QStringLiteral("Small"), manyWords(2999, 'M'));
    WordScores large = manyWords(2999, 'M');
    large["2ND"] = 3;
    makeList(QStringLiteral("Large"), large);
    open();
    select(QStringLiteral("Small"));
    manager->DoShowWords();
    EXPECT_EQ(words()->count(), 2999);
    EXPECT_FALSE(child<QListWidget>(manager.get(), "LetList")->isVisibleTo(manager.get()));

    select(QStringLiteral("Large"));
    manager->DoShowWords();
    auto *letters = child<QListWidget>(manager.get(), "LetList");
    EXPECT_TRUE(letters->isVisibleTo(manager.get()));
    // Row 0 of the letter column holds the word starting with a digit.
    EXPECT_EQ(letters->currentRow(), 0);
    EXPECT_EQ(items(words()), QStringList { "2ND\t3" });

    // A pending addition shows in its letter before it is saved.
    words()->setCurrentRow(0);
    // "MAAA-Z" is stored as MAAAZ, since the hyphen is dropped. The word keeps 2ND's score of 3,
    // moving from row 0 to M.
    child<QLineEdit>(manager.get(), "EditWord")->setText(QStringLiteral("MAAA-Z"));
    manager->DoChangeEdit();
    // M's row is 'M' - 'A' + 1 = 13, one past the row for non-letters. It now shows the 2999 saved
    // words plus the unsaved MAAAZ.
    letters->setCurrentRow('M' - 'A' + 1);
    EXPECT_EQ(words()->count(), 3000);
    EXPECT_FALSE(words()->findItems(QStringLiteral("MAAAZ\t3"), Qt::MatchExactly).isEmpty());
    EXPECT_TRUE(manager->PendingEdits().HasPending());
}

TEST_F(ManagerTest, AddWordsWritesAtOnceWithTheProgressWindow)
{
    makeList(QStringLiteral("Animals"), animals);
    open();
    // The real wait window replaces the fixture's null progress, so the test can see it
    // afterwards.
    manager->MakeProgress = [](QWidget *owner) { return new TAddWaitDi(owner); };
    select(QStringLiteral("Animals"));
    answers << [](QDialog &dialog) {
        auto &add = static_cast<TEditAddDi &>(dialog);
        auto *text = child<QLineEdit>(&dialog, "AddText");
        auto *score = child<QSpinBox>(&dialog, "AddVal");
        text->setText(QStringLiteral("emu"));
        score->setValue(60);
        // EMU and ANT are both added at 60, because the spin box keeps its value between them.
        // ANT's existing 30 is replaced once the dialog is accepted.
        add.AddTyped();
        text->setText(QStringLiteral("ant"));
        add.AddTyped();
        ScopedMessageAnswers refused;
        // 51 letters is one over the limit the message states, so this word is refused.
        text->setText(QString(51, QLatin1Char('z')));
        add.AddTyped();
        EXPECT_EQ(refused.texts(), QStringList { "A word can have at most 50 letters" });
        EXPECT_EQ(items(child<QListWidget>(&dialog, "TheWords")),
                  QStringList({ "ANT\t60", "EMU\t60" }));
        return int(QDialog::Accepted);
    };
    trigger("AddWords1");
    EXPECT_EQ(
        listContents(*list("Animals")),
        (WordScores { { "ANT", 60 }, { "APE", 5 }, { "BEE", 40 }, { "CAT", 50 }, { "EMU", 60 } }));
    // The window stays up after writing, showing its Ok button. Clicking it ends the command.
    auto *wait = manager->findChild<TAddWaitDi *>();
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->isVisible());
    EXPECT_TRUE(child<QPushButton>(wait, "OkBtn")->isVisible());
    child<QPushButton>(wait, "OkBtn")->click();
}

TEST_F(ManagerTest, ListCommandsLeaveTheExpectedWords)
{
    makeList(QStringLiteral("Animals"), animals);
    makeList(QStringLiteral("Extra"), { { "ANT", 90 }, { "GNU", 20 } });
    makeList(QStringLiteral("Greek"), { { "CAT", 1 } }, 161);
    open();
    select(QStringLiteral("Animals"));

    struct Step
    {
        const char *name;
        const char *action;
        std::function<int(QDialog &)> answer;
        QList<QMessageBox::StandardButton> messages;
        WordScores expected;
    };
    // The steps run in order on the same Animals list, so each expected result builds on the one
    // before.
    const Step steps[] = {
        { "MergeKeepingScores",
          "Addotherlists1",
          [](QDialog &d) {
              auto *lists = child<QListWidget>(&d, "Lists");
              EXPECT_EQ(items(lists), QStringList({ "Extra", "Greek" }));
              lists->item(0)->setSelected(true);
              lists->item(1)->setSelected(true);
              // New words come in at their score plus 5, so GNU's 20 becomes 25. Words Animals
              // already has keep their scores: ANT stays 30 and does not take Extra's 90.
              child<QSpinBox>(&d, "ChangeBy")->setValue(5);
              return int(QDialog::Accepted);
          },
          // Greek has another character set and is left out.
          { QMessageBox::No },
          { { "ANT", 30 }, { "APE", 5 }, { "BEE", 40 }, { "CAT", 50 }, { "GNU", 25 } } },
        { "RemoveWordsOfAnotherList",
          "Removewordsfrom1",
          [](QDialog &d) {
              // Extra is the first row. Both its words go, ANT and GNU, leaving three.
              child<QListWidget>(&d, "Lists")->item(0)->setSelected(true);
              return int(QDialog::Accepted);
          },
          {},
          { { "APE", 5 }, { "BEE", 40 }, { "CAT", 50 } } },
        { "RemoveTypedWords",
          "RemoveWords1",
          [](QDialog &d) {
              // Lower case, blank lines, surrounding spaces and hyphens are tolerated: "c-a-t"
              // removes CAT. ZZZ is not in the list and is passed over.
              child<QPlainTextEdit>(&d, "RemWords")->setPlainText("bee\n\n c-a-t \nZZZ");
              return int(QDialog::Accepted);
          },
          {},
          { { "APE", 5 } } },
        { "ScoresOfFiveBecomeNine",
          "ChangeScores1",
          [](QDialog &d) {
              // Only words scored exactly 5 change, so APE becomes 9.
              child<QRadioButton>(&d, "OfRadio")->setChecked(true);
              child<QSpinBox>(&d, "OfValue")->setValue(5);
              child<QSpinBox>(&d, "ToValue")->setValue(9);
              return int(QDialog::Accepted);
          },
          {},
          { { "APE", 9 } } },
    };
    // For each step, every queued message must be used, the dialog answer consumed, and the list
    // read back as expected.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        answers << step.answer;
        ScopedMessageAnswers messages(step.messages);
        trigger(step.action);
        EXPECT_EQ(messages.requests().size(), step.messages.size());
        EXPECT_EQ(listContents(*list("Animals")), step.expected);
        EXPECT_TRUE(answers.isEmpty());
    }
}

TEST_F(ManagerTest, CharacterSetOnlyChangesWithAChoice)
{
    const QString path = makeList(QStringLiteral("Odd"), animals, 77);
    const QByteArray before = readWholeFile(path);
    open();
    select(QStringLiteral("Odd"));
    // Accepting without a change must leave the file byte for byte as it was.
    answers << [](QDialog &d) { return int(QDialog::Accepted); };
    trigger("Characterset1");
    EXPECT_EQ(readWholeFile(path), before);

    qint32 savedDefault = -1;
    // Records the default character set the manager asks to save, in place of writing settings.
    manager->SaveDefaultCharSet = [&](qint32 set) { savedDefault = set; };
    answers << [](QDialog &d) {
        child<QRadioButton>(&d, "CharSet4")->setChecked(true);
        child<QCheckBox>(&d, "Save")->setChecked(true);
        return int(QDialog::Accepted);
    };
    trigger("Characterset1");
    EXPECT_EQ(list("Odd")->CharSet(), 204);
    EXPECT_EQ(savedDefault, 204);
    // Everything from byte 8 on must match, so the change of character set touches only the first
    // eight bytes.
    EXPECT_EQ(readWholeFile(path).mid(8), before.mid(8));
}

TEST_F(ManagerTest, TextInAndOut)
{
    makeList(QStringLiteral("Animals"), animals);
    open();
    select(QStringLiteral("Animals"));
    // A word deleted but not yet saved: the export asks first.
    manager->DoShowWords();
    words()->setCurrentRow(1);
    manager->DeleteSelectedWord();
    saveFile = home.file(QStringLiteral("animals.txt"));
    {
        ScopedMessageAnswers yes({ QMessageBox::Yes });
        // The export first asks to save the pending deletion. After Yes, APE is absent from the
        // text: one upper-case word per line, newline-terminated, no scores.
        trigger("PlainTextMenu");
        EXPECT_EQ(yes.requests().size(), 1);
    }
    EXPECT_EQ(readWholeFile(saveFile), QByteArray("ANT\nBEE\nCAT\n"));

    openFile = home.file(QStringLiteral("birds.txt"));
    ASSERT_TRUE(writeWholeFile(openFile, "owl\nwren\ncat\n"));
    // The dialog proposes the text file's base name. Every word comes in upper-cased at the one
    // chosen score, 33.
    answers << [](QDialog &d) {
        EXPECT_EQ(child<QLineEdit>(&d, "TheName")->text(), QStringLiteral("birds"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Convert text word list"));
        child<QSpinBox>(&d, "ScoreVal")->setValue(33);
        return int(QDialog::Accepted);
    };
    trigger("Plaintexttolist1");
    EXPECT_EQ(listContents(*list("birds")),
              (WordScores { { "CAT", 33 }, { "OWL", 33 }, { "WREN", 33 } }));
    EXPECT_EQ(list("birds")->Description(), "List converted from birds");
    EXPECT_EQ(manager->SelectedList(), list("birds"));

    // Into the selected list: words it has get the score they are set to.
    select(QStringLiteral("Animals"));
    // OWL and WREN are new and get 20. CAT is already in Animals and gets the EqualTo value 0. ANT
    // and BEE are untouched.
    answers << [](QDialog &d) {
        child<QSpinBox>(&d, "Score")->setValue(20);
        child<QSpinBox>(&d, "EqualTo")->setValue(0);
        return int(QDialog::Accepted);
    };
    trigger("Addtextfile1");
    EXPECT_EQ(
        listContents(*list("Animals")),
        (WordScores { { "ANT", 30 }, { "BEE", 40 }, { "CAT", 0 }, { "OWL", 20 }, { "WREN", 20 } }));
}

TEST_F(ManagerTest, ClueDatabaseHeadWordsBecomeAListAndTheTemporaryFileGoes)
{
    open();
    openFile = home.file(QStringLiteral("CLUES.CDB"));
    // Only the first word of each line is taken, and CAB appears once however many lines start
    // with it. Head words get score 50.
    ASSERT_TRUE(writeWholeFile(openFile, "BET Wager\r\nCAB Taxi\r\nCAB Hire car\r\n"));
    QString imported;
    answers << [&](QDialog &d) {
        EXPECT_EQ(child<QLineEdit>(&d, "TheName")->text(), QStringLiteral("CLUES"));
        return int(QDialog::Accepted);
    };
    // Snapshot of matching temporary files, so the command can be shown to remove the one it
    // makes.
    const QStringList tempBefore = QDir(QDir::tempPath()).entryList({ "gridwright-headwords-*" });
    trigger("Cluedatabasewordstolist1");
    EXPECT_EQ(listContents(*list("CLUES")), (WordScores { { "BET", 50 }, { "CAB", 50 } }));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList { "CLUES.LST" });
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({ "gridwright-headwords-*" }), tempBefore);

    // Cancelled at the name: nothing is made and the file still goes.
    answers << [](QDialog &) { return int(QDialog::Rejected); };
    trigger("Cluedatabasewordstolist1");
    EXPECT_EQ(lists.size(), 1u);
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({ "gridwright-headwords-*" }), tempBefore);
}

TEST_F(ManagerTest, OldListConversionDeletesTheOldFilesOnlyWhenItWorked)
{
    open();
    // Three-letter words CAT and COT: the second entry replaces two letters.
    const QString base = home.file(QStringLiteral("OLD"));
    ASSERT_TRUE(writeWholeFile(base + ".X3", QByteArray("CA\xD4O\xD4")));
    // A one-byte length-4 file that fails the conversion.
    ASSERT_TRUE(writeWholeFile(base + ".X4", "\x01"));
    // A path beside the old files, never written. The list takes the name OLD from it.
    openFile = base + ".X7";
    // The damaged length-4 file fails the conversion: no list is left.
    answers << [](QDialog &d) {
        child<QCheckBox>(&d, "DelOld")->setChecked(true);
        return int(QDialog::Accepted);
    };
    ScopedMessageAnswers failure;
    trigger("OldGridwrightlist1");
    // One failure message. No list or list file exists, and the old files survive even with DelOld
    // checked.
    EXPECT_EQ(failure.requests().size(), 1);
    EXPECT_TRUE(lists.empty());
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QFile::exists(base + ".X3"));

    // Without the damaged file the conversion works, so DelOld now removes the old files.
    ASSERT_TRUE(QFile::remove(base + ".X4"));
    answers << [](QDialog &d) {
        child<QSpinBox>(&d, "ScoreVal")->setValue(12);
        child<QCheckBox>(&d, "DelOld")->setChecked(true);
        return int(QDialog::Accepted);
    };
    trigger("OldGridwrightlist1");
    EXPECT_EQ(listContents(*list("OLD")), (WordScores { { "CAT", 12 }, { "COT", 12 } }));
    EXPECT_EQ(list("OLD")->Description(), "List converted from old OLD");
    EXPECT_FALSE(QFile::exists(base + ".X3"));
}

TEST_F(ManagerTest, RenameAndDeleteKeepTheOldObjectsAlive)
{
    makeList(QStringLiteral("Animals"), animals);
    makeList(QStringLiteral("Zoo"), {});
    open();
    TWordList *original = list("Animals");
    TWordList *replacement = nullptr;
    // Hands over the object being replaced and its successor, so holders of the old pointer can
    // switch to the new one.
    manager->ListReplaced = [&](TWordList *old, TWordList *now) {
        EXPECT_EQ(old, original);
        replacement = now;
    };
    select(QStringLiteral("Animals"));
    answers << [](QDialog &d) {
        auto *name = child<QLineEdit>(&d, "TheName");
        EXPECT_EQ(name->text(), QStringLiteral("Animals"));
        // Clashes with Zoo apart from case, so OK stays grey.
        name->setText(QStringLiteral("zoo"));
        EXPECT_FALSE(child<QPushButton>(&d, "OKBtn")->isEnabled());
        name->setText(QStringLiteral("Beasts"));
        return int(QDialog::Accepted);
    };
    trigger("Rename1");
    ASSERT_NE(replacement, nullptr);
    // The renamed list is a new object holding the same words. The original stays alive in
    // `retired` rather than being destroyed.
    EXPECT_EQ(lists.front().get(), replacement);
    EXPECT_EQ(replacement->GetName(), QStringLiteral("Beasts"));
    EXPECT_EQ(listContents(*replacement), animals);
    ASSERT_EQ(retired.size(), 1u);
    EXPECT_EQ(retired.front().get(), original);

    // "&Delete list" deletes; a puzzle still holding the list gets a
    // message from any later use.
    ScopedMessageAnswers yes({ QMessageBox::Yes });
    // Confirmed with Yes. The file is removed and the object joins `retired`, so stale holders
    // fail with WordListError instead of reaching freed memory.
    trigger("DeleteList1");
    EXPECT_EQ(yes.texts(), QStringList { "Are you sure you want to delete Beasts?" });
    EXPECT_FALSE(QFile::exists(dir + "/Beasts.LST"));
    EXPECT_EQ(lists.size(), 1u);
    ASSERT_EQ(retired.size(), 2u);
    EXPECT_THROW(retired.back()->OpenRead(), WordListError);
    EXPECT_EQ(manager->SelectedList(), nullptr);
    // With no list selected the list commands go grey, while those that create a list stay
    // offered.
    EXPECT_FALSE(child<QAction>(manager.get(), "Rename1")->isEnabled());
    EXPECT_TRUE(child<QAction>(manager.get(), "Newlist1")->isEnabled());
    EXPECT_TRUE(child<QAction>(manager.get(), "Plaintexttolist1")->isEnabled());
}

TEST_F(ManagerTest, FailedAndCancelledCommandsLeaveTheListAsItWas)
{
    const QString path = makeList(QStringLiteral("Animals"), animals);
    makeList(QStringLiteral("Extra"), { { "GNU", 20 } });
    const QByteArray before = readWholeFile(path);
    open();
    select(QStringLiteral("Animals"));
    auto addGnu = [](QDialog &d) {
        child<QListWidget>(&d, "Lists")->item(0)->setSelected(true);
        return int(QDialog::Accepted);
    };

    // Cancelled at the first progress check: no message is shown and the file's bytes are
    // unchanged.
    CancelAtOnce cancel;
    progress = &cancel;
    answers << addGnu;
    ScopedMessageAnswers quiet;
    trigger("Addotherlists1");
    EXPECT_TRUE(quiet.requests().isEmpty());
    EXPECT_EQ(readWholeFile(path), before);

    progress = nullptr;
    // Injects a write failure into the replacement, reported with the system text for ENOSPC.
    ListReplacement::SetFaultForTesting(ListReplacement::Fault::Write);
    answers << addGnu;
    trigger("Addotherlists1");
    // The disk filled up while the new file was written beside the list.
    EXPECT_EQ(quiet.texts(),
              QStringList { QStringLiteral("The word list \"Animals\" could not be written (%1) "
                                           "and is left unchanged")
                                .arg(QString::fromLocal8Bit(std::strerror(ENOSPC))) });
    EXPECT_EQ(readWholeFile(path), before);
    // The partly written file beside the list is gone too, leaving only the two original files.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({ "Animals.LST", "Extra.LST" }));
}

} // namespace
