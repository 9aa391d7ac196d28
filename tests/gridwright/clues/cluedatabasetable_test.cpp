/*
 * Tests TClueDatabaseTable, which hands out one shared TClueDatabase per file, so that puzzles
 * naming the same file read through one object. The table does not keep a database alive: its
 * count drops when the last shared_ptr goes, whether held directly or in a TGrid's ClueDatabase,
 * and a later open reads the file again. Paths are matched as files, so "/./" reaches the open
 * database while a name in other letters opens a second one.
 */
#include "testutil.h"

#include "gridwright/clues/cluedatabase.h"
#include "gridwright/clues/cluedatabasetable.h"
#include "gridwright/core/grid.h"
#include "gridwright/words/stringlist.h"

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
    std::shared_ptr<TClueDatabase> first = table.OpenClueDatabase(path);
    ASSERT_NE(first, nullptr);
    // The same file by another road.
    std::shared_ptr<TClueDatabase> second
        = table.OpenClueDatabase(home.path() + QStringLiteral("/./CLUES.CDB"));
    EXPECT_EQ(second, first);
    // The two handles are the only owners; the table holds no strong reference.
    EXPECT_EQ(first.use_count(), 2);
    EXPECT_EQ(table.count(), 1);

    // Closing one puzzle leaves it open for the other.
    const std::weak_ptr<TClueDatabase> open = first;
    second.reset();
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(first.use_count(), 1);
    first.reset();
    EXPECT_EQ(table.count(), 0);
    // The expired weak_ptr shows the object itself was destroyed, not just dropped from the table.
    EXPECT_TRUE(open.expired());

    // Opened again, the file is read afresh.
    ASSERT_TRUE(writeWholeFile(path, "ORBIT Path\r\nPLANET World\r\n"));
    const std::shared_ptr<TClueDatabase> again = table.OpenClueDatabase(path);
    ASSERT_NE(again, nullptr);
    // Two blocks, ORB and PLA, show that the new content was indexed.
    EXPECT_EQ(again->Index().size(), 2u);
    EXPECT_EQ(table.count(), 1);
}

TEST(ClueDatabaseTable, NamesInOtherLettersAreOtherFiles)
{
    TempHome home;
    ASSERT_TRUE(writeWholeFile(home.file(QStringLiteral("CLUES.CDB")), "A x\r\n"));
    ASSERT_TRUE(writeWholeFile(home.file(QStringLiteral("clues.cdb")), "B y\r\n"));
    TClueDatabaseTable table;
    const auto upper = table.OpenClueDatabase(home.file(QStringLiteral("CLUES.CDB")));
    const auto lower = table.OpenClueDatabase(home.file(QStringLiteral("clues.cdb")));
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
    // A grid that never opened a database changes nothing when released.
    auto none = std::make_unique<TGrid>(3, 3, QString());
    one->ClueDatabase = table.OpenClueDatabase(path);
    two->ClueDatabase = table.OpenClueDatabase(path);
    const std::weak_ptr<TClueDatabase> open = one->ClueDatabase;
    one.reset();
    EXPECT_EQ(table.count(), 1);
    // The other puzzle still reads it.
    TStringList clues;
    EXPECT_EQ(two->ClueDatabase->GetClues("ORBIT", clues), 1);
    none.reset();
    EXPECT_EQ(table.count(), 1);
    two.reset();
    EXPECT_EQ(table.count(), 0);
    EXPECT_TRUE(open.expired());
}

// The table may go first, when the program ends with puzzles still open.
TEST(ClueDatabaseTable, PuzzlesMayOutliveTheTable)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("CLUES.CDB"));
    ASSERT_TRUE(writeWholeFile(path, "ORBIT Path\r\n"));
    // Declared before the table's scope, the grid outlives the table and keeps a working database.
    TGrid grid(3, 3, QString());
    {
        TClueDatabaseTable table;
        grid.ClueDatabase = table.OpenClueDatabase(path);
    }
    ASSERT_NE(grid.ClueDatabase, nullptr);
    TStringList clues;
    EXPECT_EQ(grid.ClueDatabase->GetClues("ORBIT", clues), 1);
}

} // namespace
