// The puzzle window's Edit clue command and its look-up in the outside
// dictionary.

#include "gridwright/clues/ui/cluesqdi.h"
#include "gridwright/clues/ui/editdi.h"

#include "ui_cwwin.h"

#include "cwwin.h"
#include "gridwright/clues/dictionarylib.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/textutils.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "mainwin.h"

#include "platform/ui/commandboundary.h"

// The Lexidor item is shown and enabled only if a dictionary is bound when the window is built;
// nothing later turns it on or off again.
void TCWWin::connectClueEditor()
{
    ui->EditClueMenu->setEnabled(true);
    connect(ui->EditClueMenu, &QAction::triggered, this, &TCWWin::EditClue);
    // The dictionary is bound at start-up, before any puzzle window.
    ui->LexidorMen->setVisible(dictionary() != nullptr);
    ui->LexidorMen->setEnabled(dictionary() != nullptr);
    connect(ui->LexidorMen, &QAction::triggered, this, &TCWWin::LexidorMenClick);
}

TDictionaryLibrary *TCWWin::dictionary() const
{
    return Main ? Main->dictionary() : nullptr;
}

// The word comes from the typing direction, or from the other direction if that gives fewer than
// two letters. With no such word, or while a fill runs, the box opens with an empty word.
void TCWWin::LexidorMenClick()
{
    TDictionaryLibrary *library = dictionary();
    if (!library)
        return;
    bool across = Grid->Across;
    QByteArray word = Grid->GetWord(Grid->CursorPos, across, false);
    if (word.size() < 2)
        word = Grid->GetWord(Grid->CursorPos, !across, false);
    if (word.size() < 2 || FillState != flIdle)
        word.clear();
    library->ShowBoxWindow(QByteArray::fromStdString(ShowBlanks(word.toStdString())));
}

// Nothing happens, and nothing is said, without an editor, while a fill runs or when the grid is
// locked.
void TCWWin::EditClue()
{
    TEditDi *editor = Main ? Main->editDi() : nullptr;
    if (!editor || FillState != flIdle || Grid->EditLocked())
        return;
    // A clue square holds its clue itself and has an editor of its own.
    if (Grid->CursorSquare()->SquareType == sqClue) {
        Grid->ClearSelection();
        auto *square = static_cast<TClueSquare *>(Grid->CursorSquare());
        if (EditClueSquare(*Grid, *square, *Main, Main))
            GridControl->update();
        return;
    }
    // If BeginEdit fails inside runCommand, the modal editor never opens and the selection is left
    // as it was.
    if (!platform::runCommand(this, [this, editor] { editor->BeginEdit(*Grid); }))
        return;
    if (TDictionaryLibrary *library = dictionary())
        library->EditorShowing();
    editor->runModal();
    Grid->ClearSelection();
}
