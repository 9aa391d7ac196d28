/*
 * Drives the anagram dialog TAnagDi through its child widgets, which are found by object name, and
 * reads what it lists from the model behind the "TheFinds" view. The fixture writes a small scored
 * word list into a temporary home and opens it through a fixed list registry. It points the
 * settings at that list, caps anagram sets at two words and shows the dialog. search() types text
 * into the combo box and clicks Find, and the search may then go on in the background. Tests
 * either block in waitForSearch, poll the row count with QTest::qWaitFor, or check searching()
 * after Cancel, Close, a tab change or another Find.
 */
#include "gridwright/core/mainsettings.h"
#include "gridwright/words/ui/anagdi.h"
#include "gridwright/words/ui/listregistryfixture.h"
#include "gridwright/words/wordlist.h"
#include "tests/gridwright/words/listbuilder.h"
#include "testutil.h"

#include "platform/ui/messagebox.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Looks up a named descendant of w. A missing widget records a non-fatal failure that names it and
// returns null, which callers then dereference unchecked, so a renamed widget shows up at once.
template<class T> T *child(const QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(name);
    EXPECT_TRUE(c) << name;
    return c;
}

// The listing is read through this one view whatever tab is current: after switching to the
// Partial Words tab the same model yields the partial words.
QAbstractItemModel &resultModel(const TAnagDi &dialog)
{
    return *child<QAbstractItemView>(dialog, "TheFinds")->model();
}

int rowsListed(const TAnagDi &dialog)
{
    return resultModel(dialog).rowCount();
}

// Collects the display text of column 0 of every row, in row order, so comparisons see the
// dialog's own ordering.
QStringList results(const TAnagDi &dialog)
{
    QStringList out;
    const QAbstractItemModel &model = resultModel(dialog);
    for (int i = 0; i < model.rowCount(); ++i)
        out << model.index(i, 0).data().toString();
    return out;
}

class AnagDiTest : public ::testing::Test
{
protected:
    // Every word scores 50, and MinAnagScore 0 admits them all. MaxAnags 2 lets "LISTEN" end in a
    // handful of one- and two-word sets, while tests that need a long search raise it to 10. The
    // settings name the list "default" and the registry holds "Default", and the searches below
    // still find it.
    AnagDiTest()
    {
        ScoredWords words;
        for (const char *w : { "LISTEN", "SILENT", "ENLIST", "LIST", "SILT", "EN", "NIL", "SET" })
            words.emplace_back(w, 50);
        // One- and two-letter words of A to H: sixteen of those letters make
        // more sets of ten words than a test can wait for.
        for (char a = 'A'; a <= 'H'; ++a) {
            // Each letter adds itself and then eight pairs, so A to H give 8 + 64 = 72 words, all
            // made only of letters that Long repeats twice.
            words.emplace_back(std::string(1, a), 50);
            for (char b = 'A'; b <= 'H'; ++b)
                words.emplace_back(std::string { a, b }, 50);
        }
        // The list file lives in the temporary home, so it is gone after the test, and TWordList
        // reads it from that path.
        const QString path = home.file(QStringLiteral("DEFAULT.LST"));
        writeWholeFile(path, buildWordListFile(words));
        list = std::make_unique<TWordList>(path);
        lists.entries = { { QStringLiteral("Default"), list.get() } };
        settings.AnagramList = QStringLiteral("default");
        settings.ListUsage.MaxAnags = 2;
        settings.ListUsage.MinAnagScore = 0;
        // Showing the dialog matters for the visibility check after Close and for the mouse test,
        // which needs the rows on screen.
        dialog.show();
    }

    // Find may return while the search still runs; callers decide whether to wait for it.
    void search(const QString &text)
    {
        child<QComboBox>(dialog, "AnagWord")->setEditText(text);
        child<QPushButton>(dialog, "FindBut")->click();
    }

    // Members are destroyed in reverse order, so the dialog goes first, before the settings, the
    // registry, the list and the file it reads.
    TempHome home;
    std::unique_ptr<TWordList> list;
    FixedListRegistry lists;
    TMainSettings settings;
    TAnagDi dialog { lists, settings };
};

