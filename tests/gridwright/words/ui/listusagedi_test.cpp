// "Word List Usage" and "Change scores of words in puzzle", the way a user
// goes through them from a puzzle window.

#include "gridwright/app/mainwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/words/listcontents.h"
#include "gridwright/words/ui/listregistryfixture.h"
#include "gridwright/words/ui/listusagedi.h"
#include "gridwright/words/ui/puzwdscchangedi.h"
#include "gridwright/words/wordlist.h"
#include "tests/gridwright/words/listbuilder.h"
#include "testutil.h"

#include "platform/settingsstore.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Same lookup as the manager tests: a missing name is a non-fatal failure that names it, and null
// is returned.
template<class T> T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Row texts in row order, for comparing whole list boxes at once.
QStringList items(const QListWidget *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->item(i)->text();
    return out;
}

// Clears first, so exactly the given rows end up selected, as with a ctrl-click selection.
void selectRows(QListWidget *box, QList<int> rows)
{
    box->clearSelection();
    for (int row : rows)
        box->item(row)->setSelected(true);
}

// Tests either hand lists loaded here to the dialogs through a fixed registry, or start a whole
// main window with startProgram. `grid` is the puzzle the dialogs edit.
class ListUsageDialogTest : public ::testing::Test
{
protected:
    TempHome home;
    // Restored in TearDown so a change of working directory during the test does not carry into
    // the next one.
    QString savedDir = QDir::currentPath();
    std::unique_ptr<TMain> main;
    std::unique_ptr<TGrid> grid = std::make_unique<TGrid>(3, 3, QString());

    // Every list gets the same three words: CAT 40, TEE 0, DOG 60.
    void makeLists(const QStringList &names)
    {
        QDir().mkpath(home.file("lists"));
        for (const QString &name : names) {
            const WordScores words = { { "CAT", 40 }, { "TEE", 0 }, { "DOG", 60 } };
            writeWholeFile(home.file("lists/" + name + ".LST"),
                           buildWordListFile(ScoredWords(words.begin(), words.end())));
        }
    }

    // The lists as the program loads them, handed to the dialogs without a
    // main window.
    void loadLists()
    {
        // `registry` holds raw pointers into `loaded`, so `loaded` must outlive any dialog given
        // the registry.
        loaded = LoadWordListFolder(home.file("lists"));
        for (const auto &list : loaded)
            registry.entries.append({ list->GetName(), list.get() });
    }

    void editListUsage(const std::function<int(QDialog &)> &exec)
    {
        // Runs the usage command on the grid, with `exec` answering the dialog in place of a user.
        EditListUsage(*grid, registry, settings, openKey, nullptr, exec);
    }

    // The main window, for the commands that reach the lists through it.
    void startProgram()
    {
        platform::SettingsKey settings(SettingsKeyPath);
        // Written under SettingsKeyPath before TMain is built, so the window finds the lists and
        // templates inside the temporary home.
        settings.writeInteger("Use Count", 1);
        settings.writeString("List Dir", home.file("lists"));
        settings.writeString("Settings File", home.file("SETTINGS.BIN"));
        settings.writeString("Template Dir", home.file("templates"));
        // The folders are read only when all five of these are there.
        settings.writeString("Def Template", "Default");
        settings.writeString("No Clue text", "No Clue");
        main = std::make_unique<TMain>();
        main->CommandLine = { "-E" };
        // Runs the start-up steps that come after the window is created.
        main->WMAfterCreate();
    }

    void TearDown() override
    {
        // Deferred deletes are flushed while main still exists, then main goes, then the working
        // directory is put back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        QDir::setCurrent(savedDir);
    }

    std::vector<std::unique_ptr<TWordList>> loaded;
    FixedListRegistry registry;
    TMainSettings settings;
    // Opens a fresh settings key on each call.
    const SettingsKeyOpener openKey
        = [] { return std::make_unique<platform::SettingsKey>(SettingsKeyPath); };
};

