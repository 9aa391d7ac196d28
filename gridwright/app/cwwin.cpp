#include "cwwin.h"

#include "gridwright/clues/ui/cluepropdi.h"
#include "gridwright/clues/ui/linkwordsdi.h"
#include "gridwright/core/colors.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "gridwright/core/windowfit.h"
#include "gridwright/words/fillthread.h"
#include "gridwright/words/ui/anagdi.h"
#include "gridwright/words/ui/listusagedi.h"
#include "gridwright/words/ui/puzwdscchangedi.h"
#include "mainwin.h"
#include "platform/ui/fontchooser.h"
#include "puzzlefiles.h"
#include "ui_cwwin.h"

#include "platform/abort.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRandomGenerator>

#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <algorithm>

TCWWin::TCWWin(int cols, int rows) : ui(std::make_unique<Ui::TCWWin>())
{
    ui->setupUi(this);
    // The menus are shown in the main window's menu bar, not in this one.
    ui->CWMenu->hide();
    // The fill keys act in this window only; several windows may fill.
    for (QAction *action : ui->FillMenu->actions()) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    ui->a2->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ui->a2);

    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);

    Grid = std::make_unique<TGrid>(cols, rows, QString());
    GridControl = new TGridControl(Grid.get(), ui->GridHolder);
    GridControl->move(Margin, Margin);
    ui->GridHolder->installEventFilter(this);
    // A puzzle behind the active one keeps its cursor to itself.
    connect(GridControl, &TGridControl::statusChanged, this, [this](const QString &text) {
        if (Main && Main->StatusPanel0 && Main->ActivePuzzle() == this)
            Main->StatusPanel0->setText(text);
    });

    // A quarter turn only ever fits a square grid.
    ui->Dual1->setEnabled(cols == rows);
    connectGridEditing();
    connectFill();
    connectClueDatabase();
    connectClueEditor();
    connectClueReview();
    connectWordCommands();
    connectImages();
    connectEditCommands();
    connectProperties();
    connectSquareProperties();

    connect(ui->Font1, &QAction::triggered, this, &TCWWin::Font1Click);
    connect(ui->LinkMenu, &QAction::triggered, this, [this] { LinkClues(*Grid, this); });
    ui->ClueFontMenu->setEnabled(true);
    connect(ui->ClueFontMenu, &QAction::triggered, this, [this] {
        if (Main)
            EditCluePropertiesCommand(*Grid, *Main, Main->settingsKeyOpener(), Main);
        // A new alphabet renumbers the squares of a codeword puzzle.
        GridControl->update();
    });
    // A new code and a new clue order are stored with the puzzle.
    connect(ui->NewCodeMen, &QAction::triggered, this, [this] {
        Grid->NewCode();
        Grid->Modified = true;
        if (Grid->PuzzleView)
            GridControl->update();
    });
    connect(ui->ResortMen, &QAction::triggered, this, [this] {
        Grid->ClueOrderSeed = std::int32_t(QRandomGenerator::global()->bounded(0x1000000));
        Grid->Modified = true;
    });
    setFocusProxy(GridControl);
    connectCommandStates();
}

void TCWWin::connectWordCommands()
{
    for (QAction *item : { ui->AutoFindMenu, ui->FindWord1, ui->Anagram1 })
        item->setEnabled(true);
    connect(ui->AutoFindMenu, &QAction::triggered, this,
            [this] { Grid->AutoFind(Grid->Across, false); });
    connect(ui->a2, &QAction::triggered, this, [this] { Grid->AutoFind(Grid->Across, true); });
    connect(ui->FindWord1, &QAction::triggered, this, [] {
        if (Main)
            Main->FindWord1Click();
    });
    connect(ui->Anagram1, &QAction::triggered, this, [] {
        if (TAnagDi *dialog = Main ? Main->anagDi() : nullptr)
            dialog->showForWord();
    });
    connect(ui->WordListManager1, &QAction::triggered, this, [] {
        if (Main)
            Main->ShowWordMan();
    });
    ui->WordListManager1->setEnabled(true);
    ui->ListUsageMenu->setEnabled(true);
    ui->PuzWdScoreMen->setEnabled(true);
    connect(ui->ListUsageMenu, &QAction::triggered, this, [this] {
        if (Main)
            EditListUsage(*Grid, Main->wordListRegistry(), *Main, Main->settingsKeyOpener(), Main);
    });
    connect(ui->PuzWdScoreMen, &QAction::triggered, this,
            [this] { platform::runCommand(Main, [this] { PuzWdScoreMenClick(*Grid, Main); }); });
}

