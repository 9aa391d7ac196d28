// Files users name are opened only when they are regular files of a bounded
// size: a FIFO or a device is refused at once, without waiting or reading.

#include "platform/regularfile.h"
#include "testutil.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

#include <gtest/gtest.h>

using platform::RegularFile;

namespace {

// Each test gets its own empty temporary directory, which QTemporaryDir removes with everything in
// it when the fixture is destroyed; path() joins a bare name onto it.
class RegularFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

// Every name in the table must fail to open in both modes, stay closed and report the reason
// beside it; the bound in the error text is the 10 passed to the constructor.
TEST_F(RegularFileTest, RefusesWhatIsNoRegularFileOrTooLarge)
{
    ASSERT_TRUE(makeFifo(path("fifo")));
    ASSERT_TRUE(makeZeroLink(path("zero")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // Eleven bytes against the bound of 10: one byte over is enough to be refused.
    ASSERT_TRUE(writeWholeFile(path("large"), QByteArray(11, 'x')));
    const FifoReleaser releaser({ path("fifo") });
    const struct
    {
        const char *name;
        QString reason;
    } cases[] = {
        { "fifo", "Not a regular file" },
        { "zero", "Not a regular file" },
        { "folder", "Is a directory" },
        { "large", "File too large (more than 10 bytes)" },
        { "missing", "No such file or directory" },
    };
    for (const auto &c : cases) {
        // ReadWrite alone would create the missing name, as the next test shows, so ExistingOnly
        // is added; that is what lets the check after the loops find nothing made.
        for (const QIODevice::OpenMode mode : { QIODevice::OpenMode(QIODevice::ReadOnly),
                                                QIODevice::ReadWrite | QIODevice::ExistingOnly }) {
            // The trace names the case and the mode, so a failure says which of the ten openings
            // it was.
            SCOPED_TRACE(std::string(c.name) + (mode & QIODevice::WriteOnly ? " rw" : " r"));
            RegularFile file(path(c.name), 10);
            EXPECT_FALSE(file.open(mode));
            EXPECT_FALSE(file.isOpen());
            EXPECT_EQ(file.errorString(), c.reason);
        }
    }
    // Nothing was made where the name was missing.
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

// A size equal to the bound is accepted, and a symbolic link to a regular file opens like the file
// itself while fileName() keeps the name it was given, not the target's.
TEST_F(RegularFileTest, ReadsAndWritesARegularFileUpToTheBound)
{
    ASSERT_TRUE(writeWholeFile(path("list"), "0123456789"));
    ASSERT_TRUE(QFile::link(path("list"), path("link")));
    for (const QString name : { "list", "link" }) {
        RegularFile file(path(name), 10);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.errorString().toStdString();
        EXPECT_EQ(file.fileName(), path(name));
        EXPECT_EQ(file.size(), 10);
        EXPECT_EQ(file.readAll(), "0123456789");
    }

    // In place, and again after closing.
    RegularFile file(path("list"), 10);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
    // Writing two bytes at offset 2 replaces "23" in place, so the reopened file reads
    // "01ab456789"; the same object opens again after close().
    ASSERT_TRUE(file.seek(2));
    EXPECT_EQ(file.write("ab"), 2);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "01ab456789");
    file.close();

    // ReadWrite makes a missing file, as QFile does.
    file.setFileName(path("new"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_EQ(file.fileName(), path("new"));
    EXPECT_EQ(file.write("n"), 1);
    file.close();
    EXPECT_EQ(readWholeFile(path("new")), "n");
}

// A file may hold more than the size it reports when opened: files under
// /proc say 0 and some never end, and any file may grow meanwhile. No way
// of reading goes past the bound; the file is then too large, for the same
// reason as one that says so at once.
TEST_F(RegularFileTest, NoReadGoesPastTheBound)
{
    const QString tooLarge = "File too large (more than 16 bytes)";
    ASSERT_TRUE(writeWholeFile(path("exact"), "0123456789abcdef"));
    const bool endless = makeEndlessLink(path("endless"));
    const struct
    {
        const char *way;
        // Each way reads through a different call; an empty readWhole() result becomes "none" so
        // it can never match the expected text.
        std::function<QByteArray(RegularFile &)> read;
    } ways[] = {
        { "readAll", [](RegularFile &file) { return file.readAll(); } },
        { "readWhole", [](RegularFile &file) { return file.readWhole().value_or("none"); } },
        { "read in pieces",
          [](RegularFile &file) {
              QByteArray bytes;
              // Pieces of 3 bytes until an empty one: for the exact file that is five of 3 and one
              // of 1, 16 in all.
              for (QByteArray piece; !(piece = file.read(3)).isEmpty();)
                  bytes += piece;
              return bytes;
          } },
        { "readLine", [](RegularFile &file) { return file.readLine(); } },
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        {
            // The file of exactly 16 bytes is read whole by every way with no failure recorded:
            // reaching the bound is allowed, passing it is not.
            RegularFile file(path("exact"), 16);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(way.read(file), "0123456789abcdef");
            EXPECT_FALSE(file.readFailed());
        }
        ASSERT_TRUE(writeWholeFile(path("growing"), "01234"));
        RegularFile growing(path("growing"), 16);
        ASSERT_TRUE(growing.open(QIODevice::ReadWrite));
        {
            // The other QFile lives in its own scope so its 15 appended bytes reach the file
            // before the read; the file is then 20 bytes, 4 past the bound of 16, though it was 5
            // when opened.
            QFile other(path("growing"));
            ASSERT_TRUE(other.open(QIODevice::Append));
            ASSERT_EQ(other.write("56789abcdefghij"), 15);
        }
        const QByteArray read = way.read(growing);
        // Whichever way reads, it stops at the bound, marks the file too large and failed, and
        // readWhole() afterwards gives nothing.
        EXPECT_LE(read.size(), 16);
        EXPECT_TRUE(growing.tooLarge());
        EXPECT_TRUE(growing.readFailed());
        EXPECT_EQ(growing.errorString().toStdString(), tooLarge.toStdString());
        EXPECT_FALSE(growing.readWhole());
        if (!endless)
            continue;
        RegularFile file(path("endless"), 16);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.errorString().toStdString();
        // The endless file reports size 0 when opened, so only the reading itself can find it too
        // large.
        EXPECT_EQ(file.size(), 0);
        EXPECT_LE(way.read(file).size(), 16);
        EXPECT_TRUE(file.readFailed());
        EXPECT_EQ(file.errorString().toStdString(), tooLarge.toStdString());
    }
    // The skip comes after the loop, so every way has still run on the regular files.
    if (!endless)
        GTEST_SKIP() << "no endless file of size 0 to read here";
}

} // namespace

namespace {

// sameFile is checked both ways round in each case, so the relation must be symmetric; "b" has the
// same contents as "a" yet is another file, so contents are not what is compared.
TEST_F(RegularFileTest, SameFileHoweverItIsNamed)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    ASSERT_TRUE(writeWholeFile(path("a"), "a"));
    ASSERT_TRUE(writeWholeFile(path("b"), "a"));
    ASSERT_TRUE(QFile::link(path("a"), path("link")));
    // sub/up points back at the directory, so sub/up/a reaches a through a link in the middle of
    // the path rather than at its end.
    ASSERT_TRUE(QFile::link(dir.path(), path("sub/up")));
    ASSERT_EQ(::link(QFile::encodeName(path("a")).constData(),
                     QFile::encodeName(path("hard")).constData()),
              0);
    const struct
    {
        QString first, second;
        bool same;
    } cases[] = {
        { path("a"), path("a"), true },
        { path("a"), path("link"), true },
        { path("a"), path("hard"), true },
        { path("a"), path("sub/../a"), true },
        { path("a"), path("sub/up/a"), true },
        { path("a"), path("b"), false },
        // Names of no file, as paths.
        { path("gone"), path("sub/../gone"), true },
        { path("gone"), path("a"), false },
        { path("gone"), path("other"), false },
    };
    // Where a name has no file, the paths decide: gone and sub/../gone resolve to one path and
    // match, while a missing name matches neither an existing file nor another missing name.
    for (const auto &c : cases) {
        SCOPED_TRACE((c.first + " " + c.second).toStdString());
        EXPECT_EQ(platform::sameFile(c.first, c.second), c.same);
        EXPECT_EQ(platform::sameFile(c.second, c.first), c.same);
    }
}

// The file opened stays the one it was, whatever its name leads to later.
TEST_F(RegularFileTest, IdentityIsTheFileNotTheName)
{
    ASSERT_TRUE(writeWholeFile(path("a"), "a"));
    ASSERT_TRUE(writeWholeFile(path("b"), "b"));
    ASSERT_TRUE(QFile::link(path("a"), path("link")));
    RegularFile file(path("link"), 10);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto opened = file.identity();
    ASSERT_TRUE(opened);
    EXPECT_EQ(platform::fileIdentity(path("a")), opened);
    EXPECT_NE(platform::fileIdentity(path("b")), opened);
    ASSERT_TRUE(QFile::remove(path("link")));
    // Pointing the link at b changes what the name leads to, but not the identity of the file
    // already open through it.
    ASSERT_TRUE(QFile::link(path("b"), path("link")));
    EXPECT_EQ(file.identity(), opened);
    EXPECT_NE(platform::fileIdentity(path("link")), opened);
    EXPECT_FALSE(platform::fileIdentity(path("missing")));
    file.close();
    EXPECT_FALSE(file.identity());
}

} // namespace
