#include "platform/ui/programicon.h"
#include "testutil.h"

#include <QDir>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Points the icon theme at another folder and theme while it lives, and puts
// back the application's own however the test ends.
class ScopedIconTheme
{
public:
    ScopedIconTheme(const QString &searchPath, const QString &name)
        : m_oldPaths(QIcon::themeSearchPaths()), m_oldName(QIcon::themeName())
    {
        QIcon::setThemeSearchPaths({ searchPath });
        QIcon::setThemeName(name);
    }
    ~ScopedIconTheme()
    {
        QIcon::setThemeName(m_oldName);
        QIcon::setThemeSearchPaths(m_oldPaths);
    }
    ScopedIconTheme(const ScopedIconTheme &) = delete;
    ScopedIconTheme &operator=(const ScopedIconTheme &) = delete;

private:
    const QStringList m_oldPaths;
    const QString m_oldName;
};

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

    const ScopedIconTheme theme(home.file("icons"), "wptest");

    const QPixmap icon = ExtractProgramIcon(home.file("wpdict"), 0);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(16, 16));
    EXPECT_EQ(icon.toImage().pixelColor(8, 8), QColor(Qt::red));

    EXPECT_TRUE(ExtractProgramIcon(home.file("wpdict"), 1).isNull());
    EXPECT_TRUE(ExtractProgramIcon(home.file("missing"), 0).isNull());
    EXPECT_TRUE(ExtractProgramIcon(home.path(), 0).isNull()); // a folder is no program

    // A program the theme does not know still gets the desktop's file icon.
    const QPixmap generic
        = ExtractProgramIcon(QString::fromUtf8(WP_SOURCE_DIR "/CMakeLists.txt"), 0);
    ASSERT_FALSE(generic.isNull());
    EXPECT_EQ(generic.size(), QSize(16, 16));
}

} // namespace