// Two each of A to H: with MaxAnags 10 the sets of pairs are so many that the search outlasts any
// wait here, which keeps the dialog searching on demand.
const QString Long = QStringLiteral("AABBCCDDEEFFGGHH");

} // namespace

// Full anagrams come first, then sets of words. The Partial Words tab leaves out the six-letter
// words and lists the shorter ones longest first: LIST and SILT, NIL and SET, EN, then E, the one
// letter of A to H in LISTEN.
TEST_F(AnagDiTest, ListsAnagramsAndPartialWords)
{
    search(QStringLiteral("listen"));
    dialog.waitForSearch();
    EXPECT_EQ(results(dialog),
              (QStringList { "ENLIST", "SILENT", "LIST EN", "SILT EN", "NIL SET" }));
    child<QTabBar>(dialog, "AnagTabs")->setCurrentIndex(1);
    EXPECT_EQ(results(dialog), (QStringList { "LIST", "SILT", "NIL", "SET", "EN", "E" }));
    // A searched text joins the combo box's history.
    EXPECT_NE(child<QComboBox>(dialog, "AnagWord")->findText(QStringLiteral("listen")), -1);
}

// The list is named but not in the registry: one message box, captured by ScopedMessageAnswers,
// and no search is left running.
TEST_F(AnagDiTest, MissingAnagramListIsReported)
{
    settings.AnagramList = QStringLiteral("Missing");
    platform::ScopedMessageAnswers answers;
    search(QStringLiteral("listen"));
    ASSERT_EQ(answers.requests().size(), 1);
    EXPECT_EQ(answers.requests()[0].caption, "Anagram");
    EXPECT_TRUE(answers.requests()[0].text.startsWith("Anagram word list doesn't exist"));
    EXPECT_FALSE(dialog.searching());
}

// If the first search's late finds leaked into the listing, the expected five rows of LISTEN would
// not match.
TEST_F(AnagDiTest, ANewSearchStopsTheRunningOne)
{
    settings.ListUsage.MaxAnags = 10;
    search(Long);
    ASSERT_TRUE(dialog.searching());
    settings.ListUsage.MaxAnags = 2;
    search(QStringLiteral("LISTEN"));
    dialog.waitForSearch();
    EXPECT_FALSE(dialog.searching());
    EXPECT_EQ(results(dialog),
              (QStringList { "ENLIST", "SILENT", "LIST EN", "SILT EN", "NIL SET" }));
}

// Cancel keeps what was listed and marks the status as partial. Close (Button1) instead hides the
// dialog and empties both the listing and the text.
TEST_F(AnagDiTest, CancelAndClosingStopTheSearch)
{
    settings.ListUsage.MaxAnags = 10;
    search(Long);
    ASSERT_TRUE(dialog.searching());
    child<QPushButton>(dialog, "CancelBut")->click();
    EXPECT_FALSE(dialog.searching());
    EXPECT_TRUE(child<QLabel>(dialog, "StatusText")->text().contains("partial"));

    search(Long);
    ASSERT_TRUE(dialog.searching());
    child<QPushButton>(dialog, "Button1")->click();
    EXPECT_FALSE(dialog.searching());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(results(dialog).isEmpty());
    EXPECT_TRUE(child<QComboBox>(dialog, "AnagWord")->currentText().isEmpty());
}

// Row 2 of the LISTEN listing is "LIST EN".
TEST_F(AnagDiTest, CopyGoesIntoTheClueEditorInLowerCaseOrToTheClipboard)
{
    search(QStringLiteral("LISTEN"));
    dialog.waitForSearch();
    auto *finds = child<QAbstractItemView>(dialog, "TheFinds");
    finds->setCurrentIndex(finds->model()->index(2, 0));
    auto *copy = child<QPushButton>(dialog, "InsertButton");
    ASSERT_TRUE(copy->isEnabled());

    QString inserted;
    // When the clue editor takes the text (true), it gets the lower-case form and the clipboard
    // stays untouched.
    dialog.insertIntoClue = [&](const QString &text) {
        inserted = text;
        return true;
    };
    // Clearing first makes the emptiness check below mean that nothing was copied.
    QGuiApplication::clipboard()->clear();
    copy->click();
    EXPECT_EQ(inserted, "list en");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    // When the clue editor refuses, the result goes to the clipboard in its listed upper case.
    dialog.insertIntoClue = [](const QString &) { return false; };
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "LIST EN");
}