TEST_F(ListUsageDialogTest, TwentyListsWithUseAllShowTheFirstFifteenForUse)
{
    QStringList names;
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("List%1").arg(i, 2, 10, QLatin1Char('0'));
    makeLists(names);
    loadLists();
    grid->UseAllLists = true;
    editListUsage([&](QDialog &dialog) {
        // With "use all", the first fifteen in name order are taken and the other five stay
        // available.
        EXPECT_EQ(items(child<QListWidget>(&dialog, "DstList")), names.mid(0, 15));
        EXPECT_EQ(items(child<QListWidget>(&dialog, "SrcList")), names.mid(15));
        EXPECT_TRUE(child<QCheckBox>(&dialog, "UseAll")->isChecked());
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(grid->UseAllLists);
    EXPECT_EQ(grid->PuzzleLists.size(), 15);
    // Accepting marks the puzzle modified even though UseAllLists was already set.
    EXPECT_TRUE(grid->Modified);
}

TEST_F(ListUsageDialogTest, LimitMessageOncePerMoveAndTheLastListStays)
{
    QStringList names;
    for (int i = 1; i <= 17; ++i)
        names << QStringLiteral("List%1").arg(i, 2, 10, QLatin1Char('0'));
    makeLists(names);
    loadLists();
    const TWordListEntries all = registry.entries;
    // Starts with fourteen lists in use, so one more fits.
    TListUsageDi dialog(nullptr, all, all.mid(0, 14), false, QStringLiteral("List01"));
    int messages = 0;
    dialog.ShowTooManyLists = [&](QWidget *) { ++messages; };
    auto *src = child<QListWidget>(&dialog, "SrcList");
    auto *dst = child<QListWidget>(&dialog, "DstList");
    selectRows(src, { 0, 1, 2 });
    // Of the three moved, only List15 fits. One message covers the whole move, not one per refused
    // list.
    child<QPushButton>(&dialog, "IncludeBtn")->click();
    EXPECT_EQ(dst->count(), 15);
    EXPECT_EQ(items(src), names.mid(15));
    EXPECT_EQ(messages, 1);

    // Down to one list: "<" goes grey.
    for (int i = 0; i < dst->count(); ++i)
        dst->item(i)->setSelected(i > 0);
    child<QPushButton>(&dialog, "ExcludeBtn")->click();
    EXPECT_EQ(items(dst), QStringList { "List01" });
    // With a single list left, "<" is disabled so the puzzle always keeps one list.
    EXPECT_FALSE(child<QPushButton>(&dialog, "ExcludeBtn")->isEnabled());

    child<QPushButton>(&dialog, "IncAllBtn")->click();
    EXPECT_EQ(dst->count(), 15);
    // "Include all" stops again at fifteen and shows a second message for this new move.
    EXPECT_EQ(messages, 2);
}

TEST_F(ListUsageDialogTest, DefaultListFollowsTheListsInUseAndSettingsAreKept)
{
    makeLists({ "Alpha", "Beta", "Gamma" });
    loadLists();
    grid->PuzzleLists = registry.entries.mid(1); // Beta, Gamma
    grid->DefaultList = "Gamma";
    settings.AnagramList = QStringLiteral("Beta");
    editListUsage([&](QDialog &dialog) {
        auto *defList = child<QComboBox>(&dialog, "DefList");
        EXPECT_EQ(defList->currentText(), QStringLiteral("Gamma"));
        EXPECT_EQ(child<QComboBox>(&dialog, "AnagList")->currentText(), QStringLiteral("Beta"));
        // Gamma goes back: the default becomes the first list left.
        selectRows(child<QListWidget>(&dialog, "DstList"), { 1 });
        child<QPushButton>(&dialog, "ExcludeBtn")->click();
        EXPECT_EQ(defList->currentText(), QStringLiteral("Beta"));
        child<QSpinBox>(&dialog, "MaxNum")->setValue(300);
        child<QSpinBox>(&dialog, "MinFindScore")->setValue(20);
        child<QCheckBox>(&dialog, "CheckIntersects")->setChecked(true);
        return int(QDialog::Accepted);
    });
    ASSERT_EQ(grid->PuzzleLists.size(), 1);
    EXPECT_EQ(grid->PuzzleLists.first().first, QStringLiteral("Beta"));
    EXPECT_EQ(grid->DefaultList, QByteArray("Beta"));
    // The dialog's values reach the in-memory settings object.
    EXPECT_EQ(settings.ListUsage.MaxNum, 300);
    EXPECT_EQ(settings.ListUsage.MinFindScore, 20);
    EXPECT_TRUE(settings.CheckIntersects);
    // Without "Save as default" nothing reaches the settings store.
    platform::SettingsKey key(SettingsKeyPath);
    EXPECT_FALSE(key.valueExists(QStringLiteral("List Usage")));

    // Accepted again with "Save as default" checked, now the values are written to the store under
    // the key names read below.
    editListUsage([&](QDialog &dialog) {
        child<QCheckBox>(&dialog, "SaveDefault")->setChecked(true);
        return int(QDialog::Accepted);
    });
    platform::SettingsKey saved(SettingsKeyPath);
    EXPECT_TRUE(saved.valueExists(QStringLiteral("List Usage")));
    EXPECT_EQ(saved.readString(QStringLiteral("Anagram List")).value_or(QString()),
              QStringLiteral("Beta"));
    EXPECT_EQ(saved.readInteger(QStringLiteral("Check Intersects")).value_or(0), 1);
}

TEST_F(ListUsageDialogTest, CancelChangesNothing)
{
    makeLists({ "Alpha", "Beta" });
    loadLists();
    grid->PuzzleLists = registry.entries.mid(0, 1);
    editListUsage([&](QDialog &dialog) {
        child<QPushButton>(&dialog, "IncAllBtn")->click();
        return int(QDialog::Rejected);
    });
    // Rejecting undoes "Include all": the puzzle keeps one list and is not marked modified.
    EXPECT_EQ(grid->PuzzleLists.size(), 1);
    EXPECT_FALSE(grid->Modified);
}

TEST_F(ListUsageDialogTest, PuzzleWordScoresChangeTheChosenListsOnly)
{
    makeLists({ "Alpha", "Beta" });
    startProgram();
    // A one-row grid spelling CAT across; columns and rows count from 1.
    grid = std::make_unique<TGrid>(3, 1, QString());
    for (int c = 1; c <= 3; ++c)
        grid->SetSquareContent("CAT"[c - 1], *grid -> SquareAt(c, 1));
    grid->DefaultList = "Beta";
    PuzWdScoreMenClick(*grid, main.get(), [&](QDialog &dialog) {
        auto *lists = child<QListWidget>(&dialog, "Lists");
        EXPECT_EQ(items(lists), QStringList({ "Alpha", "Beta" }));
        EXPECT_FALSE(lists->item(0)->isSelected());
        EXPECT_TRUE(lists->item(1)->isSelected());
        // Beta, the puzzle's default list, is preselected. The "set to" value stays grey until
        // ToBut is chosen.
        EXPECT_TRUE(child<QSpinBox>(&dialog, "SpinEdit1")->isEnabled());
        EXPECT_FALSE(child<QSpinBox>(&dialog, "SpinEdit2")->isEnabled());
        lists->clearSelection();
        auto *ok = child<QDialogButtonBox>(&dialog, "Buttons")->button(QDialogButtonBox::Ok);
        // With no list selected, OK is disabled.
        EXPECT_FALSE(ok->isEnabled());
        lists->item(1)->setSelected(true);
        EXPECT_TRUE(ok->isEnabled());
        child<QRadioButton>(&dialog, "ToBut")->setChecked(true);
        EXPECT_TRUE(child<QSpinBox>(&dialog, "SpinEdit2")->isEnabled());
        child<QSpinBox>(&dialog, "SpinEdit2")->setValue(90);
        return int(QDialog::Accepted);
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const WordScores unchanged = { { "CAT", 40 }, { "TEE", 0 }, { "DOG", 60 } };
    // Only Beta was chosen, so only its CAT is set to 90. Alpha is read back unchanged.
    EXPECT_EQ(listContents(*main->FindWordList("Alpha")), unchanged);
    const WordScores changed = { { "CAT", 90 }, { "TEE", 0 }, { "DOG", 60 } };
    EXPECT_EQ(listContents(*main->FindWordList("Beta")), changed);
}

TEST_F(ListUsageDialogTest, AListWhoseFileWentIsReportedNotACrash)
{
    makeLists({ "Alpha" });
    startProgram();
    grid = std::make_unique<TGrid>(3, 1, QString());
    for (int c = 1; c <= 3; ++c)
        grid->SetSquareContent("CAT"[c - 1], *grid -> SquareAt(c, 1));
    // Removed after the program has loaded the list, so the dialog still offers Alpha.
    QFile::remove(home.file("lists/Alpha.LST"));
    // The missing file must surface as a std::exception that the caller can report.
    EXPECT_THROW(
        PuzWdScoreMenClick(*grid, main.get(),
                           [](QDialog &dialog) {
                               child<QListWidget>(&dialog, "Lists")->item(0)->setSelected(true);
                               return int(QDialog::Accepted);
                           }),
        std::exception);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
