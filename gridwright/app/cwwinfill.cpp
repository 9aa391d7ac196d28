/*
 * Runs a word fill of the grid on a worker thread and keeps the window in step with it. A fill
 * starts from AutoFill with the puzzle's saved settings or from the Fill dialog; StartFill builds
 * the TFillThread, starts the one-second timer and moves FillState from flIdle to flFilling. The
 * thread is handed the window as its TFillWindow, and showFillStatus, showFillFinished,
 * showFillError and endFill are the window's side of that exchange. At flFinished the grid stays
 * busy until FillCommand records the user's Stop, Cancel or Refill decision. FillEnded clears Fill
 * at once but frees the thread only on a later turn of the event loop.
 */
#include "cwwin.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "mainwin.h"
#include "ui_cwwin.h"
#include "ui_mainwin.h"

#include "gridwright/words/fillthread.h"
#include "gridwright/words/wordlist.h"
#include "platform/codepage.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

namespace {

void fillError(QWidget *parent, const QString &text, const QString &caption)
{
    platform::messageBox(parent, text, caption, QMessageBox::Critical);
}

} // namespace

void TCWWin::connectFill()
{
    // Ticks once a second while a fill runs; TimePassed counts them into FillSeconds, which is
    // shown only while this window is the active puzzle.
    FillTimer = new QTimer(this);
    FillTimer->setInterval(1000);
    connect(FillTimer, &QTimer::timeout, this, &TCWWin::TimePassed);
    execFillDialog = [](QDialog &dialog) { return dialog.exec(); };

    ui->AutoFillMenu->setEnabled(true);
    ui->FillGridMenu->setEnabled(true);
    connect(ui->AutoFillMenu, &QAction::triggered, this, &TCWWin::AutoFillMenuClick);
    connect(ui->FillGridMenu, &QAction::triggered, this, &TCWWin::DoFillGrid);
    // Each item of the Fill menu carries its fill command in its Tag property, which StopFill
    // reads.
    for (QAction *item : ui->FillMenu->actions())
        connect(item, &QAction::triggered, this, [this, item] { StopFill(item); });
    ui->Undo1->setEnabled(true);
    connect(ui->Undo1, &QAction::triggered, this, &TCWWin::Undo1Click);
}

bool TCWWin::mayStartFill(const QString &caption)
{
    // A running fill or a locked grid refuses silently; only a cursor outside a letter square gets
    // a message.
    if (FillState != flIdle || Grid->EditLocked())
        return false;
    if (Grid->CursorSquare()->SquareType != sqLetter) {
        fillError(this, QStringLiteral("You can't fill words starting from a block or void"),
                  caption);
        return false;
    }
    return true;
}

void TCWWin::AutoFillMenuClick()
{
    if (!mayStartFill(QStringLiteral("AutoFill")))
        return;
    // Returns the word list's index in Main->WordLists, or -1 after showing why no list could be
    // used.
    const auto findList = [this](const QByteArray &name, const QString &kind) {
        // A puzzle whose fill was never set up names no list at all.
        if (name.isEmpty()) {
            fillError(this,
                      QStringLiteral("This puzzle names no %1 word list yet: choose one with "
                                     "Fill Grid")
                          .arg(kind),
                      QStringLiteral("Fill Error"));
            return -1;
        }
        const int index = Main->WordListIndex(platform::CodePage().toQString(name));
        if (index < 0)
            fillError(this,
                      QStringLiteral("Could not find word list: ")
                          + platform::CodePage().toQString(name),
                      QStringLiteral("Fill Error"));
        return index;
    };
    const int baseIndex = findList(Grid->FillBaseList, QStringLiteral("fill"));
    if (baseIndex < 0)
        return;
    int themeIndex = -1;
    // A theme list is looked up and required only when the saved optimisation asks for theme
    // words.
    if (Grid->FillSettings.Optimisation == foThemeWords) {
        themeIndex = findList(Grid->FillThemeList, QStringLiteral("theme"));
        if (themeIndex < 0)
            return;
    }
    // Not interactive: the fill runs straight from the puzzle's saved settings without the dialog.
    StartFill(TFillOptions::fromSettings(Grid->FillSettings), false, baseIndex, themeIndex);
}

