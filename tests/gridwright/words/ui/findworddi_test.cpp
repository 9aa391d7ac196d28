/*
 * Tests two word-finding dialogs: TFindWordDi, a modal chooser that lists candidate words for one
 * grid slot, and TFindWordDi1, the Find Words window. The fixture writes a twelve-word list file
 * into a temporary home, loads it as a TWordList, and hands it out both as a plain entries list
 * and through a registry. Tests reach the dialogs through named child widgets such as MatchList,
 * the labels and the spin boxes. The modal dialog is answered from a zero-delay timer so that
 * ShowFindWordDialog can return.
 */
#include "gridwright/core/mainsettings.h"
#include "gridwright/words/ui/findworddi.h"
#include "gridwright/words/ui/findworddi1.h"
#include "gridwright/words/ui/listregistryfixture.h"
#include "gridwright/words/wordlist.h"
#include "tests/gridwright/words/listbuilder.h"
#include "testutil.h"

#include "platform/ui/messagebox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Reports a test failure naming the missing widget, then returns whatever findChild gave.
template<class T> T *child(const QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(name);
    EXPECT_TRUE(c) << name;
    return c;
}

// Row texts of MatchList in display order; an empty result means the list has no rows.
QStringList shown(const QWidget &dialog)
{
    QStringList out;
    const auto *list = child<QListWidget>(dialog, "MatchList");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Text of the current row, or an empty string when no row is current.
QString selected(const QWidget &dialog)
{
    const auto *item = child<QListWidget>(dialog, "MatchList")->currentItem();
    return item ? item->text() : QString();
}

class FindWordDialogsTest : public ::testing::Test
{
protected:
    FindWordDialogsTest()
    {
        const QString path = home.file(QStringLiteral("DEFAULT.LST"));
        // Every word gets score 50, so the MinFindScore case of 51 later expects no matches.
        ScoredWords words;
        for (const char *w : { "BAT", "CAT", "HAT", "RAT", "COB", "HOB", "HOP", "ROB", "ROD",
                               "CATS", "CART", "CARTON" })
            words.emplace_back(w, 50);
        writeWholeFile(path, buildWordListFile(words));
        list = std::make_unique<TWordList>(path);
        // The entries hold a raw pointer into list, so list must outlive lists and registry.
        lists = { { QStringLiteral("Default"), list.get() } };
        registry.entries = lists;
    }

    // The slot "?AT" whose first letter is crossed by "?O?" at its start.
    TAutoFindRequest slotRequest(bool checkIntersects) const
    {
        TAutoFindRequest r;
        r.WordLists = lists;
        r.ListIndex = 0;
        // The slot's first letter is empty and its last two letters are fixed as AT.
        r.Pattern = QByteArray(1, EmptyLetter) + "AT";
        // There is one crossing per slot letter, and only the first letter has a crossing word.
        r.Crossings = { { QByteArray(1, EmptyLetter) + "O" + QByteArray(1, EmptyLetter), 1 },
                        { QByteArray(), 0 },
                        { QByteArray(), 0 } };
        r.CheckIntersects = checkIntersects;
        return r;
    }

    // Runs the modal dialog, letting look see it and then answering it.
    QByteArray choose(TFindWordDi &dialog, const TAutoFindRequest &request,
                      const std::function<void()> &look, bool accept)
    {
        // The zero-delay timer runs the lambda only once the modal loop inside ShowFindWordDialog
        // handles events, so look sees the filled dialog. Capturing by reference is fine because
        // ShowFindWordDialog blocks until the lambda has run.
        QTimer::singleShot(0, &dialog, [&] {
            look();
            accept ? dialog.accept() : dialog.reject();
        });
        return dialog.ShowFindWordDialog(request);
    }

    TempHome home;
    std::unique_ptr<TWordList> list;
    TWordListEntries lists;
    FixedListRegistry registry;
    TMainSettings settings;
};

} // namespace