TEST_F(AnagDiTest, SavesTheResultsAsText)
{
    search(QStringLiteral("LISTEN"));
    dialog.waitForSearch();
    const QString path = home.file(QStringLiteral("anagrams.txt"));
    // The save dialog hook is replaced to return a path in the temporary home, so no file dialog
    // opens.
    dialog.askSaveFileName = [&](QWidget *) { return path; };
    dialog.SaveWordMenClick();
    // One result per line, each ended by a newline, in listing order.
    EXPECT_EQ(readWholeFile(path), QByteArray("ENLIST\nSILENT\nLIST EN\nSILT EN\nNIL SET\n"));
}

// A long search lists what it finds as it goes while the window answers the
// user; Cancel ends the listing with the search.
TEST_F(AnagDiTest, ResultsAreListedAsTheyAreFound)
{
    settings.ListUsage.MaxAnags = 10;
    search(Long);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsListed(dialog) > 0; }, 5000));
    EXPECT_TRUE(dialog.searching());
    // Sets of words in the order of the partial words: the longest first,
    // then as the list holds them.
    EXPECT_EQ(results(dialog).first(), "AA BB CC DD EE FF GG HH");
    // A second rise in the row count while searching() still holds shows that rows arrive during
    // the search, not only at its end.
    const int early = rowsListed(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsListed(dialog) > early; }, 5000));
    EXPECT_TRUE(dialog.searching());

    child<QPushButton>(dialog, "CancelBut")->click();
    EXPECT_FALSE(dialog.searching());
    const QStringList listed = results(dialog);
    // After Cancel, 200 ms of event processing must add nothing: finds queued before the stop are
    // dropped.
    QTest::qWait(200);
    EXPECT_EQ(results(dialog), listed);
    EXPECT_TRUE(child<QLabel>(dialog, "StatusText")->text().contains("partial"));
}

// What a search had found but not yet listed when it was stopped never
// reaches the list that follows.
TEST_F(AnagDiTest, FindATabChangeAndClosingStopTheListing)
{
    const QStringList listen { "ENLIST", "SILENT", "LIST EN", "SILT EN", "NIL SET" };
    // Long's partial words in the expected order: the 64 pairs first, being longer, then the 8
    // single letters, each group as the list holds it.
    QStringList partialOfLong;
    for (char a = 'A'; a <= 'H'; ++a) {
        for (char b = 'A'; b <= 'H'; ++b)
            partialOfLong << QString(QChar(a)) + QChar(b);
    }
    for (char a = 'A'; a <= 'H'; ++a)
        partialOfLong << QString(QChar(a));
    const struct
    {
        const char *name;
        std::function<void()> act;
        QStringList listed;
        bool searching;
    } cases[] = {
        { "Find with another text",
          [&] {
              settings.ListUsage.MaxAnags = 2;
              search(QStringLiteral("LISTEN"));
              dialog.waitForSearch();
          },
          listen, false },
        { "the Partial Words tab", [&] { child<QTabBar>(dialog, "AnagTabs")->setCurrentIndex(1); },
          partialOfLong, false },
        { "Close", [&] { child<QPushButton>(dialog, "Button1")->click(); }, {}, false },
        // The stopped search's end must not be taken for the new one's.
        { "Find with the same text", [&] { search(Long); }, {}, true },
    };
    for (const auto &c : cases) {
        // Each case starts from a fresh Long search that has listed rows; show() brings back the
        // dialog after the Close case hides it.
        settings.ListUsage.MaxAnags = 10;
        dialog.show();
        search(Long);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rowsListed(dialog) > 0; }, 5000)) << c.name;
        c.act();
        QTest::qWait(200);
        EXPECT_EQ(dialog.searching(), c.searching) << c.name;
        // A case that leaves a search running expects rows already; a stopped one is empty only
        // when its expected listing is.
        EXPECT_EQ(results(dialog).isEmpty(), c.listed.isEmpty() && !c.searching) << c.name;
        if (!c.searching) {
            EXPECT_EQ(results(dialog), c.listed) << c.name;
        }
        // Stops whatever the case left running so the next case starts from an idle dialog.
        dialog.stopSearch();
    }
}

