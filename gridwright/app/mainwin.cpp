#include "mainwin.h"
#include "gridwright/core/gridhost.h"

#include "cwwin.h"
#include "gridwright/core/colors.h"
#include "gridwright/core/commandline.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/ui/aboutdi.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "gridwright/core/ui/help.h"
#include "platform/ui/fontchooser.h"
#include "ui_mainwin.h"

#include "gridwright/clues/dictionarylib.h"
#include "gridwright/clues/ui/editdi.h"
#include "gridwright/output/ui/mainheaderdi.h"
#include "gridwright/output/ui/pagesetupdi.h"
#include "gridwright/words/ui/anagdi.h"
#include "gridwright/words/ui/findworddi.h"
#include "gridwright/words/ui/findworddi1.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistregistry.h"
#include "gridwright/words/wordlistrewrite.h"

#include "platform/abort.h"
#include "platform/codepage.h"
#include "platform/datadirs.h"
#include "platform/settingsstore.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>

#include <algorithm>

TMain *Main = nullptr;

// The program's lists as the dialogs that search them see them.
class TMain::ListRegistry : public TWordListRegistry
{
public:
    explicit ListRegistry(const TMain &main) : m_main(main) { }

    TWordListEntries lists() const override
    {
        TWordListEntries lists;
        for (const auto &list : m_main.WordLists)
            lists.append({ list->GetName(), list.get() });
        return lists;
    }

private:
    const TMain &m_main;
};

// The grids read the main window's settings and lists.
class TMain::GridHost : public TGridHost
{
public:
    explicit GridHost(const TMain &main) : m_main(main) { }

    TColor SelectedBackground() const override { return m_main.SelectedBackground; }
    TColor SelectedForeground() const override { return m_main.SelectedForeground; }
    TColor CursorColor() const override { return m_main.CursorColor; }
    bool AutofindAlternatives() const override { return m_main.AutofindAlternatives; }
    bool CheckIntersects() const override { return m_main.CheckIntersects; }
    TWordListEntries WordLists() const override { return m_main.wordListRegistry().lists(); }
    QByteArray ChooseWord(TGrid &, const TAutoFindRequest &request) override
    {
        TFindWordDi *dialog = m_main.findWordDi();
        return dialog ? dialog->ShowFindWordDialog(request) : QByteArray();
    }
    void ShowFindWords(TGrid &grid, int maxLength, const QString &pattern) override
    {
        TFindWordDi1 *dialog = m_main.findWordDi1();
        if (!dialog)
            return;
        TCWWin *window = nullptr;
        for (TCWWin *w : m_main.PuzzleWindows()) {
            if (w->Grid.get() == &grid)
                window = w;
        }
        dialog->ensureLists();
        dialog->SetGrid(window);
        dialog->searchPrefix(pattern, maxLength);
    }
    void EditSquareProperties(TGrid &grid) override
    {
        for (TCWWin *w : m_main.PuzzleWindows()) {
            if (w->Grid.get() == &grid)
                w->EditSquareProperties();
        }
    }

private:
    const TMain &m_main;
};

