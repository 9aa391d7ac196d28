// Requests from other programs of the user, through the control channel:
// each bracketed command does what the menu command of that name does.

#include "cwwin.h"
#include "gridwright/core/controlrequest.h"
#include "gridwright/core/grid.h"
#include "gridwright/output/outputkind.h"
#include "mainwin.h"
#include "ui_mainwin.h"

#include "platform/controlchannel.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QMdiSubWindow>

bool TMain::StartControl(const QString &service)
{
    if (!m_control) {
        m_control = new platform::ControlServer(
            [this](const QString &request) { return controlExecuteMacro(request); }, this);
        // Requests come in through the event loop of any dialog, message box
        // or menu; run there, closing a window would free the dialog under
        // its own exec(). They wait until the last one has gone, and until
        // the start-up, which runs events before it shows the frame, has
        // ended.
        m_control->setReadyCheck([this] {
            return m_startedUp && !QApplication::activeModalWidget()
                && !QApplication::activePopupWidget();
        });
    }
    return m_control->listen(service);
}

platform::ControlAnswer TMain::controlExecuteMacro(const QString &request)
{
    using platform::ControlAnswer;
    for (const TControlCommand &command : ParseControlRequest(request)) {
        TCWWin *active = ActivePuzzle();
        const bool fileItem = command.Command == TControlCommand::Print
            || command.Command == TControlCommand::Export
            || command.Command == TControlCommand::CopyToClipboard;
        // Without a puzzle these do nothing, and the caller must not take
        // that for a print or a copy made.
        if ((fileItem || command.Command == TControlCommand::Close) && !active)
            return ControlAnswer::failure(QStringLiteral("No puzzle is open"));
        if (fileItem && !puzzleFileItemsEnabled())
            return ControlAnswer::failure(
                QStringLiteral("The puzzle is being filled: stop the fill, or accept or cancel it, "
                               "first"));
        switch (command.Command) {
        case TControlCommand::Open:
            // A request that does not parse is the sending program's fault,
            // and the user has nothing to do about it: answer it at once, as
            // every other such request is, without a box to click first.
            if (!command.Error.isEmpty())
                return ControlAnswer::failure(QStringLiteral("Couldn't open ") + command.Error);
            if (const CouldNotOpen failure = openNamedPuzzle(command.File); !failure.isEmpty()) {
                platform::messageBox(this, failure.shown, QStringLiteral("Error"),
                                     QMessageBox::Critical);
                return ControlAnswer::failure(failure.answer);
            }
            break;
        case TControlCommand::Close:
            if (!active->subWindow()->close())
                return ControlAnswer::failure(QStringLiteral("The puzzle was not closed"));
            break;
        case TControlCommand::Print:
            active->Print1Click();
            break;
        case TControlCommand::Export:
            active->Export1Click();
            break;
        case TControlCommand::CopyToClipboard: {
            // The items in the submenu's order.
            const QAction *const items[ClipboardItemCount]
                = { ui->Puzzle1,       ui->Solution1,        ui->NumberedSolution1,
                    ui->LetterGridMen, ui->LetterGridSolMen, ui->Clues1,
                    ui->Answers1,      ui->Explanations1,    ui->FillinWords1 };
            const QAction *item = items[command.Item];
            const int kind = item->property("Tag").toInt();
            // The code grid items are offered for codeword puzzles only.
            if ((kind == OutputKind::CodeGrid || kind == OutputKind::CodeSolution)
                && active->Grid->Numbering != nmByLetter)
                return ControlAnswer::failure(
                    QStringLiteral("The puzzle is not a codeword puzzle, so it has no "
                                   "code grid to copy"));
            if (!item->isEnabled())
                return ControlAnswer::failure(
                    QStringLiteral("%1 cannot be copied").arg(item->text().remove('&')));
            active->DoClipboardCopy(kind);
            break;
        }
        case TControlCommand::Quit:
            if (!close())
                return ControlAnswer::failure(QStringLiteral("Gridwright was not closed"));
            return {};
        case TControlCommand::Invalid:
            return ControlAnswer::failure(command.Error);
        }
    }
    return {};
}
