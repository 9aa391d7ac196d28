// Opening and saving puzzles. The puzzle file reader and writer are not in
// this build: no file opens, nothing saves, and a new puzzle is made empty
// at the default size.

#include "cwwin.h"
#include "grid.h"
#include "mainwin.h"
#include "puzzlestream.h"

#include "gridwright/words/wordlist.h"

#include "platform/abort.h"
#include "platform/messagebox.h"

void TMain::OpenFile(const QString &, bool, bool, TCWWin *&)
{
    platform::Abort();
}

void TMain::NewFromDefaultTemplate(TCWWin *&window)
{
    window = TCWWin::Create(DefX, DefY);
    const TGrid &grid = *window->Grid;
    window->SetCellSize(window->logicalDpiY() * grid.PuzzleSquareSize * grid.Zoom / 254000);
    window->FitMainWindow();
    window->Show();
}

bool TCWWin::FileSaveClick()
{
    platform::errorMessage(this, QStringLiteral("This puzzle cannot be saved."));
    return false;
}

TPuzzleFileContext TMain::PuzzleFileContext() const
{
    TPuzzleFileContext context;
    for (const auto &list : WordLists)
        context.WordLists.append({ list->GetName(), list.get() });
    context.ProgramDir = ProgramDir;
    return context;
}

void TCWWin::WriteToStream(QByteArray &stream) const
{
    TStreamWriter out(stream);
    WritePuzzleHeader(out);
    Grid->WriteToStream(out, Main->PuzzleFileContext());
}
