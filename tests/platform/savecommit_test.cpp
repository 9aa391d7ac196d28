#include "platform/savecommit.h"
#include "platform/settingsstore.h"
#include "testutil.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Every limit leaves the new contents cut short: before any of it, inside
// the first bytes, one byte before its end.
const QByteArray oldBytes = QByteArray(300, 'o');
const QByteArray newBytes = QByteArray(4000, 'n');
const rlim_t cutShort[] = { 0, 100, rlim_t(newBytes.size() - 1) };

TEST(SaveCommit, WriteCutShortLeavesTheOldFileWhole)
{
    for (rlim_t limit : cutShort) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LIST.DAT"));
        ASSERT_TRUE(writeWholeFile(path, oldBytes));
        {
            QSaveFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            FileSizeLimit full(limit);
            // Small enough to sit in Qt's buffer: the write itself succeeds.
            file.write(newBytes);
            EXPECT_FALSE(platform::commitSaveFile(file)) << limit;
            EXPECT_FALSE(file.errorString().isEmpty());
        }
        EXPECT_EQ(readWholeFile(path), oldBytes) << limit;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({ "LIST.DAT" })) << limit;
    }
}

TEST(SaveCommit, WholeWriteReplacesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LIST.DAT"));
    ASSERT_TRUE(writeWholeFile(path, oldBytes));
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(newBytes);
    EXPECT_TRUE(platform::commitSaveFile(file));
    EXPECT_EQ(readWholeFile(path), newBytes);
}

// A disk that fills up part-way takes a write in part and sets no reason;
// the failure is only seen, with the system's reason, when the rest is tried
// again. Buffered and unbuffered files, small writes and ones past Qt's
// buffer.
TEST(SaveCommit, AWriteCutShortGivesTheSystemsReason)
{
    const QString fileTooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const QIODevice::OpenMode mode : { QIODevice::OpenMode(QIODevice::WriteOnly),
                                            QIODevice::WriteOnly | QIODevice::Unbuffered })
        for (const qsizetype size : { 4000, 100000 }) {
            SCOPED_TRACE(int(mode));
            SCOPED_TRACE(size);
            QTemporaryDir dir;
            QSaveFile file(dir.filePath(QStringLiteral("LIST.DAT")));
            ASSERT_TRUE(file.open(mode));
            FileSizeLimit full(100);
            EXPECT_FALSE(platform::writeWhole(file, QByteArray(size, 'n')));
            EXPECT_EQ(file.errorString(), fileTooLarge);
        }
}

// A full disk says so.
TEST(SaveCommit, AFullDiskSaysSo)
{
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no /dev/full here";
    EXPECT_FALSE(platform::writeWhole(full, QByteArray(100, 'n')));
    EXPECT_EQ(full.errorString(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
}

TEST(SaveCommit, SettingsKeyKeepsItsFileWhenTheDiskIsFull)
{
    TempHome home;
    platform::SettingsKey key(QStringLiteral("\\Software\\Maker\\Program\\4.0"));
    ASSERT_TRUE(key.writeString(QStringLiteral("Name"), QStringLiteral("kept")));
    const QByteArray before = readWholeFile(key.fileName());
    for (rlim_t limit : { rlim_t(0), rlim_t(before.size()) }) {
        FileSizeLimit full(limit);
        EXPECT_FALSE(key.writeString(QStringLiteral("Long"), QString(5000, QLatin1Char('x'))))
            << limit;
    }
    EXPECT_EQ(readWholeFile(key.fileName()), before);
}

} // namespace
