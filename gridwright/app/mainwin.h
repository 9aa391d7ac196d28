#pragma once

#include "cluedatabasefile.h"
#include "gridwright/clues/cluedatabasetable.h"
#include "gridwright/core/mainsettings.h"
#include "gridwright/core/puzzlefile.h"
#include "gridwright/core/template.h"
#include "gridwright/core/ui/installdi.h"
#include "gridwright/core/ui/templatedi.h"
#include "gridwright/output/printout.h"
#include "puzzlefiles.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class TMain;
}
namespace platform {
class ControlServer;
struct ControlAnswer;
class SettingsKey;
} // namespace platform

class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class TAbortPrintDi;
class TAnagDi;
class TCWWin;
class TDictionaryLibrary;
class TEditDi;
class TFindWordDi;
class TFindWordDi1;
class TGridHost;
class TMainHeaderDi;
class TNewDialog;
class TPageSetupDi;
class TThePrintDi;
class TWordList;
class TWordListRegistry;

// The main frame: one child window per open puzzle. It holds the program's
// settings and word lists, and makes the dialogs that live for the whole
// run, handing each the part of them it needs.
class TMain : public QMainWindow, public TMainSettings
{
    Q_OBJECT

public:
    explicit TMain(QWidget *parent = nullptr);
    ~TMain() override;

    std::unique_ptr<Ui::TMain> ui;
    QLabel *StatusPanel0 = nullptr; // cursor position of the active puzzle
    QLabel *StatusPanel1 = nullptr; // hints and fill messages

    QString ProgramDir;
    bool SettingsFailed = false;
    // One list per ".LST" file of ListDir, in name order ignoring case.
    std::vector<std::unique_ptr<TWordList>> WordLists;
    // Lists the Word List Manager deleted or renamed: puzzles and fills may
    // still hold them, so they live as long as the program.
    std::vector<std::unique_ptr<TWordList>> RetiredWordLists;
    TTemplateList Templates;
    // The open clue databases, shared by the puzzles that name them.
    std::unique_ptr<TClueDatabaseTable> OpenDatabases = std::make_unique<TClueDatabaseTable>();
    // The outside dictionary library, null when it is not installed. Bound
    // at start-up once the clue editor exists; released at shut-down.
    TDictionaryLibrary *dictionary() const { return m_dictionary.get(); }
    void BindDictionary(const QString &library);
    void ReleaseDictionary();
    int NewWidth = 0;
    int NewHeight = 0;
    QString OpenTemplate;
    int UntitledCount = 0;

    // The splash window, freed once the frame is shown.
    QWidget *Splash = nullptr;
    // The program's arguments (without the program name).
    QStringList CommandLine;
    // Asks the first-run spelling question.
    std::function<TInstallDi::Choice(QWidget *)> askSpelling = &TInstallDi::ask;
    // The Open dialog: false when cancelled; templateName is empty for
    // "Itself".
    std::function<bool(QWidget *, QString &fileName, QString &templateName)> askOpenFile
        = &showOpenDialog;
    // The Save dialog: the chosen file, empty when cancelled.
    std::function<QString(QWidget *, const QString &proposed)> askSaveFileName = &showSaveDialog;
    // The clue-database file dialog: the chosen name, empty when cancelled.
    std::function<QString(QWidget *, const QString &title, const QString &fileName, bool mayCreate)>
        askClueDatabaseFile = &chooseClueDatabaseFile;
    // The Save as Template dialog: the typed name, empty when cancelled.
    std::function<QString(QWidget *, const QStringList &names)> askTemplateName
        = &showTemplateDialog;
    // Puts a puzzle file's bytes in place of the file of that name; throws
    // with the file system's message, leaving the old file whole.
    std::function<void(const QString &, const QByteArray &)> writeFileImage = &writeFileInPlace;

    // The settings key, or null (after telling the user) when it can neither
    // be opened nor created.
    std::unique_ptr<platform::SettingsKey> OpenSettingsKey();
    // OpenSettingsKey, for the dialogs that save settings as defaults.
    SettingsKeyOpener settingsKeyOpener();

