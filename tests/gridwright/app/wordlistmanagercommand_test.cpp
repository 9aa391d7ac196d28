// Words > Word List Manager from the main window after a long session, in
// which help windows and the finder windows went away under the program
// (their windows destroyed from outside): the manager still makes a new
// list, and nothing keeps a pointer to the windows that are gone. Run it
// under the sanitizer build as well.

#include "puzzlewindowfixture.h"

#include "gridwright/clues/ui/editdi.h"
#include "gridwright/core/ui/help.h"
#include "gridwright/words/ui/anagdi.h"
#include "gridwright/words/ui/findworddi.h"
#include "gridwright/words/ui/findworddi1.h"
#include "gridwright/words/ui/listman.h"
#include "gridwright/words/ui/listmandialogs.h"
#include "gridwright/words/wordlist.h"

#include "platform/ui/helpwindow.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs answer on the modal dialog of type T once the next modal loop shows
// it.
template<class T> void whenModal(std::function<void(T &)> answer)
{
    QTimer::singleShot(0, qApp, [answer] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

class WordListManagerCommand : public PuzzleWindowTest
{
protected:
    // Words > Word List Manager > New..., naming the new list name.
    void makeListThroughTheManager(const QString &name)
    {
        whenModal<TWordListDi>([name](TWordListDi &manager) {
            whenModal<TListNameDi>([name](TListNameDi &dialog) {
                dialog.findChild<QLineEdit *>(QStringLiteral("TheName"))->setText(name);
                dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
            });
            manager.findChild<QPushButton *>(QStringLiteral("NewList"))->click();
            manager.accept();
        });
        main->findChild<QAction *>(QStringLiteral("WordListManager1"))->trigger();
    }
};

TEST_F(WordListManagerCommand, NewListAfterHelpAndFinderWindowsWereDestroyed)
{
    platform::ScopedMessageAnswers answers;
    // Help beside the main window and beside the clue editor, and the
    // finders shown, as a session leaves them.
    main->findChild<QAction *>(QStringLiteral("ContentstF11"))->trigger();
    showHelpContext(main->editDi(), HelpContext::ClueEditor);
    main->findWordDi1()->show();
    main->anagDi()->show();
    main->anagDi()->reject();
    QList<QPointer<QWidget>> gone;
    for (HelpWindow *help : main->findChildren<HelpWindow *>())
        gone << help;
    ASSERT_EQ(gone.size(), 2);
    gone << main->findWordDi1() << main->anagDi() << main->findWordDi();
    for (const QPointer<QWidget> &window : gone)
        delete window.data();

    makeListThroughTheManager(QStringLiteral("Extra"));

    EXPECT_TRUE(answers.requests().isEmpty()) << answers.texts().join('\n').toStdString();
    const TWordList *made = main->FindWordList(QStringLiteral("Extra"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(QFileInfo::exists(made->FileName));
    EXPECT_EQ(main->findWordDi1(), nullptr);
    EXPECT_EQ(main->anagDi(), nullptr);

    // Help asked for again makes a window of its own.
    main->findChild<QAction *>(QStringLiteral("ContentstF11"))->trigger();
    EXPECT_EQ(main->findChildren<HelpWindow *>().size(), 1);
}

} // namespace
