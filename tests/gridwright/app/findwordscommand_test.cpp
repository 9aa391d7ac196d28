// Words > Find Word from a puzzle window: the word chosen in the main
// window's Find Words goes into that window's grid, unless the window has
// gone or is being filled.

#include "tests/gridwright/words/listbuilder.h"
#include "testutil.h"

#include "gridwright/app/cwwin.h"
#include "gridwright/app/mainwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/words/ui/findworddi1.h"
#include "gridwright/words/wordlist.h"

#include "platform/ui/messagebox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Writes three words to DEFAULT.LST and gives Find Words that file as its only list.
TEST(FindWordsCommand, InsertGoesIntoTheTargetGridOnly)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("DEFAULT.LST"));
    ScoredWords words;
    for (const char *w : { "BAT", "CAT", "COB" })
        words.emplace_back(w, 50);
    writeWholeFile(path, buildWordListFile(words));
    TWordList list(path);
    const TWordListEntries lists = { { QStringLiteral("Default"), &list } };

    // The target window is open, deleted before Insert, or filling. row is the grid's first row
    // afterwards, where "" means nothing was placed.
    enum Target { Open, Closed, Filling };
    const struct
    {
        const char *name;
        Target target;
        const char *row; // the grid's first row afterwards
        bool closes;
        int messages;
    } cases[] = {
        { "open window", Open, "CAT", true, 0 },
        { "window closed meanwhile", Closed, "", false, 0 },
        { "window filling", Filling, "", false, 1 },
    };
    TMain main;
    main.CommandLine = { "-E" };
    main.createStartupForms();
    TFindWordDi1 &dialog = *main.findWordDi1();
    dialog.SetLists(lists);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedMessageAnswers answers;
        QPointer<TCWWin> window = TCWWin::Create(3, 3);
        dialog.SetGrid(window);
        EXPECT_EQ(dialog.findChild<QPushButton *>("CopyBut")->text(), "&Insert");
        dialog.show();
        // The pattern C?T with length 3 matches only CAT among BAT, CAT and COB.
        dialog.searchPrefix(QStringLiteral("C?T"), 3);
        if (c.target == Closed)
            delete window.data();
        if (c.target == Filling)
            window->FillState = flFilling;
        dialog.findChild<QPushButton *>("CopyBut")->click();
        // The word reaches the clipboard in every case, even when it goes into no grid.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "CAT");
        EXPECT_EQ(dialog.isVisible(), !c.closes);
        EXPECT_EQ(answers.requests().size(), c.messages);
        if (window) {
            QByteArray row;
            // Only squares holding a letter other than EmptyLetter add to the row, so an untouched
            // row reads "".
            for (int col = 1; col <= 3; ++col) {
                const char letter = window->Grid->SquareAt(QPoint(col, 1))->Letter;
                if (letter != EmptyLetter)
                    row += letter;
            }
            EXPECT_EQ(row, QByteArray(c.row));
            // The window is set idle before it is deleted, undoing the filling case.
            window->FillState = flIdle;
            delete window.data();
        }
    }
}

} // namespace