TEST_F(FindWordDialogsTest, AutofindChoiceFiltersByCrossingsWhenAsked)
{
    // One dialog serves every case, so each run also shows that the previous run's state was
    // cleared.
    TFindWordDi dialog(settings);
    const struct
    {
        const char *name;
        bool cross;
        bool accept;
        QStringList words;
        QString selected;
        QByteArray chosen;
    } cases[] = {
        // C 1 crossing word, H 2, R 2; no crossing word starts with B.
        { "filtered", true, true, { "CAT", "HAT", "RAT" }, "HAT", "HAT" },
        { "unfiltered", false, true, { "BAT", "CAT", "HAT", "RAT" }, "BAT", "BAT" },
        { "cancelled", true, false, { "CAT", "HAT", "RAT" }, "HAT", "" },
    };
    // When filtered, HAT is preselected: H and R each have two crossing words against one for C.
    // When unfiltered, the first row, BAT, is preselected.
    for (const auto &c : cases) {
        QStringList words;
        QString sel;
        const QByteArray chosen = choose(
            dialog, slotRequest(c.cross),
            [&] {
                words = shown(dialog);
                sel = selected(dialog);
            },
            c.accept);
        EXPECT_EQ(words, c.words) << c.name;
        EXPECT_EQ(sel, c.selected) << c.name;
        EXPECT_EQ(chosen, c.chosen) << c.name;
        // Once the dialog closes, its match list is emptied.
        EXPECT_TRUE(shown(dialog).isEmpty()) << c.name << ": emptied when hidden";
    }
    // The label keeps the last pattern, with ? shown for each empty letter.
    EXPECT_EQ(child<QLabel>(dialog, "StaticStr")->text(), "?AT");
}

TEST_F(FindWordDialogsTest, TogglingTheCrossingButtonSearchesAgain)
{
    TFindWordDi dialog(settings);
    QStringList before, after;
    choose(
        dialog, slotRequest(false),
        [&] {
            before = shown(dialog);
            // Clicking the cross button while the dialog is open searches again with filtering,
            // which drops BAT.
            child<QToolButton>(dialog, "CrossButton")->click();
            after = shown(dialog);
        },
        false);
    EXPECT_EQ(before, (QStringList { "BAT", "CAT", "HAT", "RAT" }));
    EXPECT_EQ(after, (QStringList { "CAT", "HAT", "RAT" }));
}

TEST_F(FindWordDialogsTest, AutofindWithoutWordListsChoosesNothing)
{
    TFindWordDi dialog(settings);
    TAutoFindRequest request = slotRequest(true);
    // With no lists and index -1, there is nothing to search.
    request.WordLists.clear();
    request.ListIndex = -1;
    bool okEnabled = true;
    const QByteArray chosen = choose(
        dialog, request, [&] { okEnabled = child<QPushButton>(dialog, "OkBtn")->isEnabled(); },
        true);
    EXPECT_TRUE(chosen.isEmpty());
    // OK is disabled, so accepting the dialog still returns an empty word.
    EXPECT_FALSE(okEnabled);
}

TEST_F(FindWordDialogsTest, FindWordsColumnsAndCounts)
{
    TFindWordDi1 dialog(registry, settings);
    // SetLists supplies the entries directly rather than relying on the registry.
    dialog.SetLists(lists);
    dialog.show();
    const struct
    {
        const char *pattern;
        int minLen;
        int columns;
        QString count;
        QStringList words;
    } cases[] = {
        { "C?T", 1, 5, "1 Match Found", { "CAT" } },
        { "?O?", 1, 5, "5 Matches Found", { "COB", "HOB", "HOP", "ROB", "ROD" } },
        { "C*", 4, 1, "3 Matches Found", { "CART", "CARTON", "CATS" } },
        { "Q??", 1, 5, "No Matches Found", {} },
        { "???????????????", 1, 2, "No Matches Found", {} },
    };
    // The expected column count depends on the search. Three-letter patterns expect five, the
    // fifteen-letter one two, and C* one. C* with minimum length 4 drops CAT and keeps the longer
    // words in alphabetical order.
    for (const auto &c : cases) {
        child<QLineEdit>(dialog, "SearchText")->setText(QString::fromLatin1(c.pattern));
        child<QSpinBox>(dialog, "SpinEdit1")->setValue(c.minLen);
        child<QPushButton>(dialog, "FindBut")->click();
        EXPECT_EQ(dialog.columns(), c.columns) << c.pattern;
        EXPECT_EQ(child<QLabel>(dialog, "CountText")->text(), c.count) << c.pattern;
        EXPECT_EQ(shown(dialog), c.words) << c.pattern;
        // Right after each search, the Find button is expected to be disabled.
        EXPECT_FALSE(child<QPushButton>(dialog, "FindBut")->isEnabled()) << c.pattern;
    }
}

