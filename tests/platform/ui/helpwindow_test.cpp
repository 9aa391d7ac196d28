#include "platform/ui/helpwindow.h"
#include "testutil.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// A manual of three pages in the shipped data of a program of its own.
class HelpWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(home.file("share/help")));
        page("index.html", "Contents", "<a href=\"first.html\">First</a>");
        page("first.html", "First page",
             "<a href=\"second.html\">Second</a> <a href=\"https://example.org/\">Out</a>");
        page("second.html", "Second page", "The end.");
        qputenv("HELPTEST_SHARE_DIR", home.file("share").toUtf8());
    }
    void TearDown() override { qunsetenv("HELPTEST_SHARE_DIR"); }

    void page(const QString &name, const QString &title, const QString &body)
    {
        ASSERT_TRUE(writeWholeFile(home.file("share/help/" + name),
                                   QStringLiteral("<html><head><title>%1</title></head>"
                                                  "<body><h1>%1</h1>%2</body></html>")
                                       .arg(title, body)
                                       .toUtf8()));
    }

    static QPushButton *button(HelpWindow &help, const char *name)
    {
        return help.findChild<QPushButton *>(name);
    }

    TempHome home;
};

TEST_F(HelpWindowTest, ShowsThePagesOfItsProgramsManual)
{
    HelpWindow help({ .app = "helptest", .title = "Test Help", .size = QSize(500, 400) });
    EXPECT_EQ(help.windowTitle().toStdString(), "Test Help");
    EXPECT_EQ(HelpWindow::manualDir("helptest"), home.file("share/help"));
    help.showPage("first.html");
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.size(), QSize(500, 400));
    EXPECT_EQ(QDir::cleanPath(help.pagePath()), home.file("share/help/first.html"));
    EXPECT_EQ(help.pageTitle().toStdString(), "First page");
    help.showPage("second.html");
    EXPECT_EQ(help.pageTitle().toStdString(), "Second page");
}

// Each program's window keeps its own ways: one shows the page in its title
// and has Contents and Back buttons, the other does neither but sends links
// out of the manual to the desktop's browser.
TEST_F(HelpWindowTest, OptionsSetTheTitleButtonsAndOutsideLinks)
{
    const struct
    {
        bool navigation, titleShowsPage, openExternalLinks;
        const char *title;
    } cases[] = {
        { true, true, false, "Test Help - First page" },
        { false, false, true, "Test Help" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        HelpWindow help({ .app = "helptest",
                          .title = "Test Help",
                          .size = QSize(500, 400),
                          .navigation = c.navigation,
                          .titleShowsPage = c.titleShowsPage,
                          .openExternalLinks = c.openExternalLinks });
        help.showPage("first.html");
        EXPECT_EQ(help.windowTitle().toStdString(), c.title);
        EXPECT_EQ(button(help, "ContentsBtn")->isVisible(), c.navigation);
        EXPECT_EQ(button(help, "BackBtn")->isVisible(), c.navigation);
        EXPECT_EQ(help.findChild<QTextBrowser *>("Browser")->openExternalLinks(),
                  c.openExternalLinks);
    }
}

TEST_F(HelpWindowTest, BackAndContentsButtonsMoveThroughTheManual)
{
    HelpWindow help({ .app = "helptest",
                      .title = "Test Help",
                      .size = QSize(500, 400),
                      .navigation = true,
                      .titleShowsPage = true });
    help.showPage("first.html");
    EXPECT_FALSE(button(help, "BackBtn")->isEnabled());
    help.showPage("second.html");
    ASSERT_TRUE(button(help, "BackBtn")->isEnabled());
    button(help, "BackBtn")->click();
    EXPECT_EQ(help.pageTitle().toStdString(), "First page");
    EXPECT_FALSE(button(help, "BackBtn")->isEnabled());
    button(help, "ContentsBtn")->click();
    EXPECT_EQ(help.pageTitle().toStdString(), "Contents");
    EXPECT_EQ(help.windowTitle().toStdString(), "Test Help - Contents");
}

// Another program can destroy the window on the display; Qt then counts it
// as shown but no longer mapped, and showing it again did nothing for the
// rest of the run. A minimised window comes back too.
TEST_F(HelpWindowTest, AWindowTakenOffTheScreenComesBackWithTheNextPage)
{
    HelpWindow help({ .app = "helptest", .title = "Test Help", .size = QSize(500, 400) });
    help.showPage("first.html");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    // What the window system leaves behind once the window is gone.
    help.setAttribute(Qt::WA_Mapped, false);
    help.showPage("second.html");
    EXPECT_TRUE(QTest::qWaitFor([&] { return help.testAttribute(Qt::WA_Mapped); }));
    EXPECT_EQ(help.pageTitle().toStdString(), "Second page");

    help.showMinimized();
    ASSERT_TRUE(help.isMinimized());
    help.showPage("first.html");
    EXPECT_FALSE(help.isMinimized());
    EXPECT_TRUE(help.isVisible());
}

TEST_F(HelpWindowTest, AMissingPageIsSaidInTheWindow)
{
    HelpWindow help({ .app = "helptest", .title = "Test Help", .size = QSize(500, 400) });
    help.showPage("gone.html");
    EXPECT_TRUE(help.isVisible());
    const QString text = help.findChild<QTextBrowser *>("Browser")->toPlainText();
    EXPECT_TRUE(text.contains(home.file("share/help/gone.html"))) << text.toStdString();
    EXPECT_TRUE(text.contains("missing")) << text.toStdString();
}

} // namespace