void TCWWin::DoFillGrid()
{
    // A new start shows the puzzle's saved choices.
    m_typedMinScore.reset();
    // Clearing the typed score makes runFillDialog show the score saved with the grid.
    StartFillDialog(false);
}

void TCWWin::WMRefill(bool noFit)
{
    // Unlike DoFillGrid, the score typed last is kept, so a refill reopens the dialog as it was
    // left.
    StartFillDialog(noFit);
}

bool TCWWin::StartFill(const TFillOptions &options, bool interactive, int baseIndex, int themeIndex)
{
    // One fill at a time per window.
    if (FillState != flIdle || Fill)
        return false;
    if (themeIndex == baseIndex) {
        fillError(this, QStringLiteral("You cannot use a theme list with itself as base word list"),
                  QStringLiteral("Fill Grid"));
        return false;
    }
    const int listCount = int(Main->WordLists.size());
    // A negative themeIndex means no theme list; any other index must name a loaded list.
    if (baseIndex < 0 || baseIndex >= listCount || themeIndex >= listCount)
        return false;
    Grid->ClearSelection();
    // A pangrammatic fill needs an alphabet of at least five letters.
    if (options.Pangram && Grid->Alphabet.size() < 5) {
        fillError(this,
                  QStringLiteral("The Alphabet selected in Clue Properties doesn't\r\n"
                                 "contain enough letters to do a pangrammatic fill"),
                  QStringLiteral("Fill Grid"));
        return false;
    }

    // An earlier fill's thread has ended by now.
    m_fillThread.reset();
    // The lists open before anything starts: one that cannot be read stops
    // the fill here, with no timer left running.
    try {
        m_fillThread = std::make_unique<TFillThread>(
            static_cast<TFillWindow *>(this), Grid.get(), Main->WordLists[size_t(baseIndex)].get(),
            options.MinScore,
            themeIndex >= 0 ? Main->WordLists[size_t(themeIndex)].get() : nullptr);
    } catch (const std::exception &e) {
        platform::showFailure(this, e, QStringLiteral("Fill Error"));
        return false;
    }
    // Fill points at the thread owned by m_fillThread; it is non-null only while a fill is under
    // way.
    Fill = m_fillThread.get();
    Fill->Pangram = options.Pangram;
    Fill->Optimisation = options.Optimisation;
    Fill->WeakThemeOnly = options.WeakThemeOnly;
    Fill->Interactive = interactive;
    FillTimer->start();

    // FillState changes before SetFilling, whose updateCommands must already see the fill as
    // running.
    FillState = flFilling;
    SetFilling(false);
    FillSeconds = 0;
    Fill->StatusText = QStringLiteral("Scanning word lists...");
    if (Main->ActivePuzzle() == this) {
        ShowFillTime();
        Main->SetFillToolbar(flFilling);
        // Blocking the slider's signals keeps the reset to normal priority from reaching its
        // change handlers.
        const QSignalBlocker quiet(Main->ui->FillPriority);
        Main->ui->FillPriority->setValue(FillPriorityNormal);
        Main->StatusPanel1->setText(Fill->StatusText);
    }
    Fill->start();
    return true;
}

void TCWWin::FillCommand(int command)
{
    if (!Fill)
        return;
    // While filling, only Stop and Cancel are passed on, through the thread's atomic stop state;
    // other commands are ignored.
    if (FillState == flFilling) {
        if (command == FillCmdStop || command == FillCmdCancel)
            Fill->StopState().store(command);
        return;
    }
    if (FillState != flFinished)
        return;
    // Once finished, Stop keeps the result (decision 0), while Cancel and Refill both decide to
    // cancel.
    const int decision = command == FillCmdStop ? 0 : FillCmdCancel;
    // The first decision stands; a later click changes nothing.
    if (!Fill->Decide(decision))
        return;
    // Refill is recorded with the thread after the cancel decision has been accepted.
    if (command == FillCmdRefill)
        Fill->RefillAfterwards(false);
    if (decision == FillCmdCancel) {
        // The tentative letters go at once; the grid's own letters never
        // held them.
        for (const auto &square : Grid->Squares) {
            if (square->Selected && square->PreviewLetter != 0) {
                square->PreviewLetter = EmptyLetter;
                Grid->notifySquareChanged(*square);
            }
        }
    }
}

