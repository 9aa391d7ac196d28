// The main window's Word List Manager command: the manager works on the
// program's lists, and what it renames or deletes reaches the puzzles and
// the Find Words window.

#include "gridwright/words/ui/findworddi1.h"
#include "gridwright/words/ui/listman.h"

#include "cwwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistregistry.h"
#include "mainwin.h"

#include "platform/settingsstore.h"

void TMain::ShowWordMan()
{
    TWordListDi manager(this);
    manager.ListDir = ListDir;
    manager.DefCharSet = DefCharSet;
    manager.SetLists(&WordLists, &RetiredWordLists);
    manager.ListReplaced = [this](TWordList *old, TWordList *renamed) {
        // A puzzle keeps using the list under its new name.
        for (TCWWin *window : PuzzleWindows()) {
            for (auto &entry : window->Grid->PuzzleLists) {
                if (entry.second == old)
                    entry = { renamed->GetName(), renamed };
            }
        }
    };
    manager.SaveDefaultCharSet = [this](qint32 charSet) {
        DefCharSet = charSet;
        if (const auto key = OpenSettingsKey())
            key->writeInteger(QStringLiteral("Def char set"), charSet);
    };
    manager.exec();
    if (m_findWordDi1)
        m_findWordDi1->SetLists(wordListRegistry().lists());
}
