// The Preferences dialog over a clue editor: what it shows, what OK and
// "Save as default" keep, and the look-up files and dictionary tools it
// changes in the editor at once.

#include "gridwright/core/ui/colorchoice.h"
#include "testutil.h"

#include "gridwright/clues/dicttools.h"
#include "gridwright/clues/lookups.h"
#include "gridwright/clues/ui/editdi.h"
#include "gridwright/clues/ui/prefdi.h"
#include "gridwright/core/mainsettings.h"

#include "platform/notice.h"
#include "platform/settingsstore.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>

using platform::SettingsKey;

namespace {

// Passed to readMainSettings both in the constructor and in nextStart, so both read the stored
// settings the same way.
const QString ProgramDir = QStringLiteral("/opt/gw");

// Reads the main settings from the store under SettingsKeyPath, builds a clue editor over them,
// and lets each test open a fresh Preferences dialog over that editor.
class PrefDiTest : public ::testing::Test
{
protected:
    PrefDiTest()
    {
        // The settings are read before the editor is created, because the editor is built over
        // them and its FormCreate uses the same key.
        SettingsKey key(SettingsKeyPath);
        readMainSettings(key, settings, ProgramDir);
        editor = std::make_unique<TEditDi>(settings);
        editor->FormCreate(key);
    }

    // Replaces any earlier dialog, destroying it through the unique_ptr, with a new one over the
    // same editor. Both prompt hooks are set before FormCreate and answered from the fixture's
    // fields. dictionaryBound controls whether the UseLxdr box is shown.
    void open(bool dictionaryBound = true)
    {
        dialog = std::make_unique<TPrefDi>(editor.get());
        dialog->askLookupFile = [this](QWidget *) { return nextFile; };
        dialog->askText = [this](QWidget *, const QString &caption, const QString &,
                                 const QString &proposed) -> std::optional<QString> {
            // The third argument is ignored. Each prompt is logged as caption and proposed text
            // joined by '|', as in "Lookup list|quotes.txt".
            asked << caption + QLatin1Char('|') + proposed;
            // An empty queue answers as a refusal; the look-up test relies on this to add nothing.
            if (answers.empty())
                return std::nullopt;
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        };
        dialog->FormCreate(settings, dictionaryBound);
    }

