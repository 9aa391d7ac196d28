// The clue editor's look-ups: the menus of the look-up data files, the
// outside dictionary library and the configured dictionary tools.

#include "gridwright/clues/fakelxdr.h"
#include "gridwright/core/gridfixture.h"
#include "testutil.h"

#include "gridwright/clues/dictionarylib.h"
#include "gridwright/clues/ui/editdi.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/mainsettings.h"

#include "platform/settingsstore.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using platform::ScopedMessageAnswers;

namespace {

// The editor is built only in create(), after a test has written its settings under key, because
// FormCreate reads the look-up files and the dictionary tools from there.
class EditDiLookupTest : public ::testing::Test
{
protected:
    // "CAT", "A" and "B" rows give CAT across and CAB down, both starting at (1,1), which open()
    // uses.
    EditDiLookupTest()
        : key(QStringLiteral("\\Software\\Test\\Editor")),
          grid(gridFromRows({ "CAT", "A##", "B##" }))
    {
        grid->ClueFont = QFont(QStringLiteral("Arial"), 10);
    }
    // Releases a bound library before the members are destroyed, so the editor is never left
    // holding a pointer to it.
    ~EditDiLookupTest() override { release(); }

    template<class T> T *child(const char *name) const
    {
        T *w = editor->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    void create()
    {
        editor = std::make_unique<TEditDi>(settings);
        editor->FormCreate(key);
    }

    void open()
    {
        grid->CursorPos = QPoint(1, 1);
        grid->Across = true;
        editor->BeginEdit(*grid);
    }

    // The library bound as the main window binds it, and handed to the
    // editor.
    void bind(const QString &library)
    {
        // Bind returns null when the library cannot be loaded, and the editor is handed that null
        // as well.
        dictionary = TDictionaryLibrary::Bind(library, &application);
        editor->setDictionary(dictionary.get());
    }
    // Does nothing when no library was bound. Otherwise Release is called on the library before
    // the editor's pointer is cleared.
    void release()
    {
        if (!dictionary)
            return;
        dictionary->Release();
        editor->setDictionary(nullptr);
        dictionary.reset();
    }

    QString shownClue() const { return child<QTextEdit>("ClueText")->toPlainText(); }

    // Tool n is stored as three strings with n appended to each key: its name, its command line
    // with "%s" for the answer, and a DDE service that is empty by default.
    void addTool(int n, const QString &name, const QString &exeName, const QString &dde = {})
    {
        key.writeString(QStringLiteral("Dict Name%1").arg(n), name);
        key.writeString(QStringLiteral("Dict Exe Name%1").arg(n), exeName);
        key.writeString(QStringLiteral("DDE Service%1").arg(n), dde);
    }

    TempHome home;
    platform::SettingsKey key;
    std::unique_ptr<TGrid> grid;
    TMainSettings settings;
    std::unique_ptr<TEditDi> editor;
    LxdrWindow application { sizeof(LxdrWindow), nullptr,
                             [](LxdrWindow *, uint32_t, uintptr_t, intptr_t) {} };
    std::unique_ptr<TDictionaryLibrary> dictionary;
};

// With nothing configured, the editor writes zero counts back under key, leaves the indicator
// button disabled, and makes no menu items or tools.
TEST_F(EditDiLookupTest, NoSettingsMakeNoItemsAndWriteTheCounts)
{
    create();
    EXPECT_EQ(key.readInteger(QStringLiteral("Lookup Count")), 0);
    EXPECT_EQ(key.readInteger(QStringLiteral("Dict Num")), 0);
    EXPECT_FALSE(child<QToolButton>("IndBut")->isEnabled());
    EXPECT_TRUE(editor->IndicatorMenu()->actions().isEmpty());
    EXPECT_TRUE(editor->Dicts.isEmpty());
}

// The first two captions' "&" letters would give Ctrl+G and Ctrl+B, and "Plain" has none. The
// first file's menu is built once and kept. It offers "Custom lookup" and a "Symbols" submenu from
// the MENU line, whose items insert their text as it stands, "&" included. The missing file gives
// no menu and one message.
TEST_F(EditDiLookupTest, LookupFilesGiveMenusThatInsertIntoTheClue)
{
    writeWholeFile(home.file("greek.txt"), "Greek letters\r\nMENU Symbols\r\nalpha\r\nR&D\r\n");
    key.writeInteger(QStringLiteral("Lookup Count"), 3);
    key.writeString(QStringLiteral("Lookup0"), home.file("greek.txt"));
    key.writeString(QStringLiteral("Lookup Capt0"), QStringLiteral("&Greek"));
    key.writeString(QStringLiteral("Lookup1"), home.file("missing.txt"));
    key.writeString(QStringLiteral("Lookup Capt1"), QStringLiteral("&Bold ideas"));
    key.writeString(QStringLiteral("Lookup2"), home.file("greek.txt"));
    key.writeString(QStringLiteral("Lookup Capt2"), QStringLiteral("Plain"));
    create();
    open();

    EXPECT_TRUE(child<QToolButton>("IndBut")->isEnabled());
    const QList<QAction *> items = editor->IndicatorMenu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    // Ctrl+B is the editor's Bold already.
    EXPECT_TRUE(items[1]->shortcut().isEmpty());
    EXPECT_TRUE(items[2]->shortcut().isEmpty());

    QMenu *menu = editor->lookupMenu(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(editor->lookupMenu(0), menu); // made once, kept
    const QList<QAction *> submenus = menu->actions();
    ASSERT_EQ(submenus.size(), 2);
    EXPECT_EQ(submenus[0]->text(), QStringLiteral("Custom lookup"));
    EXPECT_EQ(submenus[1]->text(), QStringLiteral("Symbols"));
    const QList<QAction *> symbols = submenus[1]->menu()->actions();
    ASSERT_EQ(symbols.size(), 2);
    symbols[0]->trigger();
    symbols[1]->trigger();
    EXPECT_EQ(shownClue(), QStringLiteral("alphaR&D"));

    ScopedMessageAnswers answers;
    EXPECT_EQ(editor->lookupMenu(1), nullptr);
    EXPECT_EQ(answers.requests().size(), 1);
}

// Seven tools put buttons 0 to 4 on ToolPanel and 5 and 6 on ToolPanel2, which is then shown. Each
// tooltip is "Look in " and the tool's name.
TEST_F(EditDiLookupTest, ToolsStandFiveOnTheBarAndTheRestOnTheSecondFromTheRight)
{
    key.writeInteger(QStringLiteral("Dict Num"), 7);
    for (int n = 0; n < 7; ++n)
        addTool(n, QStringLiteral("Tool %1").arg(n), QStringLiteral("sh %s"));
    create();
    ASSERT_EQ(editor->Dicts.size(), 7);
    const auto *second = child<QFrame>("ToolPanel2");
    EXPECT_FALSE(second->isHidden());
    for (int n = 0; n < 7; ++n) {
        const auto *button = child<QToolButton>(QStringLiteral("DictButton%1").arg(n).toLatin1());
        EXPECT_EQ(button->toolTip(), QStringLiteral("Look in Tool %1").arg(n));
        EXPECT_EQ(button->parentWidget()->objectName(),
                  QLatin1String(n < 5 ? "ToolPanel" : "ToolPanel2"));
    }
    // The sixth tool stands at the right end of the second bar.
    const int sixth = second->layout()->indexOf(child<QToolButton>("DictButton5"));
    const int seventh = second->layout()->indexOf(child<QToolButton>("DictButton6"));
    EXPECT_GT(sixth, seventh);
}

// startProgram is replaced so nothing really runs, and it receives the program and arguments built
// from the command line. NEWYORK with format "3,4" becomes "new york": lower case, split by the
// format, and kept as one argument. The program is given as a path ending in "/sh".
TEST_F(EditDiLookupTest, AToolStartsItsProgramWithTheAnswer)
{
    key.writeInteger(QStringLiteral("Dict Num"), 3);
    addTool(0, QStringLiteral("Shell"), QStringLiteral("sh -c %s"));
    addTool(1, QStringLiteral("Nowhere"), QStringLiteral("/no/such/program %s"));
    addTool(2, QStringLiteral("Old"), QStringLiteral("sh %s"), QStringLiteral("OLDDICT"));
    create();
    QString program;
    QStringList arguments;
    editor->startProgram = [&](const QString &p, const QStringList &a) {
        program = p;
        arguments = a;
        return true;
    };
    grid = gridFromRows({ "NEWYORK", "#######" });
    grid->ClueFont = QFont(QStringLiteral("Arial"), 10);
    open();
    child<QLineEdit>("FormatText")->setText(QStringLiteral("3,4"));
    emit child<QLineEdit>("FormatText")->editingFinished();

    ScopedMessageAnswers answers;
    child<QToolButton>("DictButton0")->click();
    EXPECT_TRUE(program.endsWith(QLatin1String("/sh")));
    EXPECT_EQ(arguments, QStringList({ "-c", "new york" }));
    EXPECT_TRUE(answers.requests().isEmpty());

    // The missing program is refused with an error although the replaced startProgram would report
    // success.
    child<QToolButton>("DictButton1")->click();
    ASSERT_EQ(answers.requests().size(), 1);
    EXPECT_EQ(answers.requests()[0].text, QStringLiteral("Couldn't run program"));
    EXPECT_EQ(answers.requests()[0].caption, QStringLiteral("Error"));

    // A tool with a DDE service reports that the link could not be opened, naming the tool and
    // DDE.
    child<QToolButton>("DictButton2")->click();
    ASSERT_EQ(answers.requests().size(), 2);
    EXPECT_TRUE(
        answers.requests()[1].text.startsWith(QLatin1String("Couldn't open link with Old")));
    EXPECT_TRUE(answers.requests()[1].text.contains(QLatin1String("DDE")));

    // A start that reports failure gives the same error as a missing program.
    editor->startProgram = [](const QString &, const QStringList &) { return false; };
    child<QToolButton>("DictButton0")->click();
    ASSERT_EQ(answers.requests().size(), 3);
    EXPECT_EQ(answers.requests()[2].text, QStringLiteral("Couldn't run program"));
}

// Without a loaded library, the dictionary button stays hidden and the dictionary action is not
// visible.
TEST_F(EditDiLookupTest, WithoutTheLibraryNothingOfTheDictionaryShows)
{
    create();
    bind(QStringLiteral("/nonexistent/libLXDR32.so"));
    EXPECT_EQ(dictionary, nullptr);
    EXPECT_TRUE(child<QToolButton>("LxdrBut")->isHidden());
    EXPECT_FALSE(child<QAction>("LexidorMenu")->isVisible());
}

// FakeLxdr stands in for the library and logs each call made to it. With AutoLxdrFormat on,
// opening a word asks it for a format and takes "2,1", so the light reads "CA T".
TEST_F(EditDiLookupTest, TheLibraryIsCalledAroundTheEditorAndSendsTextBack)
{
    FakeLxdr fake;
    create();
    bind(QStringLiteral(WP_FAKE_LXDR));
    ASSERT_NE(dictionary, nullptr);
    EXPECT_FALSE(child<QToolButton>("LxdrBut")->isHidden());
    EXPECT_TRUE(child<QAction>("LexidorMenu")->isVisible());

    // Text that arrives before a look-up from the editor is not taken.
    fake.reset("2,1");
    settings.AutoLxdrFormat = true;
    open();
    EXPECT_EQ(child<QLineEdit>("FormatText")->text(), QStringLiteral("2,1"));
    EXPECT_EQ(child<QLabel>("TheLight")->text(), QStringLiteral("CA T"));
    // reply reports whether the editor took the text; nothing is taken before a look-up has been
    // started from the editor.
    EXPECT_FALSE(fake.reply("early"));

    // Replies after the look-up are appended to the clue: the first letter is raised to a capital
    // and the CR LF turns into two spaces. A reply with the other message code is ignored.
    child<QAction>("LexidorMenu")->trigger();
    ASSERT_TRUE(fake.reply("tabby cat"));
    EXPECT_EQ(shownClue(), QStringLiteral("Tabby cat"));
    ASSERT_TRUE(fake.reply(" and kitten\r\nlines"));
    EXPECT_EQ(shownClue(), QStringLiteral("Tabby cat and kitten  lines"));
    ASSERT_TRUE(fake.reply("other message", 1605));
    EXPECT_EQ(shownClue(), QStringLiteral("Tabby cat and kitten  lines"));

    // Showing and hiding the editor ends the look-up, so a later reply is refused. The fake's log
    // is compared as one string.
    editor->show();
    editor->hide();
    ASSERT_TRUE(fake.reply("after"));
    EXPECT_EQ(shownClue(), QStringLiteral("Tabby cat and kitten  lines"));
    EXPECT_EQ(fake.calls(), "format(CAT,0) show(CA T,42) window 9 7");

    // Releasing adds a last entry to the fake's log and hides the dictionary button again.
    release();
    EXPECT_EQ(fake.calls(), "format(CAT,0) show(CA T,42) window 9 7 11");
    EXPECT_TRUE(child<QToolButton>("LxdrBut")->isHidden());
}

} // namespace
