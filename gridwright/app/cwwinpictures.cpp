// The copy and export commands of the puzzle window: clipboard copies of the
// grid, of the code key grid and of the lists, and the Export dialog.

#include "gridwright/output/ui/exportdi.h"

#include "cwwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/output/cluelistrtf.h"
#include "gridwright/output/codegrid.h"
#include "gridwright/output/gridrender.h"
#include "gridwright/output/outputkind.h"
#include "mainwin.h"
#include "platform/ui/commandboundary.h"

#include <QDir>
#include <QFileInfo>

std::unique_ptr<TGrid> TCWWin::MakeCodeGrid() const
{
    return ::MakeCodeGrid(*Grid);
}

void TCWWin::CopyCodeGrid(bool solution)
{
    CopyGridPicture(*MakeCodeGrid(), solution ? OutputKind::NumberedSolution : OutputKind::Puzzle);
}

namespace {

// What the lists show for a word without a clue: the user's setting.
QString noClueText()
{
    return Main && !Main->NoClueText.isEmpty() ? Main->NoClueText : QStringLiteral("No Clue");
}

} // namespace

void TCWWin::DoClipboardCopy(int tag)
{
    Grid->ClearSelection();
    platform::runCommand(this, [this, tag] {
        switch (tag) {
        case OutputKind::Puzzle:
        case OutputKind::Solution:
        case OutputKind::NumberedSolution:
            CopyGridPicture(*Grid, tag);
            break;
        case OutputKind::CodeGrid:
        case OutputKind::CodeSolution:
            CopyCodeGrid(tag == OutputKind::CodeSolution);
            break;
        case OutputKind::Clues:
        case OutputKind::Answers:
        case OutputKind::Explanations:
        case OutputKind::FillInWords:
            CopyCluesToClipboard(*Grid, tag, noClueText());
            break;
        default:
            break;
        }
    });
}

void TCWWin::Export1Click()
{
    Grid->ClearSelection();
    const QFileInfo file(Grid->FileName);
    TExportDi dialog(*Grid, file.dir().filePath(file.completeBaseName()), this);
    dialog.setNoClueText(noClueText());
    dialog.exec();
}