    // Makes the dialogs that live for the whole run (startupforms.cpp), once
    // the settings are read; until then each of these is null.
    void createStartupForms();
    TNewDialog *newDialog() const;
    TFindWordDi *findWordDi() const;
    TEditDi *editDi() const;
    TAnagDi *anagDi() const;
    TFindWordDi1 *findWordDi1() const;
    TThePrintDi *thePrintDi() const;
    TPageSetupDi *pageSetupDi() const;
    TAbortPrintDi *abortPrintDi() const;
    TMainHeaderDi *mainHeaderDi() const;

    void LoadWordLists();
    // The position of the named list in WordLists, letter case ignored, or -1.
    int WordListIndex(const QString &name) const;
    // The list of that name, letter case ignored, or null.
    TWordList *FindWordList(const QString &name) const;
    // WordLists as the dialogs that search them see them.
    const TWordListRegistry &wordListRegistry() const;
    void LoadTemplates();
    // Words > Word List Manager (mainwinwordlists.cpp).
    void ShowWordMan();
    // What the puzzle reader and writer need of the main window.
    TPuzzleFileContext PuzzleFileContext() const;
    void ShowPuzzleControls(bool show);
    void WMAfterCreate();
    void FirstRunSetup();
    // Rewrites the Default list's scores for the spelling chosen at the
    // first run.
    void SetDefaultListSpelling(bool american);

    // Opens a puzzle or template file into window, or into a new window
    // when window is null. Throws when the file cannot be opened; a window
    // that could not be read is closed and window is null. A puzzle file
    // that a window shows already is not read again: that window comes
    // forward as window, and the result is false.
    bool OpenFile(const QString &fileName, bool fromTemplate, bool skipProperties, TCWWin *&window);
    // The puzzle window that shows the file, by whatever name, or is open
    // under the place where the file is (one another program put in place
    // of its own); null when none does. besides is left out of the search.
    TCWWin *puzzleWindowOf(const QString &fileName, const TCWWin *besides = nullptr) const;
    // The same for the whole file in memory. A refusal names blamed, the
    // file the bytes came from, when that is not the file asked for.
    void ReadPuzzle(const QByteArray &stream, bool fromTemplate, bool skipProperties,
                    TCWWin *&window, const QString &blamed = QString());
    // A new puzzle from the default template at the default size. Throws
    // when it cannot be made.
    void NewFromDefaultTemplate(TCWWin *&window);

    // File menu commands (puzzlefiles.cpp).
    void New1Click();
    void Open1Click();
    void Save1Click();
    void DoSave();
    void Saveas1Click();
    void Saveastemplate1Click();
    // What New does once the dialog was answered: a puzzle from the
    // template at index, of that size; an "Untitled" name.
    void newFromTemplate(int index, int width, int height, bool saveAsDefault);
    // What Open does once the dialog was answered, with the template named
    // by OpenTemplate.
    void openPuzzle(const QString &fileName);

    // The recent files of the File menu (mainwinrecent.cpp).
    void AddRecentFile(const QString &fileName);
    void RemoveRecentFile(const QString &fileName);
    void UpdateRecentMenu();
    // Opens recent file tag (from 0); it leaves the list once opened.
    void ReopenFile(int tag);
    // Opens a file dropped on the main window; the recent files stay.
    void WMDropFiles(const QString &fileName);

    // The control channel through which other programs of the user drive
    // this one (mainwincontrol.cpp), named after service; false when it
    // cannot be opened or another Gridwright has it.
    bool StartControl(const QString &service);
    // Runs the commands of one request in order, up to the first that fails.
    platform::ControlAnswer controlExecuteMacro(const QString &request);

    QMdiArea *mdiArea() const;
    // Puts the menus of the active puzzle window in place of the Words menu.
    void mergeMenus(QMdiSubWindow *active);
    // The client width the menu bar needs to show every menu.
    int menuBarWidth() const;
    // Height of the menu bar, tool bar and status bar together.
    int chromeHeight() const;
    QList<TCWWin *> PuzzleWindows() const;
    TCWWin *ActivePuzzle() const;

