/*
 * Checks that ExtractProgramIcon takes a program's icon from the current Qt icon theme at 16×16
 * pixels. The test builds a throwaway theme under a temporary home, made of an index.theme with
 * one fixed 32-pixel apps directory, a red wpdict.png and a file named wpdict. It then points
 * QIcon's global search paths and theme name at it before extracting.
 */
#include "platform/ui/programicon.h"
#include "testutil.h"

#include <QDir>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(ProgramIcon, ComesFromTheThemeAtSixteenPixels)
{
    TempHome home;
    const QString themeDir = home.file("icons/wptest/32x32/apps");
    ASSERT_TRUE(QDir().mkpath(themeDir));
    ASSERT_TRUE(writeWholeFile(home.file("icons/wptest/index.theme"),
                               "[Icon Theme]\nName=wptest\nDirectories=32x32/apps\n\n"
                               "[32x32/apps]\nSize=32\nType=Fixed\n"));
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(themeDir + "/wpdict.png"));
    ASSERT_TRUE(writeWholeFile(home.file("wpdict"), "#!/bin/sh\n"));

    // The theme settings are global to the process, so they are saved here and put back at the end
    // for later tests.
    const QStringList oldPaths = QIcon::themeSearchPaths();
    const QString oldTheme = QIcon::themeName();
    QIcon::setThemeSearchPaths({ home.file("icons") });
    QIcon::setThemeName("wptest");

    const QPixmap icon = ExtractProgramIcon(home.file("wpdict"), 0);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(16, 16));
    // The 32-pixel red image is scaled down to 16×16, so its centre pixel (8, 8) is still red.
    EXPECT_EQ(icon.toImage().pixelColor(8, 8), QColor(Qt::red));

    EXPECT_TRUE(ExtractProgramIcon(home.file("wpdict"), 1).isNull());
    EXPECT_TRUE(ExtractProgramIcon(home.file("missing"), 0).isNull());
    EXPECT_TRUE(ExtractProgramIcon(home.path(), 0).isNull()); // a folder is no program

    // A program the theme does not know still gets the desktop's file icon.
    const QPixmap generic
        = ExtractProgramIcon(QString::fromUtf8(WP_SOURCE_DIR "/CMakeLists.txt"), 0);
    ASSERT_FALSE(generic.isNull());
    EXPECT_EQ(generic.size(), QSize(16, 16));

    QIcon::setThemeName(oldTheme);
    QIcon::setThemeSearchPaths(oldPaths);
}

} // namespace