TCWWin::~TCWWin()
{
    // A fill still running stops first; then the grid's control goes while
    // the grid it observes is still there.
    m_fillThread.reset();
    delete GridControl;
}

TCWWin *TCWWin::Create(int cols, int rows)
{
    // Nothing of the new window may flash before its puzzle is read.
    const bool mainVisible = Main->isVisible();
    if (mainVisible)
        Main->setUpdatesEnabled(false);
    auto *window = addToMainWindow(new TCWWin(cols, rows));
    if (mainVisible)
        Main->setUpdatesEnabled(true);
    return window;
}

TCWWin *TCWWin::addToMainWindow(TCWWin *window)
{
    QMdiSubWindow *sub = Main->mdiArea()->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window shown maximised never had a size of its own: restored, it
    // would come back at the area's size for a new window.
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, window,
                     [window](Qt::WindowStates before, Qt::WindowStates now) {
                         if ((before & Qt::WindowMaximized)
                             && !(now & (Qt::WindowMaximized | Qt::WindowMinimized)))
                             window->fitSubWindow(window->subWindow()->size());
                     });
    sub->hide();
    Main->ShowPuzzleControls(true);
    return window;
}

QMdiSubWindow *TCWWin::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

QList<QMenu *> TCWWin::mergedMenus() const
{
    return { ui->EditMenu, ui->GridMenu, ui->WordsMenu, ui->ClueMenu };
}

void TCWWin::SetCellSize(int cellSize)
{
    GridControl->SetCellSize(cellSize);
    ui->GridHolder->resize(GridControl->width() + 2 * Margin, GridControl->height() + 2 * Margin);
    GridControl->move(Margin, Margin);
    ui->ClientArea->horizontalScrollBar()->setSingleStep(cellSize);
    ui->ClientArea->verticalScrollBar()->setSingleStep(cellSize);
}

namespace {

// Fits the main window again once its frame is first on the screen: only
// then does the window system tell how large the frame is, and a window
// fitted before that was fitted as if it had none.
class RefitWhenFramed : public QObject
{
public:
    RefitWhenFramed(QWidget *main, TCWWin *puzzle) : QObject(main), m_puzzle(puzzle)
    {
        setObjectName(Name);
        main->installEventFilter(this);
    }