TEST_F(FindWordDialogsTest, HidingFindWordsResetsIt)
{
    TFindWordDi1 dialog(registry, settings);
    dialog.SetLists(lists);
    dialog.show();
    // With 4 as the second argument, CAT stays and six-letter CARTON is left out, so this value
    // caps length from above.
    dialog.searchPrefix(QStringLiteral("CA*"), 4);
    EXPECT_EQ(shown(dialog), (QStringList { "CART", "CAT", "CATS" }));
    dialog.hide();
    EXPECT_TRUE(child<QLineEdit>(dialog, "SearchText")->text().isEmpty());
    // Hiding restores minimum length 1, maximum 50, and a floor of 1 on the maximum.
    EXPECT_EQ(child<QSpinBox>(dialog, "SpinEdit1")->value(), 1);
    EXPECT_EQ(child<QSpinBox>(dialog, "MaxLenSpin")->value(), 50);
    EXPECT_EQ(child<QSpinBox>(dialog, "MaxLenSpin")->minimum(), 1);
    EXPECT_TRUE(shown(dialog).isEmpty());
    EXPECT_TRUE(child<QLabel>(dialog, "CountText")->text().isEmpty());
}

// Insert hands the chosen word to the window the search was started for,
// and closes once that window took it; the word is copied whatever happens.
TEST_F(FindWordDialogsTest, InsertGoesToTheTargetWindowOnly)
{
    enum Target { Open, Closed, Refusing };
    const struct
    {
        const char *name;
        Target target;
        bool closes;
    } cases[] = {
        { "open window", Open, true },
        { "window closed meanwhile", Closed, false },
        { "window refusing the word", Refusing, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TFindWordDi1 dialog(registry, settings);
        dialog.SetLists(lists);
        // The test owns window. target is a QPointer, so it becomes null if window is deleted, and
        // the delete at the end of the loop does nothing in that case.
        auto *window = new QWidget;
        QPointer<QWidget> target = window;
        QList<QPair<QWidget *, QString>> inserted;
        // The hook records each insertion and reports whether the target took the word.
        dialog.insertIntoGrid = [&](QWidget &into, const QString &word) {
            inserted.append({ &into, word });
            return c.target != Refusing;
        };
        dialog.SetGrid(window);
        // Once a grid window is set, the copy button is labelled Insert.
        EXPECT_EQ(child<QPushButton>(dialog, "CopyBut")->text(), "&Insert");
        dialog.show();
        dialog.searchPrefix(QStringLiteral("C?T"), 3);
        if (c.target == Closed)
            delete window;
        child<QPushButton>(dialog, "CopyBut")->click();
        // The clipboard gets CAT in every case, whether or not the insertion succeeded.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "CAT");
        EXPECT_EQ(dialog.isVisible(), !c.closes);
        // When the window is already gone, the hook is never called and the dialog stays open.
        if (c.target == Closed)
            EXPECT_TRUE(inserted.isEmpty());
        else
            EXPECT_EQ(inserted, (QList<QPair<QWidget *, QString>> { { window, "CAT" } }));
        delete target.data();
    }
}

// Made with no main window, Find Words offers the lists and keeps to the
// limits of what it was handed.
TEST_F(FindWordDialogsTest, FindWordsSearchesTheListsAndLimitsItWasHanded)
{
    const struct
    {
        int maxNum;
        int minFindScore;
        QStringList words;
    } cases[] = {
        { 2000, 5, { "COB", "HOB", "HOP", "ROB", "ROD" } },
        { 2, 5, { "COB", "HOB" } },
        { 2000, 51, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.maxNum) + "/" + std::to_string(c.minFindScore));
        // Settings are changed before the dialog is constructed, so each new dialog starts with
        // the limits of its case.
        settings.ListUsage.MaxNum = c.maxNum;
        settings.ListUsage.MinFindScore = c.minFindScore;
        TFindWordDi1 dialog(registry, settings);
        // Without SetLists, the tabs come from the registry, whose only entry is named Default.
        dialog.show();
        EXPECT_EQ(child<QTabBar>(dialog, "ListTabs")->tabText(0), "Default");
        dialog.searchPrefix(QStringLiteral("?O?"), 3);
        // MaxNum 2 keeps only the first two matches, and MinFindScore 51 is above every word's
        // score of 50.
        EXPECT_EQ(shown(dialog), c.words);
    }
}