    // Records a non-fatal failure naming the widget when it is missing, but still returns the null
    // pointer.
    template<class T> T *child(const char *name) const
    {
        T *w = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Unlike child, it records nothing when no widget is found, so callers check the result
    // themselves.
    template<class T> T *editorChild(const QString &name) const
    {
        return editor->findChild<T *>(name);
    }

    // Sets the named colour box to color through the shared chooseColor helper.
    void choose(const char *box, TColor color) { chooseColor(child<TColorComboBox>(box), color); }

    // Apply runs only when OK was accepted, so an OK refused by an invalid tool entry leaves
    // settings untouched. Apply gets a fresh key so it can write to the store when "Save as
    // default" is checked.
    void ok()
    {
        child<QPushButton>("OKBtn")->click();
        if (dialog->result() == QDialog::Accepted) {
            SettingsKey key(SettingsKeyPath);
            dialog->Apply(settings, &key);
        }
    }

    // The name is queued before the click because Button2 asks for it. The program is typed into
    // Edit1 after the click, so it belongs to the new tool. The tool only takes it when another
    // tool is chosen or added, or OK is pressed.
    void addTool(const QString &name, const QString &exeName)
    {
        answers.push_back(name);
        child<QPushButton>("Button2")->click();
        child<QLineEdit>("Edit1")->setText(exeName);
    }

    // Reads a fresh copy from the store, as a next start would, so it shows only what was written
    // and not the in-memory settings.
    TMainSettings nextStart()
    {
        SettingsKey key(SettingsKeyPath);
        TMainSettings s;
        readMainSettings(key, s, ProgramDir);
        return s;
    }

    // Declared first, so it exists before settings and before the constructor body runs; the tests
    // place their look-up files in it.
    TempHome home;
    TMainSettings settings;
    std::unique_ptr<TEditDi> editor;
    std::unique_ptr<TPrefDi> dialog;
    // What the next look-up file prompt returns.
    QString nextFile;
    // Replies to text prompts, taken from the front.
    std::deque<QString> answers;
    // Each text prompt asked, as "caption|proposed".
    QStringList asked;
};

TEST_F(PrefDiTest, ShowsTheSettingsAndGivesThemBackUnchanged)
{
    settings.AutofindAlternatives = true;
    settings.CluesByDirection = true;
    settings.DefDatabaseClue = 1;
    settings.CursorColor = 0x0000FF;
    settings.SelectedBackground = 0x80FFFF;
    // A colour of no entry is kept as it is.
    settings.SelectedForeground = 0x123456;
    settings.NoClueText = QStringLiteral("-");
    settings.MakeBackups = true;
    open();
    EXPECT_TRUE(child<QRadioButton>("AutofindOpt1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("ClueOrder1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("DatClue1")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("BackupFiles")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("InfoOnOpen")->isChecked());
    EXPECT_EQ(child<TColorComboBox>("CursorCol")->currentText(), QStringLiteral("Red"));
    EXPECT_EQ(child<TColorComboBox>("SelBackCol")->currentText(), QStringLiteral("Default"));
    EXPECT_EQ(child<TColorComboBox>("SelBackCol")->count(), 17);
    EXPECT_EQ(child<TColorComboBox>("SelForeCol")->currentIndex(), -1);
    EXPECT_EQ(child<QLineEdit>("NoClueTxt")->text(), QStringLiteral("-"));

    // Both copies go through preferencesOf, so only the preference fields are compared.
    const TMainSettings before = settings;
    ok();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const TPreferences was = preferencesOf(before);
    const TPreferences now = preferencesOf(settings);
    EXPECT_EQ(now.AutofindAlternatives, was.AutofindAlternatives);
    EXPECT_EQ(now.CluesByDirection, was.CluesByDirection);
    EXPECT_EQ(now.DefDatabaseClue, was.DefDatabaseClue);
    EXPECT_EQ(now.CursorColor, was.CursorColor);
    EXPECT_EQ(now.SelectedBackground, was.SelectedBackground);
    EXPECT_EQ(now.SelectedForeground, 0x123456u);
    EXPECT_EQ(now.MakeBackups, was.MakeBackups);
    EXPECT_EQ(now.NoClueText, was.NoClueText);
}

TEST_F(PrefDiTest, TheAutomaticFormatBoxShowsOnlyWithTheDictionary)
{
    // The second open replaces the first dialog, so each check sees a dialog built with its own
    // flag.
    open(false);
    EXPECT_TRUE(child<QCheckBox>("UseLxdr")->isHidden());
    open(true);
    EXPECT_FALSE(child<QCheckBox>("UseLxdr")->isHidden());
}

TEST_F(PrefDiTest, OkChangesTheSettingsAndOnlySaveAsDefaultKeepsThem)
{
    open();
    child<QCheckBox>("InfoOnOpen")->setChecked(true);
    choose("CursorCol", 0xFF0000);
    choose("SelBackCol", 0x80FFFF);
    child<QRadioButton>("DatClue2")->setChecked(true);
    child<QLineEdit>("NoClueTxt")->setText(QStringLiteral("(none)"));
    ok();
    // The first OK, without "Save as default", changes the in-memory settings only.
    EXPECT_TRUE(settings.InfoOnOpen);
    EXPECT_EQ(settings.CursorColor, 0xFF0000u);
    EXPECT_EQ(settings.DefDatabaseClue, 2);
    EXPECT_EQ(settings.NoClueText, QStringLiteral("(none)"));
    // Not saved: the next start has the old values.
    EXPECT_FALSE(nextStart().InfoOnOpen);
    // 255 is what the store gives for CursorColor while nothing has been saved.
    EXPECT_EQ(nextStart().CursorColor, 255u);

    // The new dialog starts from the changed in-memory settings, so checking only DefaultCheck
    // writes the first round's values, including SelectedBackground, which this round never
    // touched.
    open();
    child<QCheckBox>("DefaultCheck")->setChecked(true);
    ok();
    const TMainSettings next = nextStart();
    EXPECT_TRUE(next.InfoOnOpen);
    EXPECT_EQ(next.CursorColor, 0xFF0000u);
    EXPECT_EQ(next.SelectedBackground, 0x80FFFFu);
    EXPECT_EQ(next.DefDatabaseClue, 2);
    EXPECT_EQ(next.NoClueText, QStringLiteral("(none)"));
}

TEST_F(PrefDiTest, CancelKeepsTheSettings)
{
    open();
    child<QCheckBox>("InfoOnOpen")->setChecked(true);
    child<QCheckBox>("DefaultCheck")->setChecked(true);
    // Cancel writes nothing, not even with DefaultCheck checked.
    child<QPushButton>("CancelBtn")->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(settings.InfoOnOpen);
    EXPECT_FALSE(nextStart().InfoOnOpen);
}

TEST_F(PrefDiTest, LookupFilesChangeTheEditorAtOnceAndSurviveCancel)
{
    open();
    nextFile = home.file(QStringLiteral("quotes.txt"));
    // The proposed caption is the file's name without its folder, as asked shows.
    answers = { QStringLiteral("My &quotes") };
    child<QPushButton>("Button1")->click();
    EXPECT_EQ(asked, QStringList { QStringLiteral("Lookup list|quotes.txt") });
    // Without a caption nothing is added.
    nextFile = home.file(QStringLiteral("other.txt"));
    // answers is empty here, so the prompt returns nothing and this file is not added, which
    // leaves two lists.
    child<QPushButton>("Button1")->click();
    nextFile = home.file(QStringLiteral("symbols.txt"));
    answers = { QStringLiteral("Symbols") };
    child<QPushButton>("Button1")->click();

    auto *lookups = child<QListWidget>("Lookups");
    ASSERT_EQ(lookups->count(), 2);
    QList<QAction *> items = editor->IndicatorMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("My &quotes"));
    // Only the first list gets a shortcut here; the second has none.
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_TRUE(items[1]->shortcut().isEmpty());
    EXPECT_TRUE(editorChild<QToolButton>(QStringLiteral("IndBut"))->isEnabled());

    // Delete is enabled only while a row is selected, and again disabled after deleting.
    EXPECT_FALSE(child<QPushButton>("Delete")->isEnabled());
    lookups->setCurrentRow(0);
    EXPECT_TRUE(child<QPushButton>("Delete")->isEnabled());
    child<QPushButton>("Delete")->click();
    EXPECT_FALSE(child<QPushButton>("Delete")->isEnabled());
    // Look-up changes go into the editor at once, so Cancel does not undo the deletion of the
    // first list.
    child<QPushButton>("CancelBtn")->click();

    // Cancelled, and still the editor holds what was changed.
    const QList<TLookupList> lists = editor->lookupLists();
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists[0].Caption, QStringLiteral("Symbols"));
    EXPECT_EQ(lists[0].FileName, home.file(QStringLiteral("symbols.txt")));