TMain::TMain(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::TMain>())
{
    Main = this;
    m_gridHost = std::make_unique<GridHost>(*this);
    m_listRegistry = std::make_unique<ListRegistry>(*this);
    m_previousGridHost = setGridHost(m_gridHost.get());
    ui->setupUi(this);
    m_frameTitle = windowTitle();
    // Start-up changes the current folder, so file names given relative to
    // the folder the program was started in are resolved now.
    CommandLine = absoluteArguments(QCoreApplication::arguments().mid(1), QDir::currentPath());

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setFixedWidth(50);
    StatusPanel0->setAlignment(Qt::AlignCenter);
    StatusPanel1 = new QLabel(this);
    ui->TheBar->addWidget(StatusPanel0);
    ui->TheBar->addWidget(StatusPanel1, 1);

    const struct
    {
        QToolButton *button;
        QStyle::StandardPixmap glyph;
    } glyphs[] = {
        { ui->SpeedButton1, QStyle::SP_MessageBoxQuestion },
        { ui->SpeedButton2, QStyle::SP_DialogOpenButton },
        { ui->SaveButton, QStyle::SP_DialogSaveButton },
        { ui->FindButton, QStyle::SP_FileDialogContentsView },
        { ui->AutoFindButton, QStyle::SP_MediaPlay },
        { ui->ChangeDirecButton, QStyle::SP_BrowserReload },
        { ui->UndoButton, QStyle::SP_ArrowBack },
        { ui->EditClueButton, QStyle::SP_FileDialogDetailedView },
        { ui->PropertyButton, QStyle::SP_FileDialogInfoView },
    };
    for (const auto &g : glyphs)
        g.button->setIcon(style()->standardIcon(g.glyph));
    // The fill controls belong to a running fill.
    for (QWidget *w :
         { static_cast<QWidget *>(ui->Label1), static_cast<QWidget *>(ui->FillPriority),
           static_cast<QWidget *>(ui->Button1), static_cast<QWidget *>(ui->Button2),
           static_cast<QWidget *>(ui->Button3) })
        w->hide();

    connect(ui->Close1, &QAction::triggered, this, &TMain::Close1Click);
    connect(ui->Exit1, &QAction::triggered, this, &TMain::Exit1Click);
    connect(ui->Minimize1, &QAction::triggered, this, &TMain::DoTile);
    connect(ui->Tiletoptobottom1, &QAction::triggered, this, &TMain::Tiletoptobottom1Click);
    connect(ui->Maximize1, &QAction::triggered, this, &TMain::DoCascade);
    connect(ui->About1, &QAction::triggered, this, &TMain::About1Click);
    connect(ui->ContentstF11, &QAction::triggered, this, &TMain::ContentstF11Click);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TMain::ContentstF11Click);
    connect(ui->Keyboard1, &QAction::triggered, this, &TMain::Keyboard1Click);
    connect(ui->Mouse1, &QAction::triggered, this, &TMain::Mouse1Click);
    ui->FindWord1->setEnabled(true);
    ui->Anagrams1->setEnabled(true);
    ui->WordListManager1->setEnabled(true);
    connect(ui->FindWord1, &QAction::triggered, this, &TMain::FindWord1Click);
    connect(ui->WordListManager1, &QAction::triggered, this, &TMain::ShowWordMan);
    connect(ui->Anagrams1, &QAction::triggered, this, [this] {
        if (m_anagDi)
            m_anagDi->showForWord();
    });
    connect(ui->FindButton, &QToolButton::clicked, this, &TMain::AutoFind);
    connect(ui->ChangeDirecButton, &QToolButton::clicked, this, &TMain::DoChangeDirec);
    connect(ui->UndoButton, &QToolButton::clicked, this, &TMain::DoUndo);
    ui->EditClueButton->setEnabled(true);
    connect(ui->EditClueButton, &QToolButton::clicked, this, [this] {
        if (TCWWin *active = ActivePuzzle())
            active->EditClue();
    });
    ui->PropertyButton->setEnabled(true);
    connect(ui->PropertyButton, &QToolButton::clicked, this, [this] {
        if (TCWWin *active = ActivePuzzle())
            active->EditSquareProperties();
    });
    connect(ui->Printersetup1, &QAction::triggered, this, &TMain::Printersetup1Click);
    connect(ui->Pagesetup1, &QAction::triggered, this, &TMain::Pagesetup1Click);
    connect(ui->Headers1, &QAction::triggered, this,
            [this] { m_mainHeaderDi->EditHeaders(SettingsFile); });
    connect(ui->Print1, &QAction::triggered, this, [this] {
        if (TCWWin *active = ActivePuzzle())
            active->Print1Click();
    });
    connect(ui->Export1, &QAction::triggered, this, [this] {
        if (TCWWin *active = ActivePuzzle())
            active->Export1Click();
    });
    ui->Information1->setEnabled(true);
    ui->Statistics1->setEnabled(true);
    connect(ui->Information1, &QAction::triggered, this, [this] {
        if (TCWWin *active = ActivePuzzle())
            active->ShowInformation();
    });
    connect(ui->Statistics1, &QAction::triggered, this, [this] {
        if (TCWWin *active = ActivePuzzle())
            active->ShowStatistics();
    });
    connect(ui->Copytoclipboard1, &QMenu::aboutToShow, this, &TMain::Copytoclipboard1Click);
    // The picture items copy pictures, the list items rich text.
    for (QAction *item :
         { ui->Puzzle1, ui->Solution1, ui->NumberedSolution1, ui->LetterGridMen,
           ui->LetterGridSolMen, ui->Clues1, ui->Answers1, ui->Explanations1, ui->FillinWords1 }) {
        connect(item, &QAction::triggered, this, [this, item] {
            if (TCWWin *active = ActivePuzzle())
                active->DoClipboardCopy(item->property("Tag").toInt());
        });
    }
    connect(ui->FileMenu, &QMenu::aboutToShow, this, &TMain::FileMenuClick);
    ui->Preferences1->setEnabled(true);
    connect(ui->Preferences1, &QAction::triggered, this, &TMain::EditPref);
    connect(ui->WindowMenu1, &QMenu::aboutToShow, this, &TMain::updateWindowMenu);
    connect(ui->MdiArea, &QMdiArea::subWindowActivated, this, &TMain::mergeMenus);
    connectFileCommands();
    connectRecentFiles();
    connectFillControls();

    DoCreate();
}

