/*
 * Tests TFillThread on a 3 by 3 grid with C in its corner and a six-word list file that can fill
 * it. The fill runs non-interactively, and NotingWindow records everything the thread reports.
 * runFill starts the thread and pumps the Qt event loop until the window has seen endFill, so
 * calls into the window arrive on the test thread. One test checks a normal fill and its commit.
 * The other makes the status callback throw and checks that the error is shown and the grid is
 * left as it was.
 */
#include "listbuilder.h"
#include "testutil.h"

#include "gridwright/core/grid.h"
#include "gridwright/core/history.h"
#include "gridwright/words/fillthread.h"
#include "gridwright/words/wordlist.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// What a puzzle window would show of a fill, noted; showing the status can
// be made to fail.
class NotingWindow : public TFillWindow
{
public:
    QStringList statuses;
    QStringList finished;
    QStringList errors;
    // The count of endFill calls; runFill polls it to tell when the fill is over.
    int ends = 0;
    int beeps = 0;
    bool statusFails = false;

    // The text is noted before the throw, so even a failing call shows up in statuses.
    void showFillStatus(const QString &text) override
    {
        statuses << text;
        if (statusFails)
            throw std::runtime_error("The status panel has gone");
    }
    void showFillFinished(const QString &caption) override { finished << caption; }
    void endFill(bool, bool) override { ++ends; }
    void showFillError(const QString &text, const QString &caption) override
    {
        // Noted as caption, ": ", then text, the form the failure test compares against.
        errors << caption + ": " + text;
    }
    void fillBeep() override { ++beeps; }
};

class FillThreadModelTest : public ::testing::Test
{
protected:
    TempHome home;
    TGrid grid { 3, 3, QString() };
    NotingWindow window;
    std::unique_ptr<TWordList> list;

    void SetUp() override
    {
        // With C in the corner these words fill the 3 by 3 grid.
        const QString path = home.file("Square.LST");
        ASSERT_TRUE(writeWholeFile(path,
                                   buildWordListFile({ { "CAT", 50 },
                                                       { "ORE", 40 },
                                                       { "WED", 30 },
                                                       { "COW", 20 },
                                                       { "ARE", 60 },
                                                       { "TED", 40 } })));
        list = std::make_unique<TWordList>(path);
        // Row 1 must still read C then two empty squares after a failed fill.
        grid.SetSquareContent('C', *grid.SquareAt(1, 1));
        grid.History->SetEndOp(true);
    }

    // Runs a non-interactive fill to its end; false when it never ends.
    bool runFill()
    {
        TFillThread fill(&window, &grid, list.get(), 0, nullptr);
        // Non-interactive, so the thread ends on its own without waiting on the user.
        fill.Interactive = false;
        fill.start();
        // Waits up to 20 seconds; each processEvents call waits at most 10 ms, so window.ends is
        // checked often.
        QDeadlineTimer limit(20000);
        while (window.ends == 0 && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Messages queued at the end arrive before the thread is let go.
        QCoreApplication::processEvents();
        // Exactly one endFill counts as a proper end.
        return window.ends == 1;
    }

    // The row's three letters left to right; empty squares read as EmptyLetter.
    QByteArray row(int r) const
    {
        QByteArray letters;
        for (int c = 1; c <= 3; ++c)
            letters += grid.SquareAt(c, r)->Letter;
        return letters;
    }
};

TEST_F(FillThreadModelTest, AFillReportsThroughItsWindowAndCommits)
{
    ASSERT_TRUE(runFill());
    EXPECT_TRUE(window.errors.isEmpty()) << window.errors.join("\n").toStdString();
    // Six slots: three across and three down in the open 3 by 3 grid.
    EXPECT_TRUE(window.statuses.contains(QStringLiteral("Filling 6 word slots...")));
    // One beep marks a completed fill; the failing run expects none.
    EXPECT_EQ(window.beeps, 1);
    EXPECT_FALSE(row(1).contains(EmptyLetter));
    EXPECT_FALSE(row(3).contains(EmptyLetter));
}

TEST_F(FillThreadModelTest, AFailingHandOverEndsTheFillWithItsMessage)
{
    window.statusFails = true;
    ASSERT_TRUE(runFill());
    // The runtime_error text reaches the window under the "Fill Error" caption.
    EXPECT_EQ(window.errors, QStringList { "Fill Error: The status panel has gone" });
    // Ended as a Cancel: nothing committed, no end-of-fill beep.
    EXPECT_EQ(window.beeps, 0);
    EXPECT_EQ(row(1), QByteArray("C") + EmptyLetter + EmptyLetter);
    EXPECT_EQ(row(3), QByteArray(3, EmptyLetter));
}

} // namespace