    // Saved with OK and "Save as default", and shown the next time.
    open();
    EXPECT_EQ(child<QListWidget>("Lookups")->item(0)->text(), QStringLiteral("Symbols"));
    child<QCheckBox>("DefaultCheck")->setChecked(true);
    ok();
    SettingsKey key(SettingsKeyPath);
    const QList<TLookupList> saved = ReadLookupSettings(key);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].Caption, QStringLiteral("Symbols"));

    // The last one deleted leaves the editor's button disabled.
    child<QListWidget>("Lookups")->setCurrentRow(0);
    child<QPushButton>("Delete")->click();
    EXPECT_FALSE(editorChild<QToolButton>(QStringLiteral("IndBut"))->isEnabled());
}

TEST_F(PrefDiTest, ToolsAreAddedEditedAndDeletedOnTheEditorsBars)
{
    open();
    // Each addTool after the first takes the fields of the previous tool; the sixth tool's program
    // is typed but not yet taken.
    for (int n = 0; n < 6; ++n)
        addTool(QStringLiteral("Tool %1").arg(n), QStringLiteral("sh -c %s"));
    // The sixth moves the bars to two, as at start-up.
    ASSERT_EQ(editor->Dicts.size(), 6);
    // Button names count from 0, so DictButton5 is the sixth tool's button.
    auto *sixth = editorChild<QToolButton>(QStringLiteral("DictButton5"));
    ASSERT_TRUE(sixth);
    EXPECT_EQ(sixth->parentWidget()->objectName(), QStringLiteral("ToolPanel2"));
    EXPECT_FALSE(editorChild<QFrame>(QStringLiteral("ToolPanel2"))->isHidden());
    EXPECT_EQ(sixth->toolTip(), QStringLiteral("Look in Tool 5"));
    // Every button has a picture, whether or not its program has one.
    EXPECT_FALSE(sixth->icon().isNull());

    // Choosing another tool takes the fields into the one shown.
    auto *tools = child<QListWidget>("DictList");
    // Choosing row 2 takes the sixth tool's typed program into Dicts[5], and ExeOnly becomes the
    // program's path, ending in "/sh".
    tools->setCurrentRow(2);
    EXPECT_EQ(editor->Dicts[5].ExeName, QStringLiteral("sh -c %s"));
    EXPECT_TRUE(editor->Dicts[5].ExeOnly.endsWith(QLatin1String("/sh")));
    // The quoted path holds a space; ExeOnly becomes the text between the quotes.
    child<QLineEdit>("Edit1")->setText(QStringLiteral("\"/no such/dict\" %s"));
    child<QLineEdit>("Edit2")->setText(QStringLiteral("SERVICE"));
    {
        platform::ScopedNotices notices;
        tools->setCurrentRow(0);
        ASSERT_EQ(notices.notices().size(), 1);
        EXPECT_TRUE(notices.texts()[0].contains(QLatin1String("/no such/dict")));
    }
    EXPECT_EQ(editor->Dicts[2].ExeName, QStringLiteral("\"/no such/dict\" %s"));
    EXPECT_EQ(editor->Dicts[2].ExeOnly, QStringLiteral("/no such/dict"));
    EXPECT_EQ(editor->Dicts[2].DdeService, QStringLiteral("SERVICE"));

    // Deleting a tool moves the others up; five fit on the first bar again.
    tools->setCurrentRow(1);
    child<QPushButton>("DelDict")->click();
    // After the deletion no tool is selected, so the delete button and the tool's fields are
    // disabled.
    EXPECT_FALSE(child<QPushButton>("DelDict")->isEnabled());
    EXPECT_FALSE(child<QGroupBox>("GroupBox3")->isEnabled());
    ASSERT_EQ(editor->Dicts.size(), 5);
    EXPECT_EQ(editor->Dicts[1].Name, QStringLiteral("Tool 2"));
    EXPECT_TRUE(editorChild<QFrame>(QStringLiteral("ToolPanel2"))->isHidden());
    auto *second = editorChild<QToolButton>(QStringLiteral("DictButton1"));
    EXPECT_EQ(second->toolTip(), QStringLiteral("Look in Tool 2"));
    EXPECT_EQ(editorChild<QToolButton>(QStringLiteral("DictButton4"))->parentWidget()->objectName(),
              QStringLiteral("ToolPanel"));

    // The tools survive Cancel, and "Save as default" writes them.
    child<QPushButton>("CancelBtn")->click();
    EXPECT_EQ(editor->Dicts.size(), 5);
    open();
    EXPECT_EQ(child<QListWidget>("DictList")->count(), 5);
    child<QCheckBox>("DefaultCheck")->setChecked(true);
    ok();
    SettingsKey key(SettingsKeyPath);
    const QList<TDict> saved = ReadDictTools(key);
    ASSERT_EQ(saved.size(), 5);
    // Index 1 holds the tool edited as Dicts[2] before the deletion moved it up.
    EXPECT_EQ(saved[1].ExeName, QStringLiteral("\"/no such/dict\" %s"));
    EXPECT_EQ(saved[1].DdeService, QStringLiteral("SERVICE"));
}