TMain::~TMain()
{
    // The dialogs go before the lists and settings they were handed: a
    // running anagram search stops while its list is still there.
    deleteStartupForms();
    DoDestroy();
    // The puzzle windows go first, while the menus they share are still
    // here; they were asked already, or the program was told to end.
    disconnect(ui->MdiArea, nullptr, this, nullptr);
    qDeleteAll(ui->MdiArea->subWindowList());
    if (Main == this)
        Main = nullptr;
    if (&gridHost() == m_gridHost.get())
        setGridHost(m_previousGridHost);
}

std::unique_ptr<platform::SettingsKey> TMain::OpenSettingsKey()
{
    auto key = std::make_unique<platform::SettingsKey>(SettingsKeyPath);
    if (key->isOpen())
        return key;
    platform::messageBox(this, QStringLiteral("Gridwright has not been installed correctly"),
                         QStringLiteral("Error"), QMessageBox::Critical);
    SettingsFailed = true;
    return nullptr;
}

SettingsKeyOpener TMain::settingsKeyOpener()
{
    return [this] { return OpenSettingsKey(); };
}

void TMain::DoCreate()
{
    RecentFiles.clear();

    const std::unique_ptr<platform::SettingsKey> key = OpenSettingsKey();
    if (!key)
        return; // the program ends with exit code 1

    // The user's data folder stands in for the folder the program runs
    // from: lists, templates and the page-headers file live there.
    ProgramDir = platform::userDataDir(QStringLiteral("gridwright"));
    if (ProgramDir.isEmpty())
        ProgramDir = platform::sharedDataDir(QStringLiteral("gridwright"));

    readMainSettings(*key, *this, ProgramDir);

    // A size saved on a larger screen must still fit this one.
    const QSize screenSize = screen()->availableGeometry().size();
    resize(std::clamp(WindowWidth, 100, std::max(100, screenSize.width())),
           std::clamp(WindowHeight, 100, std::max(100, screenSize.height())));
    enterPuzzleDir(PuzzleDir, ProgramDir);

    // The shipped Default list comes into the list folder on the first run,
    // before the spelling question rescores it.
    if (UseCount == 0)
        platform::ensureUserCopy(QStringLiteral("gridwright"), QStringLiteral("Default.LST"));
    // The shipped Default template likewise, and again whenever the folder
    // has no template left, since new puzzles cannot be made without one.
    if (UseCount == 0 || platform::filesWithExtension(ProgramDir, QStringLiteral("CTM")).isEmpty())
        platform::ensureUserCopy(QStringLiteral("gridwright"), QStringLiteral("Default.CTM"));
    LoadWordLists();
    LoadTemplates();
    UpdateRecentMenu();

    QMetaObject::invokeMethod(this, &TMain::WMAfterCreate, Qt::QueuedConnection);
}

void TMain::LoadWordLists()
{
    WordLists = LoadWordListFolder(ListDir);
}