// The keys of a list: Home and End go to the first and last result.
TEST_F(AnagDiTest, HomeAndEndGoToTheFirstAndLastResult)
{
    search(QStringLiteral("LISTEN"));
    dialog.waitForSearch();
    auto *finds = child<QAbstractItemView>(dialog, "TheFinds");
    // Row 2 of five, so End must jump to row 4 and Home to row 0.
    finds->setCurrentIndex(finds->model()->index(2, 0));
    QTest::keyClick(finds, Qt::Key_End);
    EXPECT_EQ(finds->currentIndex().row(), 4);
    QTest::keyClick(finds, Qt::Key_Home);
    EXPECT_EQ(finds->currentIndex().row(), 0);
    QTest::keyClick(finds, Qt::Key_Down);
    EXPECT_EQ(finds->currentIndex().row(), 1);
}

TEST_F(AnagDiTest, DoubleClickOnAResultInsertsIt)
{
    search(QStringLiteral("LISTEN"));
    dialog.waitForSearch();
    QString inserted;
    dialog.insertIntoClue = [&](const QString &text) {
        inserted = text;
        return true;
    };
    auto *finds = child<QAbstractItemView>(dialog, "TheFinds");
    // Rows have a screen rectangle only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect row = finds->visualRect(finds->model()->index(1, 0));
    // The first click selects row 1, SILENT; the double click then inserts it in lower case, and
    // the selection keeps Insert enabled.
    QTest::mouseClick(finds->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(finds->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(inserted, "silent");
    EXPECT_TRUE(child<QPushButton>(dialog, "InsertButton")->isEnabled());
}

// A search stops once it has listed the most results a window takes, and
// says so; one that finds exactly that many ends complete.
TEST_F(AnagDiTest, TheListStopsAtTheMostResults)
{
    const QStringList listen { "ENLIST", "SILENT", "LIST EN", "SILT EN", "NIL SET" };
    // bound is the dialog's maxResults; stopped says whether the status should report the cap.
    const struct
    {
        QString text;
        int maxAnags;
        int bound;
        int rows;
        bool stopped;
    } cases[] = {
        { QStringLiteral("LISTEN"), 2, 5, 5, false },
        { QStringLiteral("LISTEN"), 2, 4, 4, true },
        // Among the single-word anagrams, before any set of words.
        { QStringLiteral("LISTEN"), 2, 1, 1, true },
        // Deep in a search that would run far longer than a test waits.
        { Long, 10, 500, 500, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1, at most %2").arg(c.text).arg(c.bound)));
        settings.ListUsage.MaxAnags = c.maxAnags;
        // maxResults is set before each search; the fixture's dialog carries it from case to case,
        // so every case sets it anew.
        dialog.maxResults = c.bound;
        search(c.text);
        // Every case must end by itself, through the bound or a complete search, within 10 s.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.searching(); }, 10000));
        const QStringList listed = results(dialog);
        ASSERT_EQ(listed.size(), c.rows);
        if (c.text == "LISTEN") {
            // A capped listing is a prefix of the full one: the bound cuts the results in the
            // order they were found.
            EXPECT_EQ(listed, listen.mid(0, c.rows));
        }
        const QString status = child<QLabel>(dialog, "StatusText")->text();
        EXPECT_EQ(status.contains(QStringLiteral("The list stops at %1 results").arg(c.bound)),
                  c.stopped)
            << qPrintable(status);
        // A capped search also advises a higher minimum score, and the Find button is usable again
        // afterwards.
        EXPECT_EQ(status.contains("higher minimum word score"), c.stopped);
        EXPECT_TRUE(child<QPushButton>(dialog, "FindBut")->isEnabled());
    }
}