    static constexpr const char *Name = "refitWhenFramed";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
            return false;
        auto *main = static_cast<QWidget *>(watched);
        if (!main->isVisible() || main->frameGeometry().size() == main->size())
            return false;
        main->removeEventFilter(this);
        deleteLater();
        // Not from inside the frame's own event.
        QMetaObject::invokeMethod(
            main,
            [puzzle = m_puzzle] {
                if (puzzle && Main->PuzzleWindows() == QList<TCWWin *> { puzzle.data() })
                    puzzle->FitMainWindow();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<TCWWin> m_puzzle;
};

} // namespace

void TCWWin::FitMainWindow()
{
    const QList<TCWWin *> windows = Main->PuzzleWindows();
    // The other window that counts is the one worked in, the topmost of the
    // others, not the last one opened.
    const QList<QMdiSubWindow *> stack = Main->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    const auto front = std::find_if(stack.rbegin(), stack.rend(), [this](QMdiSubWindow *sub) {
        return sub != subWindow() && qobject_cast<TCWWin *>(sub->widget());
    });
    const TCWWin *other
        = front == stack.rend() ? nullptr : qobject_cast<TCWWin *>((*front)->widget());
    // An untouched start-up puzzle does not count: it is about to go.
    const bool alone = windows.size() < 2
        || (windows.size() == 2 && other && other->windowTitle() == QStringLiteral("Untitled")
            && !other->Grid->Modified);

    // Also at start-up, before the main window is first shown: the first
    // puzzle of a run decides its size, not the size saved at the last exit.
    if (alone) {
        QScreen *screen = Main->screen();
        const QRect available = screen->availableGeometry();
        const QRect frame = Main->frameGeometry();
        WindowFitInput in;
        in.gridSize = GridControl->size();
        in.margin = Margin;
        in.chromeHeight = Main->chromeHeight();
        // The menu bar is measured with this window's menus in it.
        Main->mergeMenus(subWindow());
        in.minClientWidth = std::max(MinFitClientWidth, Main->menuBarWidth());
        // Below its least size the frame would be grown as it is first
        // shown, and the window system would then place it by its inside,
        // with the title bar above the screen.
        const QSize least = Main->minimumSizeHint().expandedTo(Main->minimumSize());
        in.minClientWidth = std::max(in.minClientWidth, least.width());
        in.minClientHeight = least.height();
        in.frame = frame.translated(-available.topLeft());
        in.frameExtra = frame.size() - Main->geometry().size();
        in.maxWidth = available.width();
        in.maxHeight = available.height();
        const QRect fitted = fitMainWindow(in).translated(available.topLeft());
        Main->resize(fitted.size() - in.frameExtra);
        Main->move(fitted.topLeft());
        if (!Main->isVisible()
            && !Main->findChild<QObject *>(RefitWhenFramed::Name, Qt::FindDirectChildrenOnly))
            new RefitWhenFramed(Main, this);
    }

    // When the other window is maximised this one must be too: the area
    // maximises it as it comes to the front, too late for its size.
    if (windows.size() < 2 || (other && other->subWindow()->isMaximized()))
        subWindow()->setWindowState(subWindow()->windowState() | Qt::WindowMaximized);
}

void TCWWin::fitSubWindow(QSize atLeast)
{
    QMdiSubWindow *sub = subWindow();
    const QSize area = Main->mdiArea()->viewport()->size();
    const QSize fitted = fittedSubWindowSize().expandedTo(atLeast).boundedTo(area);
    // It moves up and left where that makes room.
    const QPoint at(std::clamp(sub->x(), 0, area.width() - fitted.width()),
                    std::clamp(sub->y(), 0, area.height() - fitted.height()));
    sub->setGeometry(QRect(at, fitted));
}

QSize TCWWin::fittedSize() const
{
    return ui->GridHolder->size();
}

QSize TCWWin::fittedSubWindowSize() const
{
    const QMdiSubWindow *sub = subWindow();
    const QSize frame = sub->size() - size();
    return (fittedSize() + frame).expandedTo(sub->minimumSizeHint());
}

void TCWWin::Show()
{
    QMdiSubWindow *sub = subWindow();
    if (sub->isMaximized()) {
        sub->showMaximized();
    } else {
        // The area places a new window at a size of its own, too small to
        // show a grid.
        sub->show();
        fitSubWindow(QSize());
    }
    Main->mdiArea()->setActiveSubWindow(sub);
    GridControl->setFocus();
}

bool TCWWin::CLoseQuery()
{
    if (FillState != flIdle) {
        platform::messageBox(this,
                             QStringLiteral("You are in the middle of filling a grid.\r\n"
                                            "Stop the fill before quitting."),
                             QStringLiteral("Close Crossword"), QMessageBox::Critical);
        return false;
    }
    if (Grid->Modified) {
        const auto answer = platform::messageBox(
            this, QStringLiteral("Do you wish to save %1?").arg(windowTitle()),
            QStringLiteral("Crossword has changed"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return false;
        // A save that was cancelled or failed keeps the window, so the
        // puzzle is not lost.
        if (answer == QMessageBox::Yes) {
            bool saved = false;
            if (!platform::runCommand(this, [&] { saved = FileSaveClick(); }) || !saved)
                return false;
        }
    }
    return true;
}

void TCWWin::addToRecentFiles() const
{
    if (!isNeverSavedName(Grid->FileName))
        Main->AddRecentFile(Grid->FileName);
}

void TCWWin::BringForward()
{
    QMdiSubWindow *sub = subWindow();
    if (sub->isMinimized())
        sub->showNormal();
    Main->mdiArea()->setActiveSubWindow(sub);
    GridControl->setFocus();
}

void TCWWin::closeEvent(QCloseEvent *event)
{
    if (!m_closeAgreed && !CLoseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    DoClose();
}

void TCWWin::DoClose()
{
    addToRecentFiles();
    Main->ShowPuzzleControls(false);
}

void TCWWin::Font1Click()
{
    FontChooser dialog(Main);
    const QFont original = GridControl->GetGridFont();
    dialog.setCurrentFont(original);
    dialog.setColor(toQColor(Grid->GridFontColor));
    dialog.setCharSet(Grid->GridFontCharSet);
    connect(&dialog, &FontChooser::applied, Main, &TMain::ApplyFont);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Grid->Modified = true;
    Grid->GridFontColor = toTColor(dialog.color());
    // The letters stay the bytes they are, as the word lists that filled
    // them hold them: the set says how they read.
    Grid->GridFontCharSet = dialog.charSet();
    // The letter size follows the grid's ratios, never the dialog.
    GridControl->SetGridFont(withSizeOf(dialog.currentFont(), original));
}