int TMain::WordListIndex(const QString &name) const
{
    for (size_t i = 0; i < WordLists.size(); ++i) {
        if (WordLists[i]->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

TWordList *TMain::FindWordList(const QString &name) const
{
    const int index = WordListIndex(name);
    return index < 0 ? nullptr : WordLists[size_t(index)].get();
}

const TWordListRegistry &TMain::wordListRegistry() const
{
    return *m_listRegistry;
}

void TMain::SetDefaultListSpelling(bool american)
{
    TWordList *list = FindWordList(QStringLiteral("Default"));
    if (!list)
        return;
    // The shipped list tells each word's spelling class, whatever scores an
    // earlier answer to the question gave this copy. A failure leaves the list
    // as it was; the program goes on without the change.
    platform::runCommand(this, [&] {
        SetSpellingScores(*list, american,
                          platform::sharedDataDir(QStringLiteral("gridwright"))
                              + QStringLiteral("/Default.LST"));
    });
}

QString TMain::defaultTemplateFailure(const std::exception &failure) const
{
    QString reason;
    if (!Templates.find(DefTemplate))
        reason = QStringLiteral("No such template in ") + QDir::toNativeSeparators(TemplateDir);
    else if (const auto *unread = dynamic_cast<const ECannotOpenFile *>(&failure))
        reason = unread->reason();
    else if (const auto *refused = dynamic_cast<const ERefusedFile *>(&failure))
        reason = refused->reason(); // told in a box of its own; the template is named here
    else if (const auto *error = dynamic_cast<const platform::Error *>(&failure))
        reason = error->message();
    else if (!dynamic_cast<const platform::SilentAbort *>(&failure))
        reason = QString::fromUtf8(failure.what());
    const QString message = QStringLiteral("Could not open default template: ") + DefTemplate;
    return reason.isEmpty() ? message : message + QStringLiteral(": ") + reason;
}

void TMain::WMAfterCreate()
{
    if (m_afterCreateDone)
        return;
    m_afterCreateDone = true;
    // However the start-up ends, requests that waited for it may run then.
    const auto startedUp = qScopeGuard([this] { m_startedUp = true; });
    BindDictionary(TDictionaryLibrary::DefaultName);

    const auto showFrame = [this] {
        show();
        // A maximised puzzle named while the frame was hidden has not put
        // its name in the frame's title yet.
        if (QMdiSubWindow *sub = ui->MdiArea->activeSubWindow()) {
            // Shown together, each maximised puzzle put its name in the
            // frame's title and took the title before it for the frame's
            // own; the one in front takes it again from the frame's own.
            if (sub->isMaximized() && PuzzleWindows().size() > 1) {
                sub->showNormal();
                setWindowTitle(m_frameTitle);
                sub->showMaximized();
            }
            QEvent titleChange(QEvent::WindowTitleChange);
            QCoreApplication::sendEvent(sub->widget(), &titleChange);
        }
        if (Splash) {
            Splash->hide();
            Splash->deleteLater();
            Splash = nullptr;
        }
    };

    if (startsWithoutPuzzle(CommandLine)) {
        ShowPuzzleControls(false);
        showFrame();
        return;
    }

    CouldNotOpen failure;
    const ArgumentOpenResult opened
        = openArgumentsInOrder(CommandLine, [this, &failure](const QString &name) {
              failure = openNamedPuzzle(name);
              return failure.isEmpty();
          });
    if (!opened.failed.isEmpty())
        platform::messageBox(this, failure.shown, QStringLiteral("Error"), QMessageBox::Critical);

    if (opened.opened == 0) {
        try {
            TCWWin *window = nullptr;
            NewFromDefaultTemplate(window);
            window->setWindowTitle(QStringLiteral("Untitled"));
            window->Grid->FileName = QStringLiteral("Untitled");
            UntitledCount = 1;
        } catch (const std::exception &failure) {
            platform::messageBox(this, defaultTemplateFailure(failure),
                                 QStringLiteral("Open Error"), QMessageBox::Critical);
            ShowPuzzleControls(false);
        }
    }

    QCoreApplication::processEvents();
    showFrame();

    if (UseCount == 0)
        FirstRunSetup();
}

void TMain::FirstRunSetup()
{
    const TInstallDi::Choice choice = askSpelling(this);
    if (choice == TInstallDi::Cancelled) {
        // Nothing is written, so the question comes again at the next start.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    const bool british = choice == TInstallDi::British;
    const bool hasDefault = FindWordList(QStringLiteral("Default")) != nullptr;
    if (hasDefault)
        SetDefaultListSpelling(!british);
    // The anagram finder uses the Default list, as the settings the program
    // installs say, unless a list was chosen before.
    const bool setAnagramList = hasDefault && AnagramList.isEmpty();
    if (setAnagramList)
        AnagramList = QStringLiteral("Default");
    if (const auto key = OpenSettingsKey()) {
        const platform::SettingsKey::Batch batch(*key);
        key->writeInteger(QStringLiteral("Use Count"), 1);
        key->writeInteger(QStringLiteral("British English"), british ? 1 : 0);
        if (setAnagramList)
            key->writeString(QStringLiteral("Anagram List"), AnagramList);
    }
    UseCount = 1;
    BritishEnglish = british;
}

void TMain::BindDictionary(const QString &library)
{
    ReleaseDictionary();
    // The main window as the library sees it: nothing is expected there.
    static LxdrWindow applicationWindow { sizeof(LxdrWindow), nullptr,
                                          [](LxdrWindow *, uint32_t, uintptr_t, intptr_t) {} };
    m_dictionary = TDictionaryLibrary::Bind(library, &applicationWindow);
    if (m_editDi)
        m_editDi->setDictionary(m_dictionary.get());
}

void TMain::ReleaseDictionary()
{
    if (!m_dictionary)
        return;
    m_dictionary->Release();
    if (m_editDi)
        m_editDi->setDictionary(nullptr);
    m_dictionary.reset();
}

void TMain::DoDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    ReleaseDictionary();
    WordLists.clear();
    Templates.clear();
    if (!SettingsFailed) {
        if (const auto key = OpenSettingsKey())
            writeShutdownSettings(*key, width(), height(), QDir::currentPath(), RecentFiles);
    }
}

QList<QAction *> TMain::puzzleFileItems() const
{
    return ui->FileMenu->actions().mid(2, 15);
}

void TMain::ShowPuzzleControls(bool show)
{
    if (PuzzleWindows().size() > 1)
        return;
    for (QWidget *w : { ui->SaveButton, ui->FindButton, ui->AutoFindButton, ui->ChangeDirecButton,
                        ui->UndoButton, ui->EditClueButton, ui->PropertyButton })
        w->setVisible(show);
    ui->WindowMenu1->menuAction()->setVisible(show);
    for (QAction *action : puzzleFileItems())
        action->setVisible(show);
}

bool TMain::puzzleFileItemsEnabled() const
{
    // Export and the copies too: they would clear the fill's selection,
    // and with it the letters waiting for Accept.
    const TCWWin *active = ActivePuzzle();
    return !active || active->FillState == flIdle;
}

void TMain::FileMenuClick()
{
    const bool enabled = puzzleFileItemsEnabled();
    for (QAction *action : puzzleFileItems())
        action->setEnabled(enabled);
}

QMdiArea *TMain::mdiArea() const
{
    return ui->MdiArea;
}

int TMain::menuBarWidth() const
{
    // The menu bar's own size hint stops at its current width, so the items
    // are measured one by one; a maximised puzzle window adds its icon and
    // three buttons.
    QMenuBar *bar = menuBar();
    const QStyle *st = bar->style();
    int width = 2 * st->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar)
        + 2 * st->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar);
    const int spacing = st->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar);
    for (QAction *action : bar->actions()) {
        if (!action->isVisible())
            continue;
        QStyleOptionMenuItem option;
        option.initFrom(bar);
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.text = action->text();
        const QSize text = bar->fontMetrics().size(Qt::TextShowMnemonic, action->text());
        width += st->sizeFromContents(QStyle::CT_MenuBarItem, &option, text, bar).width() + spacing;
    }
    return width + 4 * st->pixelMetric(QStyle::PM_TitleBarButtonSize, nullptr, bar);
}

