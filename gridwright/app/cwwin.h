#pragma once

#include "gridwright/core/commandstate.h"
#include "gridwright/core/cwtypes.h"
#include "gridwright/words/fillthread.h"
#include "puzzlefiles.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TCWWin;
}

class QAction;
class QDialog;
class QMdiSubWindow;
class QPainter;
class QTimer;
class TDataBrowser;
class TDictionaryLibrary;
class TGrid;
class TGridControl;
class TGridPropDialog;
class TPasteDi;
class TPasteImage;
class TReviewDi;

// A puzzle window: one child window of the main frame showing one puzzle.
// Its menus take the place of the main window's Words menu while it is the
// active window.
class TCWWin : public QMainWindow, private TFillWindow
{
    Q_OBJECT

public:
    ~TCWWin() override;

    // A new, empty and hidden puzzle window in the main window. The caller
    // fills the grid, then fits the main window and shows this one.
    static TCWWin *Create(int cols, int rows);
    // Places a newly made window, hidden, among the main window's children.
    static TCWWin *addToMainWindow(TCWWin *window);

    std::unique_ptr<Ui::TCWWin> ui;
    std::unique_ptr<TGrid> Grid;
    TGridControl *GridControl = nullptr;
    int Margin = 15; // pixels between the client edge and the grid
    TFillState FillState = flIdle;
    int FillSeconds = 0;
    QString FillCaption;

    QMdiSubWindow *subWindow() const;
    QList<QMenu *> mergedMenus() const;

    // Sets the screen size of a square and places the grid in the window.
    void SetCellSize(int cellSize);

    void FitMainWindow();
    // Shows the window; one that is not maximised gets the size that shows
    // its whole grid, as far as the main window has room.
    void Show();
    // Gives the child window round this one the size that shows the whole
    // grid, or atLeast when larger, as far as the main window has room.
    void fitSubWindow(QSize atLeast);
    // The size that shows the whole grid with its margin, no scroll bars.
    QSize fittedSize() const;
    // The same for the child window round this one, title bar and borders
    // included; measured once it has been shown.
    QSize fittedSubWindowSize() const;

    // Whether the window may close: refused while filling; a modified
    // puzzle offers to save.
    bool CLoseQuery();
    // Makes this the active puzzle window, restored when it was minimised.
    void BringForward();

    // Save of this puzzle; true when it was written. False when the user
    // cancelled or the save failed (and was reported).
    virtual bool FileSaveClick();
    // Save As: true when the file was written under the chosen name; a
    // failed save keeps the old name.
    bool Saveas1Click();
    // Saves the puzzle as a template; its own name and modified mark stay.
    void Saveastemplate1Click();

    void Font1Click();

    // Grid menu commands of grid editing (cwwingridedit.cpp).
    void DoChangeSym(QAction *item);
    void SetPuzzleView(QAction *item);
    void FillBlocks1Click();
    // Grid > Clear Letters, after asking: every letter and clue goes in one
    // undo step.
    void DoClearLetters();

    // Grid > Properties (cwwinproperties.cpp). ApplyGridProperties is run by
    // the dialog's OK and Apply; false when the values were refused.
    void ChangeGridProperties();
    bool ApplyGridProperties(TGridPropDialog &dialog);
    // The puzzle's Statistics and Information dialogs.
    void ShowStatistics();
    void ShowInformation();
    // Runs the puzzle's dialogs (properties, statistics, information);
    // tests answer them without a modal loop.
    static std::function<int(QDialog &)> execPuzzleDialog;

    // The Edit menu's word commands (cwwinedit.cpp): Copy word and Cut word
    // put the word at the cursor on the clipboard, '?' for an empty square.
    void CopyWord(bool cut);
    void DoPaste();
    void DeleteMenuClick();
    // Continue word across (tag 1) or down (tag 0).
    void DoAcMenClick(QAction *item);
    // The Insert of Find Words: the word into the slot at the cursor in the
    // typing direction, else the other one. False when it stays out; a
    // running fill is then told of over messageParent.
    bool insertFoundWord(const QString &word, QWidget *messageParent);
    // Enables and shows the commands as the window's state has them.
    void updateCommands();

    // The frame round the grid, t wide: the bar width with a thick border,
    // else the line width (cwwinpaint.cpp).
    void DrawFrame(int left, int top, int right, int bottom, QPainter &canvas, int yScale) const;

    // Pictures of the puzzle for the clipboard and other programs
    // (cwwinpictures.cpp). MakeCodeGrid throws when
    // the puzzle has no alphabet.
    std::unique_ptr<TGrid> MakeCodeGrid() const;
    void CopyCodeGrid(bool solution);
    // A copy command of the "Copy to Clipboard" menu, by its tag.
    void DoClipboardCopy(int tag);
    void Export1Click();
    // File > Print: the Print dialog, then the print run
    // (cwwinprint.cpp).
    void Print1Click();

    // The whole puzzle file: header and body.
    void WriteToStream(QByteArray &stream) const;

