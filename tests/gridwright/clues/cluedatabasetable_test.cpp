#include "testutil.h"

#include "gridwright/clues/cluedatabase.h"
#include "gridwright/clues/cluedatabasetable.h"
#include "gridwright/core/grid.h"

#include "platform/notice.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(ClueDatabaseTable, PuzzlesNamingOneFileShareOneDatabase)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("CLUES.CDB"));
    ASSERT_TRUE(writeWholeFile(path, "ORBIT Path\r\n"));
    TClueDatabaseTable table;
    TClueDatabase *first = table.OpenClueDatabase(path);
    ASSERT_NE(first, nullptr);
    // The same file by another road.
    TClueDatabase *second = table.OpenClueDatabase(home.path() + QStringLiteral("/./CLUES.CDB"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->RefCount, 1);
    EXPECT_EQ(table.count(), 1);

    // Closing one puzzle leaves it open for the other.
    releaseClueDatabase(second);
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(first->RefCount, 0);
    releaseClueDatabase(first);
    EXPECT_EQ(table.count(), 0);
    releaseClueDatabase(nullptr);
}

TEST(ClueDatabaseTable, NamesInOtherLettersAreOtherFiles)
{
    TempHome home;
    ASSERT_TRUE(writeWholeFile(home.file(QStringLiteral("CLUES.CDB")), "A x\r\n"));
    ASSERT_TRUE(writeWholeFile(home.file(QStringLiteral("clues.cdb")), "B y\r\n"));
    TClueDatabaseTable table;
    TClueDatabase *upper = table.OpenClueDatabase(home.file(QStringLiteral("CLUES.CDB")));
    TClueDatabase *lower = table.OpenClueDatabase(home.file(QStringLiteral("clues.cdb")));
    EXPECT_NE(upper, lower);
    EXPECT_EQ(table.count(), 2);
}

TEST(ClueDatabaseTable, FailureIsReportedAndGivesNone)
{
    TempHome home;
    TClueDatabaseTable table;
    platform::ScopedNotices notices;
    EXPECT_EQ(table.OpenClueDatabase(home.file(QStringLiteral("NONE.CDB"))), nullptr);
    ASSERT_EQ(notices.notices().size(), 1);
    EXPECT_EQ(notices.notices()[0].text, QStringLiteral("Could not open clue database"));
    EXPECT_EQ(notices.notices()[0].caption, QStringLiteral("File Open"));
    EXPECT_EQ(table.count(), 0);
}

TEST(ClueDatabaseTable, ClosingAPuzzleGivesItsDatabaseBack)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("CLUES.CDB"));
    ASSERT_TRUE(writeWholeFile(path, "ORBIT Path\r\n"));
    TClueDatabaseTable table;
    auto one = std::make_unique<TGrid>(3, 3, QString());
    auto two = std::make_unique<TGrid>(3, 3, QString());
    one->ClueDatabase = table.OpenClueDatabase(path);
    two->ClueDatabase = table.OpenClueDatabase(path);
    one.reset();
    EXPECT_EQ(table.count(), 1);
    two.reset();
    EXPECT_EQ(table.count(), 0);
}

} // namespace