int TMain::chromeHeight() const
{
    return menuBar()->sizeHint().height() + ui->ToolBar->height()
        + statusBar()->sizeHint().height();
}

QList<TCWWin *> TMain::PuzzleWindows() const
{
    QList<TCWWin *> windows;
    for (QMdiSubWindow *sub : ui->MdiArea->subWindowList()) {
        if (auto *window = qobject_cast<TCWWin *>(sub->widget()))
            windows << window;
    }
    return windows;
}

TCWWin *TMain::ActivePuzzle() const
{
    // The puzzle in front, also while another program or one of our dialogs
    // has the focus: the area then has no active window, yet a request from
    // the control channel or a dialog's Apply still means this puzzle.
    QMdiSubWindow *sub = ui->MdiArea->currentSubWindow();
    return sub ? qobject_cast<TCWWin *>(sub->widget()) : nullptr;
}

void TMain::mergeMenus(QMdiSubWindow *active)
{
    for (const QPointer<QMenu> &menu : std::as_const(m_mergedMenus))
        if (menu)
            ui->MainMenu->removeAction(menu->menuAction());
    m_mergedMenus.clear();
    auto *window = active ? qobject_cast<TCWWin *>(active->widget()) : nullptr;
    ui->WordsMenu->menuAction()->setVisible(!window);
    if (!window)
        return;
    for (QMenu *menu : window->mergedMenus()) {
        m_mergedMenus.append(menu);
        ui->MainMenu->insertAction(ui->OptionsMenu->menuAction(), menu->menuAction());
    }
}

