/*
 * Tests the wait window that word-list rewrites report their progress to. Each test writes two
 * small lists to disk and runs a merge, a text import or a word update with a new window as the
 * progress target. It then checks the window's named child controls and whether the window has
 * deleted itself. Windows are made with new and watched through QPointer, so posted deferred
 * deletes must run before a test checks that the pointer has become null.
 */
#include "gridwright/words/ui/addwait.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistrewrite.h"
#include "gridwright/words/wordstringlist.h"
#include "platform/abort.h"
#include "tests/gridwright/words/listbuilder.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class AddWaitTest : public ::testing::Test
{
protected:
    TempHome home;
    // Initialised from home, which must stay declared first so it is constructed before these
    // paths use it.
    QString listPath = home.file(QStringLiteral("LIST.LST"));
    QString otherPath = home.file(QStringLiteral("OTHER.LST"));

    void SetUp() override
    {
        // Merging OTHER into LIST adds EMU and GNU and meets CAT as a duplicate; the "2" and "1"
        // checks below rely on these contents.
        writeWholeFile(listPath, buildWordListFile({ { "CAT", 30 }, { "DOG", 40 } }));
        writeWholeFile(otherPath, buildWordListFile({ { "CAT", 80 }, { "EMU", 5 }, { "GNU", 6 } }));
    }

    template<class T> static T *control(QWidget *window, const char *name)
    {
        // A missing child is recorded as a failure that names it, and a null pointer is returned.
        T *child = window->findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(child) << name;
        return child;
    }
    static QString text(QWidget *window, const char *name)
    {
        return control<QLabel>(window, name)->text();
    }

    static void deleteClosed()
    {
        // Runs pending deleteLater requests without an event loop, so a window that scheduled its
        // own deletion is destroyed before the QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(AddWaitTest, ShowsTheCountsAndWaitsForOkAfterARewrite)
{
    TWordList list(listPath);
    TWordList other(otherPath);
    QPointer<TAddWaitDi> wait = new TAddWaitDi(nullptr);
    MergeLists(list, { &other }, 0, true, false, wait);
    ASSERT_TRUE(wait);
    EXPECT_TRUE(wait->isVisible());
    EXPECT_TRUE(control<QPushButton>(wait, "OkBtn")->isVisible());
    EXPECT_FALSE(control<QPushButton>(wait, "CancelBtn")->isVisible());
    EXPECT_EQ(text(wait, "AddedNumber"), "2");
    EXPECT_EQ(text(wait, "NumDup"), "1");
    EXPECT_FALSE(control<QLabel>(wait, "RemovedNumber")->isEnabled()) << "a merge removes nothing";
    // A rewrite may end before the window is first drawn: what it added
    // from, and the last length done, stay to be read.
    EXPECT_EQ(text(wait, "AddingFrom"), "OTHER");
    EXPECT_EQ(text(wait, "WordLens"), "50");
    EXPECT_EQ(text(wait, "Label1"), "Adding From:");
    EXPECT_EQ(text(wait, "Label5"), "Number of words removed:");
    control<QPushButton>(wait, "OkBtn")->click();
    deleteClosed();
    EXPECT_FALSE(wait) << "the window frees itself when closed";
}

// After a text import the window says which encoding the text was read in
// and why; other rewrites read no text and say nothing of it.
TEST_F(AddWaitTest, SaysWhichEncodingATextImportReadItsFileIn)
{
    const QString textPath = home.file(QStringLiteral("words.txt"));
    writeWholeFile(textPath, "caf\xC3\xA9\nowl\nna\xEFve\n");
    TWordList list(listPath);
    QPointer<TAddWaitDi> wait = new TAddWaitDi(nullptr);
    AddTextFile(list, textPath, false, 50, 0, 0, false, wait);
    ASSERT_TRUE(wait);
    auto *readAs = control<QLabel>(wait, "ReadAs");
    ASSERT_TRUE(readAs);
    EXPECT_TRUE(readAs->isVisible());
    EXPECT_EQ(readAs->text().toStdString(),
              "Read as code page 1252: the file is not valid UTF-8 (line 3 is the first that is "
              "not).");
    control<QPushButton>(wait, "OkBtn")->click();

    TWordList other(otherPath);
    QPointer<TAddWaitDi> merge = new TAddWaitDi(nullptr);
    MergeLists(list, { &other }, 0, true, false, merge);
    ASSERT_TRUE(merge);
    // A merge reads no text file, so the label stays hidden on a fresh window.
    EXPECT_FALSE(control<QLabel>(merge, "ReadAs")->isVisible());
    control<QPushButton>(merge, "OkBtn")->click();
    deleteClosed();
}

// Cancel, Escape and the close box all stop a running rewrite; the list
// stays as it was and the window goes.
TEST_F(AddWaitTest, CancelEscapeAndCloseStopTheRewrite)
{
    // Each entry is one way of stopping the window: the Cancel button, reject (what Escape does)
    // and the close box.
    const std::function<void(TAddWaitDi *)> stops[] = {
        [](TAddWaitDi *w) { control<QPushButton>(w, "CancelBtn")->click(); },
        [](TAddWaitDi *w) { w->reject(); },
        [](TAddWaitDi *w) { w->close(); },
    };
    for (const auto &stop : stops) {
        TWordList list(listPath);
        TWordList other(otherPath);
        const QByteArray before = readWholeFile(listPath);
        QPointer<TAddWaitDi> wait = new TAddWaitDi(nullptr);
        // Runs at the rewrite's first look at pending events.
        QTimer::singleShot(0, wait, [&] { stop(wait); });
        // The stop fires from the zero-time timer while the merge is running, and the merge ends
        // by throwing SilentAbort rather than returning.
        EXPECT_THROW(MergeLists(list, { &other }, 0, true, false, wait), platform::SilentAbort);
        deleteClosed();
        EXPECT_FALSE(wait);
        EXPECT_EQ(readWholeFile(listPath), before);
    }
}

TEST_F(AddWaitTest, QuietEditsOfASmallListShowNoWindowAndCloseByThemselves)
{
    TWordList list(listPath);
    TScoredWordStringList added;
    added.Add(std::string("YAK") + char(9));
    QPointer<TAddWaitDi> wait = new TAddWaitDi(nullptr);
    bool shown = false;
    // Records whether the window was visible the first time the update processed events.
    QTimer::singleShot(0, wait, [&] { shown = wait->isVisible(); });
    UpdateWords(list, added, TScoredWordStringList(), true, wait);
    EXPECT_FALSE(shown);
    deleteClosed();
    EXPECT_FALSE(wait);
    // CAT and DOG from SetUp, plus the YAK that was added.
    EXPECT_EQ(list.WordCount(), 3);
}
