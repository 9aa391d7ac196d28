/*
 * Tests the startup screens: the title page's wipe stripes and step timing, its run from reveal to
 * hand-over, the welcome dialog opening a sample, missing or chosen word list, and the about box.
 * The title page is driven by firing its timers by hand rather than waiting for them. Welcome
 * tests reuse ListTest's temporary home and set LTRLOOM_SHARE_DIR only around each click.
 */
#include "letterloom/core/letterloom1.h"
#include "letterloom/gui/aboutform.h"
#include "letterloom/gui/lqtitlepage.h"
#include "letterloom/gui/uiforms.h"
#include "letterloom/gui/welcome.h"
#include "platform/ui/messagebox.h"
#include "tests/letterloom/core/listfixture.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSysInfo>
#include <QTimer>

namespace {

TEST(TitlePageWipe, StripesAndStepDelay)
{
    // 415 / 10 = 41.5 stripes: 0 to 40 are wiped, the last 5 units are not.
    const QList<QRect> step3 = LQTitlePage::wipeRects(415, 134, 10, 3);
    ASSERT_EQ(step3.size(), 41);
    EXPECT_EQ(step3.first(), QRect(0, 0, 3, 134));
    // The last stripe starts at 40 × 10 = 400 and is as wide as the step, 3.
    EXPECT_EQ(step3.last(), QRect(400, 0, 3, 134));
    EXPECT_EQ(LQTitlePage::wipeRects(400, 10, 10, 10).size(), 40);
    // A width of 5 is less than one stripe of 10, so no rectangle is wiped.
    EXPECT_TRUE(LQTitlePage::wipeRects(5, 10, 10, 1).isEmpty());

    const struct
    {
        int msec, stripe, delay;
    } cases[] = { { 1000, 10, 100 }, { 25, 10, 2 }, { 35, 10, 4 }, { 1000, 3, 333 } };
    // 25/10 = 2.5 gives 2 and 35/10 = 3.5 gives 4, so halves go to the even neighbour; 1000/3 =
    // 333.3 gives 333.
    for (const auto &c : cases)
        EXPECT_EQ(LQTitlePage::stepDelay(c.msec, c.stripe), c.delay) << c.msec << "/" << c.stripe;
}

TEST(TitlePage, RevealsThenHandsOver)
{
    LQTitlePage page;
    bool wiped = false;
    QObject::connect(&page, &LQTitlePage::wipeFinished, [&] { wiped = true; });
    bool finished = false;
    QObject::connect(&page, &LQTitlePage::finished, [&] { finished = true; });
    page.show();
    EXPECT_EQ(page.TitleState, LQTitlePage::RevealPending);
    // Each tick of whichever clock runs, without waiting for it: the pause,
    // ten wipe steps and the pause before the hand-over.
    int ticks = 0;
    // The cap of 100 ticks ends the loop if the page stalls with a timer still running.
    for (; !finished && ticks < 100; ++ticks) {
        // Timer1 is checked first, so it is fired whenever both timers run.
        QTimer *due = page.Timer1.isActive() ? &page.Timer1
            : page.WipeTimer.isActive()      ? &page.WipeTimer
                                             : nullptr;
        ASSERT_NE(due, nullptr) << "no clock runs after " << ticks << " ticks";
        // Emitting timeout directly runs the page's slot at once, with no real delay.
        QMetaObject::invokeMethod(due, "timeout");
    }
    EXPECT_TRUE(finished);
    // One pause tick, one tick per wipe step (as many as the stripe width) and one final pause
    // tick.
    EXPECT_EQ(ticks, 1 + LQTitlePage::StartupStripeWidth + 1);
    EXPECT_TRUE(wiped);
    EXPECT_EQ(page.TitleState, LQTitlePage::FinishPending);
    EXPECT_FALSE(page.isVisible());
    EXPECT_FALSE(page.Timer1.isActive());
}

using WelcomeTest = ListTest;

TEST_F(WelcomeTest, SampleListIsCopiedAndOpened)
{
    QDir(home.path()).mkpath("share");
    writeWholeFile(home.file("share/WORDS.DAT"),
                   datBytes({ rec("CAT", "a pet"), rec("DOG", "barks") }));
    qputenv("LTRLOOM_SHARE_DIR", home.file("share").toLocal8Bit());
    Letterloom1 list;
    Welcome welcome(list);
    welcome.Command1_Click();
    // Cleared before the checks so the share folder cannot leak into later tests.
    qunsetenv("LTRLOOM_SHARE_DIR");
    EXPECT_EQ(welcome.result(), QDialog::Accepted);
    // The sample is copied under the home's data folder and opened from there, not from the share
    // folder.
    EXPECT_EQ(list.ListPath, home.file("data/ltrloom/WORDS.DAT"));
    EXPECT_EQ(list.WordCount, 2);
}

TEST_F(WelcomeTest, MissingSampleBecomesAnEmptyList)
{
    qputenv("LTRLOOM_SHARE_DIR", home.file("nothing-here").toLocal8Bit());
    Letterloom1 list;
    Welcome welcome(list);
    welcome.Command1_Click();
    qunsetenv("LTRLOOM_SHARE_DIR");
    EXPECT_EQ(welcome.result(), QDialog::Accepted);
    // With no sample to copy, an empty list file is still created and opened.
    EXPECT_TRUE(QFileInfo(home.file("data/ltrloom/WORDS.DAT")).isFile());
    EXPECT_EQ(list.WordCount, 0);
}

TEST_F(WelcomeTest, ChosenListOpensAndFailuresKeepTheDialog)
{
    const QString good = writeList("MINE.DAT", datBytes({ rec("OWL", "hoots") }));
    const struct
    {
        const char *name;
        QString chosen;
        bool accepted;
        int messages;
    } cases[] = {
        { "cancelled", QString(), false, 0 },
        { "folder", home.path(), false, 1 },
        { "list", good, true, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Letterloom1 list;
        Welcome welcome(list);
        welcome.ui->Option2->setChecked(true);
        // Replacing the file chooser keeps a real dialog from opening; an empty string stands for
        // cancelling it.
        welcome.chooseListFile = [&](QWidget *) { return c.chosen; };
        // Message boxes are recorded here instead of being shown, so the folder case's single
        // complaint can be counted.
        platform::ScopedMessageAnswers answers;
        welcome.Command1_Click();
        EXPECT_EQ(welcome.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(answers.requests().size(), c.messages);
        EXPECT_EQ(list.ListPath, c.accepted ? good : QString());
    }
}

TEST(AboutForm, VersionAndPictureClick)
{
    AboutForm about;
    // Names the system it runs on.
    EXPECT_EQ(AboutForm::versionText(),
              QStringLiteral("Version 1.0.1 for %1 %2-bit")
                  .arg(QSysInfo::prettyProductName())
                  .arg(QSysInfo::WordSize));
    EXPECT_EQ(about.ui->VersionLabel->text(), AboutForm::versionText());
    platform::ScopedMessageAnswers answers;
    about.Image1_Click();
    // The picture click reports a different version from the label's.
    EXPECT_EQ(answers.texts(), QStringList({ "Version 2.01" }));
}

} // namespace