void TMain::updateWindowMenu()
{
    for (QAction *action : std::as_const(m_windowListActions))
        delete action;
    m_windowListActions.clear();
    const QList<QMdiSubWindow *> subs = ui->MdiArea->subWindowList();
    if (subs.isEmpty())
        return;
    m_windowListActions << ui->WindowMenu1->addSeparator();
    int n = 0;
    for (QMdiSubWindow *sub : subs) {
        QAction *action = ui->WindowMenu1->addAction(
            QStringLiteral("&%1 %2").arg(++n).arg(sub->widget()->windowTitle()));
        action->setCheckable(true);
        action->setChecked(sub == ui->MdiArea->activeSubWindow());
        connect(action, &QAction::triggered, this,
                [this, sub] { ui->MdiArea->setActiveSubWindow(sub); });
        m_windowListActions << action;
    }
}

void TMain::ApplyFont(const QFont &font, const QColor &color)
{
    if (TCWWin *active = ActivePuzzle()) {
        active->Grid->GridFontColor = toTColor(color);
        active->GridControl->SetGridFont(withSizeOf(font, active->GridControl->GetGridFont()));
    }
}

void TMain::Close1Click()
{
    if (QMdiSubWindow *sub = ui->MdiArea->activeSubWindow())
        sub->close();
}

void TMain::Exit1Click()
{
    close();
}

namespace {

QList<QMdiSubWindow *> tileable(QMdiArea *area)
{
    QList<QMdiSubWindow *> subs;
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (sub->isVisible() && !sub->isMinimized())
            subs << sub;
    }
    return subs;
}

void tile(QMdiArea *area, Qt::Orientation orientation)
{
    const QList<QMdiSubWindow *> subs = tileable(area);
    if (subs.isEmpty())
        return;
    const QRect all = area->viewport()->rect();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        subs[i]->showNormal();
        if (orientation == Qt::Horizontal) {
            const int w = all.width() / n;
            subs[i]->setGeometry(i * w, 0, i == n - 1 ? all.width() - i * w : w, all.height());
        } else {
            const int h = all.height() / n;
            subs[i]->setGeometry(0, i * h, all.width(), i == n - 1 ? all.height() - i * h : h);
        }
    }
}

} // namespace

void TMain::DoTile()
{
    tile(ui->MdiArea, Qt::Horizontal);
}

void TMain::Tiletoptobottom1Click()
{
    tile(ui->MdiArea, Qt::Vertical);
}

void TMain::DoCascade()
{
    // Each window keeps the size that shows its whole grid, as far as the
    // frame has room from where it stands; Qt's own cascade would shrink
    // every one to its smallest size.
    QList<QMdiSubWindow *> subs = tileable(ui->MdiArea);
    // The active window comes last, on top of the others.
    QMdiSubWindow *active = ui->MdiArea->activeSubWindow();
    if (subs.removeOne(active))
        subs.append(active);
    const QSize area = ui->MdiArea->viewport()->size();
    QPoint at;
    for (QMdiSubWindow *sub : subs) {
        sub->showNormal();
        const auto *window = qobject_cast<TCWWin *>(sub->widget());
        // Only puzzle windows live in the area.
        const QSize fitted = window ? window->fittedSubWindowSize() : sub->size();
        // Back to the corner when the next step would leave little room.
        if (at.x() > area.width() / 2 || at.y() > area.height() / 2)
            at = QPoint();
        sub->setGeometry(QRect(at, fitted.boundedTo(area - QSize(at.x(), at.y()))));
        sub->raise();
        const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        at += QPoint(step, step);
    }
}

