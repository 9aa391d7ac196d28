/*
 * Checks the message-box helpers and the data-folder helpers. Scripted answers stand in for the
 * user, so each box returns at once. Shipped files are read from a temporary share folder named by
 * an environment variable, and user copies go under a temporary home.
 */
#include "platform/datadirs.h"
#include "platform/ui/messagebox.h"
#include "testutil.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(MessageBox, ScriptedAnswersAreUsedInTurnThenDefaults)
{
    // Only one answer is queued. The first box takes No, and the second, with the queue empty,
    // returns the default button it was given.
    platform::ScopedMessageAnswers answers({ QMessageBox::No });
    EXPECT_EQ(platform::messageBox(nullptr, QStringLiteral("Save?"), QStringLiteral("Gridwright"),
                                   QMessageBox::Question, QMessageBox::Yes | QMessageBox::No),
              QMessageBox::No);
    EXPECT_EQ(platform::messageBox(
                  nullptr, QStringLiteral("Again?"), QString(), QMessageBox::Question,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel),
              QMessageBox::Cancel);
    platform::errorMessage(nullptr, QStringLiteral("Bad"));
    // Every request is recorded in order, including the one made by errorMessage, which never asks
    // for a button.
    EXPECT_EQ(answers.texts(), (QStringList { "Save?", "Again?", "Bad" }));
    // An error message asks for the critical icon.
    EXPECT_EQ(answers.requests().at(2).icon, QMessageBox::Critical);
}

TEST(DataDirs, ShippedFilesAreCopiedOnceIntoTheUserFolder)
{
    TempHome home;
    QDir().mkpath(home.file(QStringLiteral("share/templates")));
    writeWholeFile(home.file(QStringLiteral("share/templates/Default.ctm")), "shipped");
    qputenv("TESTAPP_SHARE_DIR", home.file(QStringLiteral("share")).toLocal8Bit());

    const QString copy = platform::ensureUserCopy(QStringLiteral("testapp"),
                                                  QStringLiteral("templates/Default.ctm"));
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(readWholeFile(copy), "shipped");
    writeWholeFile(copy, "edited by the user");
    // A second call finds the user's copy already there and leaves the edited text alone.
    platform::ensureUserCopy(QStringLiteral("testapp"), QStringLiteral("templates/Default.ctm"));
    EXPECT_EQ(readWholeFile(copy), "edited by the user");
    // A name with no shipped file gives an empty path rather than a copy.
    EXPECT_TRUE(platform::ensureUserCopy(QStringLiteral("testapp"), QStringLiteral("nothing.lst"))
                    .isEmpty());
    qunsetenv("TESTAPP_SHARE_DIR");
}

TEST(DataDirs, ExtensionsMatchInEitherCase)
{
    TempHome home;
    for (const char *name : { "a.LST", "b.lst", "c.Lst", "d.lstx", "e.txt" })
        writeWholeFile(home.file(QString::fromLatin1(name)), "x");
    QStringList names;
    for (const QString &f : platform::filesWithExtension(home.path(), QStringLiteral("LST")))
        names << QFileInfo(f).fileName();
    // The match is on the whole extension in any case, so "d.lstx" and "e.txt" are left out. The
    // expected list also fixes the order: a, b, c.
    EXPECT_EQ(names, (QStringList { "a.LST", "b.lst", "c.Lst" }));
}