    // The automatic fill (cwwinfill.cpp). Fill is the running fill or null.
    TFillThread *Fill = nullptr;
    QTimer *FillTimer = nullptr;
    // Runs the "Grid filling" dialog; tests answer it without a modal loop.
    std::function<int(QDialog &)> execFillDialog;
    void AutoFillMenuClick();
    void DoFillGrid();
    void WMRefill(bool noFit);
    void StartFillDialog(bool NoFit);
    // Indices into the main window's word lists, -1 for no theme list.
    // False when nothing started (after telling the user why).
    bool StartFill(const TFillOptions &options, bool interactive, int baseIndex, int themeIndex);
    void FillCommand(int command);
    void StopFill(QAction *item);
    void FillEnded();
    void SetFilling(bool enable);
    void TimePassed();
    void ShowFillTime();
    void SetFillPriority(int position);
    // Edit > Undo: refused while the window fills.
    void Undo1Click();

    // Clue > Edit clue: the clue editor on the word at the cursor
    // (cwwinclues.cpp).
    void EditClue();
    // Edit > Square properties: the dialog over the square at the cursor or
    // the selected squares (cwwinsquareprops.cpp).
    void EditSquareProperties();
    // Words > Lexidor: the outside dictionary's look-up box for the word at
    // the cursor.
    void LexidorMenClick();
    // Clue > Review/edit clues: every clue on one page
    // (cwwinreview.cpp). Tests answer the window
    // without a modal loop.
    void ReviewCluesMenuClick();
    std::function<int(TReviewDi &)> execReviewWindow;

    // Pictures in the grid (cwwinimages.cpp). PasteImage takes the picture
    // from the file, or from the clipboard when fileName is empty, and runs
    // the picture dialog; EditImage runs it for a picture of the grid.
    void PasteImage1Click();
    void Insertimagefromfile1Click();
    void PasteImage(const QString &fileName);
    void EditImage(TPasteImage &image);
    // Tests answer the picture dialog and the file choice without a modal
    // loop.
    std::function<int(TPasteDi &)> execPasteDialog;
    std::function<QString()> chooseImageFile;

    // The Clue database menu (cwwindatabase.cpp).
    void OpenDatabase1Click();
    void Mergedatabases1Click();
    void AddPuzCluesMenuClick();
    void Browseclues1Click();
    // Runs the database manager; tests answer it without a modal loop.
    std::function<int(TDataBrowser &)> execDatabaseManager;

protected:
    TCWWin(int cols, int rows);
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void DoPaint(QPainter &canvas);

private:
    void DoClose();
    // A puzzle with a file of its own joins the recent files once its
    // window is closing for good.
    void addToRecentFiles() const;
    // Writes the whole puzzle to path, keeping a backup when
    // asked; throws on failure. Returns the bytes written, or nothing when
    // the backup could not be made and the user would not save without it
    // (asked under caption).
    std::optional<QByteArray> writePuzzleFile(const QString &path, const QString &caption);
    // False when path has been changed by someone else since this window
    // read or wrote it and the user would rather keep that.
    bool mayOverwrite(const QString &path);
    // False, after saying so under caption, when path leads to the file
    // another window shows: writing there would change it under that window.
    bool mayWriteOnto(const QString &path, const QString &caption);
    void connectGridEditing();
    void connectFill();
    void connectClueDatabase();
    void connectClueEditor();
    // The outside dictionary the main window bound, null when there is none.
    TDictionaryLibrary *dictionary() const;
    void connectClueReview();
    // Autofind, Find Word and Anagram of the Words menu.
    void connectWordCommands();
    void connectImages();
    void connectEditCommands();
    void connectProperties();
    void connectCommandStates();
    void readClipboardState();
    void scheduleCommandUpdate();
    void connectSquareProperties();
    int runPasteDialog(TPasteDi &dialog);
    // No fill runs and the edit view is shown (else it says so).
    bool mayEditImages() const;
    // Idle, in the edit view and on a letter square; else says why (with
    // caption) and refuses.
    bool mayStartFill(const QString &caption);
    // The "Grid filling" dialog and, on "&Fill", the fill (cwwinfilldialog.cpp).
    void runFillDialog(bool noFit);

    // TFillWindow: the running fill shown in this window and the main one.
    void showFillStatus(const QString &text) override;
    void showFillFinished(const QString &caption) override;
    void endFill(bool refill, bool noFit) override;
    void showFillError(const QString &text, const QString &caption) override;
    void fillBeep() override;

    // Declared after the grid so that it goes first: a fill that still runs
    // stops before the grid it shows goes.
    std::unique_ptr<TFillThread> m_fillThread;
    // The items of the commands whose state follows the window's, and
    // which of them are wired to a command: an item the window made without
    // enabling it stays off whatever the state.
    std::array<QAction *, CommandCount> m_commandItems {};
    std::array<bool, CommandCount> m_wired {};
    bool m_clipboardHasText = false;
    bool m_clipboardHasPicture = false;
    bool m_commandUpdatePending = false;

    bool m_closeAgreed = false;
    SeenFileContents m_seenFile;
    QString m_imageFolder; // where Insert image file opens
    // The minimum score typed in the "Grid filling" dialog, kept for the
    // dialog that comes back to try again.
    std::optional<int> m_typedMinScore;
    friend class TMain;
};
