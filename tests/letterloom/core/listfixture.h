#pragma once

#include "letterloom/core/wordrecord.h"
#include "testutil.h"

#include <QDir>

#include <gtest/gtest.h>

// The bytes of a .DAT list holding these records.
inline QByteArray datBytes(const QList<WordRecord> &records)
{
    QByteArray bytes;
    for (const WordRecord &r : records)
        bytes += r.encode();
    return bytes;
}

inline WordRecord rec(const QString &word, const QString &definition, bool deleted = false)
{
    return WordRecord { word, definition, deleted ? WordRecord::DeletedFlag : WordRecord::Live };
}

// Runs a test in a temporary home that is also the current directory, where
// the list backups are written.
class ListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(home.path()));
    }
    void TearDown() override { QDir::setCurrent(m_oldDir); }

    QString writeList(const QString &name, const QByteArray &bytes)
    {
        const QString path = home.file(name);
        EXPECT_TRUE(writeWholeFile(path, bytes));
        return path;
    }

    TempHome home;

private:
    QString m_oldDir;
};