TEST_F(PrefDiTest, AnEntryThatCannotBeTakenKeepsTheDialogOnIt)
{
    // ScopedMessageAnswers collects each message box the dialog raises, with its text and caption.
    platform::ScopedMessageAnswers messages;
    open();
    // The quote in the program is never closed.
    addTool(QStringLiteral("Broken"), QStringLiteral("\"/opt/dict %s"));
    // Adding another first takes the fields of this one, which fails.
    answers.push_back(QStringLiteral("Second"));
    // Taking Broken's fields is refused, so Second is not added and one tool remains.
    child<QPushButton>("Button2")->click();
    EXPECT_EQ(editor->Dicts.size(), 1);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].text,
              QStringLiteral("\"Exe name\" entry is not a valid command line"));
    EXPECT_EQ(messages.requests()[0].caption, QStringLiteral("Error"));

    // OKBtn is clicked directly, not through ok(): a refused entry keeps the dialog open, with the
    // broken tool still selected.
    child<QPushButton>("OKBtn")->click();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(messages.requests().size(), 2);
    EXPECT_EQ(child<QListWidget>("DictList")->currentRow(), 0);

    child<QLineEdit>("Edit1")->setText(QStringLiteral("x"));
    child<QPushButton>("OKBtn")->click();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(messages.requests().size(), 3);
    EXPECT_EQ(messages.requests()[2].text,
              QStringLiteral("You must specify a name for the executable for a dictionary"));
    // The refused entries never reach the tool, so its ExeName stays empty.
    EXPECT_EQ(editor->Dicts[0].ExeName, QString());

    // A closed quote is accepted, and ExeOnly is the path without its quotes.
    child<QLineEdit>("Edit1")->setText(QStringLiteral("\"/bin/sh\" -c %s"));
    child<QPushButton>("OKBtn")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(editor->Dicts[0].ExeOnly, QStringLiteral("/bin/sh"));
}

} // namespace

// Every page's tab shows at once, without the tab bar's scroll arrows.
TEST_F(PrefDiTest, EveryTabShowsWithoutScrolling)
{
    open();
    // show() lays out the tab bar, which the rectangle checks need.
    dialog->show();
    auto *pages = child<QTabWidget>("PageControl");
    QTabBar *tabs = pages->tabBar();
    ASSERT_EQ(tabs->count(), 5);
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i)));
    }
    // The tab bar's scroll arrows are its QToolButton children, and none may be visible.
    for (QToolButton *arrow : tabs->findChildren<QToolButton *>())
        EXPECT_FALSE(arrow->isVisible());
}
