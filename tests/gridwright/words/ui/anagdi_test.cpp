#include "gridwright/core/mainsettings.h"
#include "gridwright/words/ui/anagdi.h"
#include "gridwright/words/ui/listregistryfixture.h"
#include "gridwright/words/wordlist.h"
#include "tests/gridwright/words/listbuilder.h"
#include "testutil.h"

#include "platform/ui/messagebox.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

template<class T> T *child(const QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(name);
    EXPECT_TRUE(c) << name;
    return c;
}

QStringList results(const TAnagDi &dialog)
{
    QStringList out;
    const auto *list = child<QListWidget>(dialog, "TheFinds");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

class AnagDiTest : public ::testing::Test
{
protected:
    AnagDiTest()
    {
        ScoredWords words;
        for (const char *w : { "LISTEN", "SILENT", "ENLIST", "LIST", "SILT", "EN", "NIL", "SET" })
            words.emplace_back(w, 50);
        // One- and two-letter words of A to H: sixteen of those letters make
        // more sets of ten words than a test can wait for.
        for (char a = 'A'; a <= 'H'; ++a) {
            words.emplace_back(std::string(1, a), 50);
            for (char b = 'A'; b <= 'H'; ++b)
                words.emplace_back(std::string { a, b }, 50);
        }
        const QString path = home.file(QStringLiteral("DEFAULT.LST"));
        writeWholeFile(path, buildWordListFile(words));
        list = std::make_unique<TWordList>(path);
        lists.entries = { { QStringLiteral("Default"), list.get() } };
        settings.AnagramList = QStringLiteral("default");
        settings.ListUsage.MaxAnags = 2;
        settings.ListUsage.MinAnagScore = 0;
        dialog.show();
    }

    void search(const QString &text)
    {
        child<QComboBox>(dialog, "AnagWord")->setEditText(text);
        child<QPushButton>(dialog, "FindBut")->click();
    }

    TempHome home;
    std::unique_ptr<TWordList> list;
    FixedListRegistry lists;
    TMainSettings settings;
    TAnagDi dialog { lists, settings };
};

const QString Long = QStringLiteral("AABBCCDDEEFFGGHH");

} // namespace

TEST_F(AnagDiTest, ListsAnagramsAndPartialWords)
{
    search(QStringLiteral("listen"));
    dialog.waitForSearch();
    EXPECT_EQ(results(dialog),
              (QStringList { "ENLIST", "SILENT", "LIST EN", "SILT EN", "NIL SET" }));
    child<QTabBar>(dialog, "AnagTabs")->setCurrentIndex(1);
    EXPECT_EQ(results(dialog), (QStringList { "LIST", "SILT", "NIL", "SET", "EN", "E" }));
    EXPECT_NE(child<QComboBox>(dialog, "AnagWord")->findText(QStringLiteral("listen")), -1);
}

TEST_F(AnagDiTest, MissingAnagramListIsReported)
{
    settings.AnagramList = QStringLiteral("Missing");
    platform::ScopedMessageAnswers answers;
    search(QStringLiteral("listen"));
    ASSERT_EQ(answers.requests().size(), 1);
    EXPECT_EQ(answers.requests()[0].caption, "Anagram");
    EXPECT_TRUE(answers.requests()[0].text.startsWith("Anagram word list doesn't exist"));
    EXPECT_FALSE(dialog.searching());
}

TEST_F(AnagDiTest, ANewSearchStopsTheRunningOne)
{
    settings.ListUsage.MaxAnags = 10;
    search(Long);
    ASSERT_TRUE(dialog.searching());
    settings.ListUsage.MaxAnags = 2;
    search(QStringLiteral("LISTEN"));
    dialog.waitForSearch();
    EXPECT_FALSE(dialog.searching());
    EXPECT_EQ(results(dialog),
              (QStringList { "ENLIST", "SILENT", "LIST EN", "SILT EN", "NIL SET" }));
}

TEST_F(AnagDiTest, CancelAndClosingStopTheSearch)
{
    settings.ListUsage.MaxAnags = 10;
    search(Long);
    ASSERT_TRUE(dialog.searching());
    child<QPushButton>(dialog, "CancelBut")->click();
    EXPECT_FALSE(dialog.searching());
    EXPECT_TRUE(child<QLabel>(dialog, "StatusText")->text().contains("partial"));

    search(Long);
    ASSERT_TRUE(dialog.searching());
    child<QPushButton>(dialog, "Button1")->click();
    EXPECT_FALSE(dialog.searching());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(results(dialog).isEmpty());
    EXPECT_TRUE(child<QComboBox>(dialog, "AnagWord")->currentText().isEmpty());
}

TEST_F(AnagDiTest, CopyGoesIntoTheClueEditorInLowerCaseOrToTheClipboard)
{
    search(QStringLiteral("LISTEN"));
    dialog.waitForSearch();
    auto *finds = child<QListWidget>(dialog, "TheFinds");
    finds->setCurrentRow(2);
    auto *copy = child<QPushButton>(dialog, "InsertButton");
    ASSERT_TRUE(copy->isEnabled());

    QString inserted;
    dialog.insertIntoClue = [&](const QString &text) {
        inserted = text;
        return true;
    };
    QGuiApplication::clipboard()->clear();
    copy->click();
    EXPECT_EQ(inserted, "list en");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    dialog.insertIntoClue = [](const QString &) { return false; };
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "LIST EN");
}

TEST_F(AnagDiTest, SavesTheResultsAsText)
{
    search(QStringLiteral("LISTEN"));
    dialog.waitForSearch();
    const QString path = home.file(QStringLiteral("anagrams.txt"));
    dialog.askSaveFileName = [&](QWidget *) { return path; };
    dialog.SaveWordMenClick();
    EXPECT_EQ(readWholeFile(path), QByteArray("ENLIST\nSILENT\nLIST EN\nSILT EN\nNIL SET\n"));
}