void TMain::About1Click()
{
    TAboutDi about(this);
    about.exec();
}

void TMain::ContentstF11Click()
{
    showHelpContext(this, HelpContext::Contents);
}

void TMain::Keyboard1Click()
{
    showHelpContext(this, HelpContext::Keyboard);
}

void TMain::Mouse1Click()
{
    showHelpContext(this, HelpContext::Mouse);
}

void TMain::FindWord1Click()
{
    if (!m_findWordDi1)
        return;
    m_findWordDi1->ensureLists();
    if (TCWWin *active = ActivePuzzle()) {
        const TGrid &grid = *active->Grid;
        const TSquare *square = grid.CursorSquare();
        if (square && square->SquareType == sqLetter && !(m_editDi && m_editDi->isVisible()))
            m_findWordDi1->SetGrid(active);
        const int index = WordListIndex(platform::defaultCodePage().toQString(grid.DefaultList));
        if (index >= 0)
            m_findWordDi1->selectListTab(index);
    }
    m_findWordDi1->show();
    m_findWordDi1->raise();
    m_findWordDi1->activateWindow();
}

void TMain::AutoFind()
{
    // A filling window's Autofind is off until its fill ends.
    if (TCWWin *active = ActivePuzzle(); active && active->FillState == flIdle)
        active->Grid->AutoFind(active->Grid->Across, false);
}

void TMain::DoChangeDirec()
{
    if (TCWWin *active = ActivePuzzle())
        active->Grid->ToggleDirection();
}

void TMain::DoUndo()
{
    // The window's own Undo, so a running fill refuses it the same way.
    if (TCWWin *active = ActivePuzzle())
        active->Undo1Click();
}

QPrinter &TMain::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    return *m_printer;
}

void TMain::Pagesetup1Click()
{
    m_pageSetupDi->setMargins({ TopMargin, BottomMargin, LeftMargin, RightMargin });
    if (m_pageSetupDi->exec() != QDialog::Accepted)
        return;
    const TPageSetupDi::Margins &m = m_pageSetupDi->margins();
    TopMargin = m[0];
    BottomMargin = m[1];
    LeftMargin = m[2];
    RightMargin = m[3];
    platform::runCommand(this, [this] {
        const std::unique_ptr<platform::SettingsKey> key = OpenSettingsKey();
        key->writeInteger(QStringLiteral("Top Margin"), TopMargin);
        key->writeInteger(QStringLiteral("Bottom Margin"), BottomMargin);
        key->writeInteger(QStringLiteral("Left Margin"), LeftMargin);
        key->writeInteger(QStringLiteral("Right Margin"), RightMargin);
    });
}

void TMain::Copytoclipboard1Click()
{
    const TCWWin *active = ActivePuzzle();
    const bool codeword = active && active->Grid->Numbering == nmByLetter;
    ui->LetterGridMen->setVisible(codeword);
    ui->LetterGridSolMen->setVisible(codeword);
}

void TMain::Printersetup1Click()
{
    QPrintDialog dialog(&Printer(), this);
    dialog.setWindowTitle(QStringLiteral("Printer setup"));
    dialog.exec();
}

bool TMain::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // The hint goes to the second panel, unless the clue editor is the
        // window in use.
        if (!m_editDi || !m_editDi->isActiveWindow()) {
            const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
            StatusPanel1->setText(tip.section(QLatin1Char('|'), -1));
        }
        return true;
    }
    return QMainWindow::event(event);
}

void TMain::closeEvent(QCloseEvent *event)
{
    const QList<TCWWin *> windows = PuzzleWindows();
    for (TCWWin *window : windows) {
        if (!window->CLoseQuery()) {
            event->ignore();
            return;
        }
    }
    // Only now, when all of them go: a puzzle that agreed before another
    // refused stays open, and is no recently closed file.
    for (TCWWin *window : windows) {
        window->m_closeAgreed = true;
        window->addToRecentFiles();
    }
    event->accept();
}
