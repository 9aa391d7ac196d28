#include "platform/checkedsavefile.h"
#include "testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using platform::CheckedSaveFile;

namespace {

const QByteArray oldBytes = QByteArray(300, 'o');

// A PDF whose picture goes out in one write far larger than Qt's buffer,
// as a sheet's picture does.
void writePdf(QIODevice &device)
{
    QImage noise(600, 600, QImage::Format_RGB32);
    QRandomGenerator random(46);
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random.generate() | 0xFF000000;
    }
    QPdfWriter writer(&device);
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("first page"));
    writer.newPage();
    painter.drawImage(QRect(0, 0, 3000, 3000), noise);
}

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::System | QDir::Hidden);
}

} // namespace

TEST(CheckedSaveFile, APdfWrittenWholeReplacesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(writeWholeFile(path, oldBytes));
    CheckedSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    writePdf(file);
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
    const QByteArray pdf = readWholeFile(path);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    EXPECT_GT(pdf.size(), 600 * 600);
    EXPECT_EQ(filesIn(dir.path()), QStringList({ "out.pdf" }));
}

// A disk that fills up at any point of the PDF: before anything, inside the
// first page, inside the picture. QPdfWriter itself goes on as if nothing
// happened.
TEST(CheckedSaveFile, APdfCutShortLeavesTheOldFileAndSaysWhy)
{
    for (const auto links : { CheckedSaveFile::Links::Follow, CheckedSaveFile::Links::ReplaceLink })
        for (rlim_t limit : { rlim_t(0), rlim_t(500), rlim_t(100000) }) {
            SCOPED_TRACE(limit);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("out.pdf"));
            ASSERT_TRUE(writeWholeFile(path, oldBytes));
            {
                CheckedSaveFile file(path, links);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                FileSizeLimit full(limit);
                writePdf(file);
                EXPECT_FALSE(file.commit());
                EXPECT_EQ(file.errorString(), reasonOf(EFBIG));
                EXPECT_NE(file.error(), QFileDevice::NoError);
            }
            EXPECT_EQ(readWholeFile(path), oldBytes);
            EXPECT_EQ(filesIn(dir.path()), QStringList({ "out.pdf" }));
        }
}

TEST(CheckedSaveFile, WithoutACommitNothingChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(writeWholeFile(path, oldBytes));
    for (const auto links :
         { CheckedSaveFile::Links::Follow, CheckedSaveFile::Links::ReplaceLink }) {
        CheckedSaveFile file(path, links);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(200000, 'n'));
    }
    EXPECT_EQ(readWholeFile(path), oldBytes);
    EXPECT_EQ(filesIn(dir.path()), QStringList({ "out.pdf" }));
}

// Someone who may write to the folder plants a link where the file is to
// go: the link is replaced by the file, and what it points to stays as it
// was (or, for a link to nothing, is not made).
TEST(CheckedSaveFile, ALinkAtTheNameIsReplacedNeverFollowed)
{
    QTemporaryDir shared;
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
    const QString missing = elsewhere.filePath(QStringLiteral("missing.txt"));
    const QString path = shared.filePath(QStringLiteral("DATABASE.BAK"));
    const QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup;
    for (const QString &target : { victim, missing }) {
        SCOPED_TRACE(target.toStdString());
        ASSERT_TRUE(writeWholeFile(victim, "precious"));
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(target, path));

        CheckedSaveFile file(path, CheckedSaveFile::Links::ReplaceLink, permissions);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("backup"), 6);
        ASSERT_TRUE(file.commit()) << file.errorString().toStdString();

        EXPECT_EQ(readWholeFile(victim), "precious");
        EXPECT_FALSE(QFileInfo::exists(missing));
        const QFileInfo written(path);
        EXPECT_FALSE(written.isSymLink());
        EXPECT_EQ(readWholeFile(path), "backup");
        EXPECT_EQ(written.permissions(), permissions);
        EXPECT_EQ(filesIn(shared.path()), QStringList({ "DATABASE.BAK" }));
    }
}

// Where the name cannot be replaced (a folder has it), the commit says so and
// leaves nothing behind.
TEST(CheckedSaveFile, ANameThatCannotBeReplacedIsReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DATABASE.BAK"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DATABASE.BAK")));
    CheckedSaveFile file(path, CheckedSaveFile::Links::ReplaceLink);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("backup");
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), QFileDevice::RenameError);
    EXPECT_EQ(file.errorString(), reasonOf(EISDIR));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}