    // The Apply button of Grid > Font: the active puzzle shows the letters
    // so, without counting as changed.
    void ApplyFont(const QFont &font, const QColor &color);

    // The automatic fill's tool bar (mainwinfill.cpp).
    void SetFillToolbar(TFillState Mode);
    void DoAutoFill();
    void DoAbortFill(int tag);
    void DoChangePriority(int position);

    void Close1Click();
    void Exit1Click();
    void DoTile();
    void Tiletoptobottom1Click();
    void DoCascade();
    void About1Click();
    void ContentstF11Click();
    void Keyboard1Click();
    void Mouse1Click();
    // Words > Find Word: the "Find Words" window, aimed at the active
    // puzzle's grid when its cursor is on a letter square.
    void FindWord1Click();
    // The tool bar's Autofind: the active grid's slot in its typing direction.
    void AutoFind();
    void DoChangeDirec();
    void DoUndo();
    void Printersetup1Click();
    // The printer prints go to, made on first use.
    QPrinter &Printer();
    // The running print: one puzzle prints at a time.
    TCurrentPrintout &currentPrintout() { return m_currentPrintout; }
    void Pagesetup1Click();
    // Shows the code grid items only for a codeword puzzle.
    void Copytoclipboard1Click();
    void FileMenuClick();
    // Options > Preferences (mainwinprefs.cpp).
    void EditPref();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void DoCreate();
    // Opens a puzzle named on the command line or by a control request:
    // empty when it was opened, else what to tell.
    CouldNotOpen openNamedPuzzle(const QString &fileName);
    // "Could not open default template: " and its name, then why.
    QString defaultTemplateFailure(const std::exception &failure) const;
    void connectFileCommands();
    void connectRecentFiles();
    // Closes a window that was made for a read that failed.
    void discardWindow(TCWWin *&window);
    void DoDestroy();
    void updateWindowMenu();
    void connectFillControls();
    void dropFillButtonKeys();
    // The tool bar and status bar show the fill of the window activated.
    void showWindowFill(QMdiSubWindow *active);
    // Items 2 to 16 of the File menu: Save to Statistics, separators included.
    QList<QAction *> puzzleFileItems() const;
    // Whether they may act on the active puzzle: not while it fills. The
    // control requests that reach them keep the same rule.
    bool puzzleFileItemsEnabled() const;
    void deleteStartupForms();

    // Guarded: a puzzle window deleted outright takes its menus with it.
    QList<QPointer<QMenu>> m_mergedMenus;
    QList<QAction *> m_windowListActions;
    // Ordinary tool buttons hidden while the tool bar shows a fill.
    QList<QWidget *> m_hiddenForFill;
    std::unique_ptr<QPrinter> m_printer;
    TCurrentPrintout m_currentPrintout;
    std::unique_ptr<TDictionaryLibrary> m_dictionary;
    class GridHost;
    std::unique_ptr<GridHost> m_gridHost;
    class ListRegistry;
    std::unique_ptr<ListRegistry> m_listRegistry;
    // Made by createStartupForms; the finders are children of the clue
    // editor, the others of the main window.
    QPointer<TNewDialog> m_newDialog;
    QPointer<TFindWordDi> m_findWordDi;
    QPointer<TEditDi> m_editDi;
    QPointer<TAnagDi> m_anagDi;
    QPointer<TFindWordDi1> m_findWordDi1;
    QPointer<TThePrintDi> m_thePrintDi;
    QPointer<TPageSetupDi> m_pageSetupDi;
    QPointer<TAbortPrintDi> m_abortPrintDi;
    QPointer<TMainHeaderDi> m_mainHeaderDi;
    TGridHost *m_previousGridHost = nullptr;
    platform::ControlServer *m_control = nullptr;
    bool m_afterCreateDone = false;
    // Set once the start-up has shown the frame and asked its questions.
    bool m_startedUp = false;
    // The frame's title without a maximised puzzle's name in it.
    QString m_frameTitle;
    bool m_destroyed = false;
};

extern TMain *Main;