void TCWWin::StopFill(QAction *item)
{
    FillCommand(item->property("Tag").toInt());
}

void TCWWin::showFillStatus(const QString &text)
{
    if (Main && Main->ActivePuzzle() == this && Main->StatusPanel1)
        Main->StatusPanel1->setText(text);
}

void TCWWin::showFillFinished(const QString &caption)
{
    FillCaption = caption;
    // The clock stops but SetFilling(false) keeps the grid busy until the user decides what to do
    // with the result.
    FillTimer->stop();
    FillState = flFinished;
    SetFilling(false);
    if (Main && Main->ActivePuzzle() == this)
        Main->SetFillToolbar(flFinished);
}

void TCWWin::endFill(bool refill, bool noFit)
{
    FillState = flIdle;
    // Selecting is turned back on before the selection the fill left is cleared.
    Grid->Selecting = true;
    Grid->ClearSelection();
    // With several windows filling, the tool bar follows the active one.
    if (Main && Main->ActivePuzzle() == this) {
        Main->SetFillToolbar(flIdle);
        if (Main->StatusPanel1)
            Main->StatusPanel1->clear();
    }
    FillEnded();
    // Queued, so the refill dialog opens after endFill and its caller have returned rather than
    // inside them.
    if (refill)
        QMetaObject::invokeMethod(
            this, [this, noFit] { WMRefill(noFit); }, Qt::QueuedConnection);
}

void TCWWin::showFillError(const QString &text, const QString &caption)
{
    fillError(this, text, caption);
}

void TCWWin::fillBeep()
{
    QApplication::beep();
}

void TCWWin::FillEnded()
{
    // Clearing Fill first ends the fill for every check made from here on, including the queued
    // cleanup below.
    Fill = nullptr;
    FillTimer->stop();
    Grid->UpdateStatus();
    SetFilling(true);
    // The thread has one step left after this; it is freed once it is done
    // (or by the next fill, or with the window).
    TFillThread *ended = m_fillThread.get();
    QMetaObject::invokeMethod(
        this,
        [this, ended] {
            // A fill started in the meantime owns m_fillThread, so only the same thread with no
            // fill running is freed.
            if (!Fill && m_fillThread.get() == ended)
                m_fillThread.reset();
        },
        Qt::QueuedConnection);
}

void TCWWin::SetFilling(bool enable)
{
    // Busy is the reverse of enable: a disabled window marks the grid busy, which insertFoundWord
    // also checks.
    Grid->Busy = !enable;
    GridControl->setFillIdle(enable);
    updateCommands();
    if (enable) {
        unsetCursor();
        GridControl->unsetCursor();
    } else {
        setCursor(Qt::WaitCursor);
        GridControl->setCursor(Qt::WaitCursor);
    }
}

void TCWWin::TimePassed()
{
    // The seconds count even while another puzzle is active; only their display waits.
    ++FillSeconds;
    if (Main->ActivePuzzle() == this)
        ShowFillTime();
}

void TCWWin::ShowFillTime()
{
    Main->StatusPanel0->setText(fillTimeText(FillSeconds));
}

void TCWWin::SetFillPriority(int position)
{
    if (Fill)
        Fill->SetPriority(position);
}

void TCWWin::Undo1Click()
{
    // Undo is refused both while filling and while a finished fill awaits its decision.
    if (FillState != flIdle)
        return;
    Grid->Undo();
}

void TCWWin::StartFillDialog(bool NoFit)
{
    if (mayStartFill(QStringLiteral("Fill")))
        runFillDialog(NoFit);
}
