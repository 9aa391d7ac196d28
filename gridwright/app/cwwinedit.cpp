// The Edit menu's word commands, and the commands offered as the window's
// state changes.

#include "cwwin.h"

#include "gridwright/clues/dictionarylib.h"
#include "gridwright/core/commandstate.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/pasteimage.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "gridwright/core/wordclipboard.h"
#include "ui_cwwin.h"

#include "platform/codepage.h"
#include "platform/ui/messagebox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMimeData>

void TCWWin::connectEditCommands()
{
    // Beside the menus' own keys, the desktop's usual ones where no other
    // command of the window has them: Ctrl+Z undoes as on any Linux desktop,
    // while Shift+Del stays Delete word.
    QList<QKeySequence> taken;
    for (QAction *item : findChildren<QAction *>())
        taken += item->shortcuts();
    const auto withStandard = [&](QAction *item, QKeySequence::StandardKey key) {
        QList<QKeySequence> keys = item->shortcuts();
        for (const QKeySequence &extra : QKeySequence::keyBindings(key)) {
            if (!taken.contains(extra)) {
                keys << extra;
                taken << extra;
            }
        }
        item->setShortcuts(keys);
    };
    withStandard(ui->Undo1, QKeySequence::Undo);
    withStandard(ui->Cut, QKeySequence::Cut);
    withStandard(ui->Copy, QKeySequence::Copy);
    withStandard(ui->Paste, QKeySequence::Paste);

    // A hidden item counts as disabled; the state shows them as it needs.
    for (QAction *item :
         { ui->Cut, ui->Copy, ui->Paste, ui->DeleteMenu, ui->DoAcMen, ui->DoDownMen }) {
        item->setVisible(true);
        item->setEnabled(true);
    }
    connect(ui->Cut, &QAction::triggered, this, [this] { CopyWord(true); });
    connect(ui->Copy, &QAction::triggered, this, [this] { CopyWord(false); });
    connect(ui->Paste, &QAction::triggered, this, &TCWWin::DoPaste);
    connect(ui->DeleteMenu, &QAction::triggered, this, &TCWWin::DeleteMenuClick);
    connect(ui->DoAcMen, &QAction::triggered, this, [this] { DoAcMenClick(ui->DoAcMen); });
    connect(ui->DoDownMen, &QAction::triggered, this, [this] { DoAcMenClick(ui->DoDownMen); });
    ui->DoAcMen->setStatusTip(QStringLiteral("Continue this word in across direction"));
    ui->DoDownMen->setStatusTip(QStringLiteral("Continue this word in the down direction"));
}

void TCWWin::connectCommandStates()
{
    for (int i = 0; i < CommandCount; ++i) {
        const char *name = CommandItemName(TCommand(i));
        QAction *item = findChild<QAction *>(QLatin1String(name));
        if (!item) {
            if (auto *menu = findChild<QMenu *>(QLatin1String(name)))
                item = menu->menuAction();
        }
        Q_ASSERT(item);
        m_commandItems[size_t(i)] = item;
    }
    // Wired above without being enabled: what they offer follows the state.
    for (QAction *item : { ui->Pasteimage1, ui->ClearLetters1, ui->NewCodeMen, ui->ResortMen,
                           ui->LinkMenu, ui->a2, ui->StopMenu, ui->e1, ui->a1, ui->RefillMenu })
        item->setEnabled(true);
    // The window's parts enable the items they wire; the rest wait for
    // their commands.
    for (int i = 0; i < CommandCount; ++i)
        m_wired[size_t(i)] = m_commandItems[size_t(i)]->isEnabled();
    QClipboard *clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, [this] {
        readClipboardState();
        updateCommands();
    });
    readClipboardState();
    // A shortcut reaches its command without the menu being opened, so the
    // commands follow every change, not only the opening of a menu.
    connect(GridControl, &TGridControl::stateChanged, this, &TCWWin::scheduleCommandUpdate);
    for (QMenu *menu : findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, &TCWWin::updateCommands);
    for (QAction *item : findChildren<QAction *>())
        connect(item, &QAction::triggered, this, &TCWWin::scheduleCommandUpdate);
    updateCommands();
}

void TCWWin::readClipboardState()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    m_clipboardHasText = data && data->hasText();
    m_clipboardHasPicture = TPasteImage::CanPaste(data);
}

void TCWWin::scheduleCommandUpdate()
{
    // Many squares change in one command; the commands follow once.
    if (m_commandUpdatePending)
        return;
    m_commandUpdatePending = true;
    QMetaObject::invokeMethod(this, &TCWWin::updateCommands, Qt::QueuedConnection);
}

void TCWWin::updateCommands()
{
    m_commandUpdatePending = false;
    TWindowState state = GridWindowState(*Grid);
    state.Fill = FillState;
    state.ClipboardHasText = m_clipboardHasText;
    state.ClipboardHasPicture = m_clipboardHasPicture;
    state.DictionaryLoaded = dictionary() != nullptr;
    const TCommandStates states = CommandStates(state);
    for (int i = 0; i < CommandCount; ++i) {
        QAction *item = m_commandItems[size_t(i)];
        item->setEnabled(states.Enabled[size_t(i)] && m_wired[size_t(i)]);
        item->setVisible(states.Visible[size_t(i)]);
    }
    ui->DoAcMen->setText(states.ContinueAcrossCaption);
    ui->DoDownMen->setText(states.ContinueDownCaption);
    ui->RemBlockMen->setText(states.RemoveAllBlocksCaption);
}

void TCWWin::CopyWord(bool cut)
{
    if (FillState != flIdle || Grid->CursorSquare()->SquareType != sqLetter)
        return;
    if (cut && Grid->EditLocked())
        return;
    QGuiApplication::clipboard()->setText(CopyWordText(*Grid));
    if (cut)
        Grid->DeleteWord();
}

void TCWWin::DoPaste()
{
    if (FillState != flIdle || Grid->EditLocked() || Grid->CursorSquare()->SquareType != sqLetter)
        return;
    // Nothing to paste, or no room, changes nothing and says nothing.
    PasteWord(*Grid, QGuiApplication::clipboard()->text());
}

bool TCWWin::insertFoundWord(const QString &word, QWidget *messageParent)
{
    TGrid &grid = *Grid;
    // A running fill owns the letters of the grid until it ends.
    if (FillState != flIdle || grid.Busy) {
        platform::messageBox(messageParent,
                             QStringLiteral("The word cannot be inserted while the puzzle is "
                                            "being filled. It has been copied."),
                             QStringLiteral("Find Words"), QMessageBox::Warning);
        return false;
    }
    if (grid.EditLocked())
        return false;
    bool across = grid.Across;
    if (grid.GetWord(grid.CursorPos, across, false).size() < 2)
        across = !across;
    bool ok = true;
    const std::string bytes = platform::defaultCodePage().fromQString(QLocale().toUpper(word), &ok);
    grid.PutWord(across, QByteArray::fromStdString(bytes), true);
    return true;
}

void TCWWin::DeleteMenuClick()
{
    if (FillState != flIdle || Grid->EditLocked())
        return;
    Grid->DeleteWord();
}

void TCWWin::DoAcMenClick(QAction *item)
{
    if (FillState != flIdle || Grid->EditLocked())
        return;
    Grid->ContinueWord(item->property("Tag").toInt() == 1);
    GridControl->update();
}
