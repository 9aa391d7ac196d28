#pragma once

#include "gridwright/clues/dictionaryabi.h"
#include "gridwright/clues/dicttools.h"
#include "gridwright/clues/lookups.h"

#include <QByteArray>
#include <QDialog>
#include <QList>

#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class TEditDi;
}
namespace platform {
class SettingsKey;
}

enum class ClueStyle;
class QAction;
class QMenu;
class QToolButton;
class TDictionaryLibrary;
class TGrid;
class TSquare;
struct TMainSettings;

// "Edit Clue": the clue of one word with its word format and explanation,
// stepping from clue to clue, the clues stored for the answer in the
// puzzle's clue database, styles, symbols and links. Lives for the whole
// run, created at start-up after the main window; each edit is one modal
// run over the puzzle window, so the anagram and word finders stay usable
// beside it.
class TEditDi : public QDialog
{
    Q_OBJECT

public:
    // The settings give the order of the clues, the stored clue offered
    // first and whether the dictionary formats new clues; they outlive the
    // editor.
    explicit TEditDi(const TMainSettings &settings, QWidget *parent = nullptr);
    ~TEditDi() override;

    // Prepares the editor for the word at the grid's cursor; throws (with
    // the reason shown, or silently) when there is no clue to edit there.
    void BeginEdit(TGrid &grid);
    // The modal run that follows BeginEdit; QDialog::Accepted after OK.
    int runModal();
    // Runs the editor; tests answer it without a modal loop.
    std::function<int(TEditDi &)> execEditor;

    void LoadClue(bool ResetTabs);
    void ReloadWord();
    void SaveClue();
    bool CanEditWord(bool Across) const;
    bool TryClueAt(bool Forward);
    // Puts text in place of the clue's selection (the anagram finder's
    // Copy).
    void InsertIntoClue(const QString &Text);
    // The same while the editor is open; false when it is not.
    bool insertIntoOpenClue(const QString &text);
    void PasteIntoClue();
    void CopyFromClue();

    // The commands of the buttons and the pop-up menu.
    void NextClue();
    void PreviousClue();
    void SpeedButton1Click();
    void EditLinks();
    void AnagClick();
    void FindWords();
    void UseButtonClick();
    // Reads the stored clues of the answer; runs once the loaded clue is
    // shown.
    void ShowDatabaseClues();
    // The explanations entered during the run, in the list's order.
    QStringList explanations() const;

    // Reads the look-up files and the dictionary tools of the settings and
    // makes their menu items and buttons; once, at start-up.
    void FormCreate(platform::SettingsKey &key);
    // Adds a look-up file's item to the look-up menu.
    void AddLookupItem(const QString &fileName, const QString &caption);
    // Takes look-up file n and its item out of the menu.
    void RemoveLookupItem(int n);
    // The look-up files in menu order, each with its item's caption.
    QList<TLookupList> lookupLists() const;
    // The dictionary tools at run time: a new tool's button joins the bars,
    // a changed tool shows its new hint and picture, and the buttons after
    // a removed one move up one place.
    void AddDictTool(const TDict &tool);
    void SetDictTool(int n, const TDict &tool);
    void RemoveDictTool(int n);
    // The outside dictionary the shell bound, or null: its button and menu
    // item show only while there is one.
    void setDictionary(TDictionaryLibrary *library);

    // The look-up menu of the data files, and the menu of file n, made on
    // first use (null when its file cannot be read).
    QMenu *IndicatorMenu() const { return m_indicatorMenu; }
    QMenu *lookupMenu(int n);
    void IndButClick();
    void ShowInds(int n);
    void InsertLookupText(const QString &text);

    void LxdrButClick();
    void DictButtonClick(int tool);
    QList<TDict> Dicts;
    // Starts a dictionary tool; false when it could not be started.
    std::function<bool(const QString &program, const QStringList &arguments)> startProgram;

    TGrid *Grid = nullptr;
    int SquareIndex = 0;
    TSquare *Square = nullptr;
    std::uint8_t Direction = 1; // 1 across, 0 down
    std::uint8_t PassDirection = 1;
    QByteArray Answer;
    bool Loading = false;

signals:
    // The anagram and word finder commands, for the windows that find them.
    void findAnagramsRequested(const QString &letters);
    void findWordsRequested();
    // Text for the program's status bar; empty clears it.
    void statusText(const QString &text);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void ChangeTab(int index);
    void ChangeFormat();
    void setStyle(ClueStyle style, bool on);
    void toggleStyle(ClueStyle style);
    void DoSelChange();
    void InsertChar(const QAction *item);
    void DoPopup(const QPoint &pos);
    void EnterDatabase();
    bool DataKeyDown(QKeyEvent *event);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveToClue(bool forward);
    void addExplanation(const QString &text);
    void loadClue(bool resetTabs, bool followToChainStart);
    void addDictButton(int n);
    void showDictTool(int n);
    // Five tool buttons stand on the tool bar, the others on a second bar
    // that they fill from its right end.
    void layoutDictButtons();
    void WMDictionaryText(const QByteArray &text);
    static void dictionaryMessage(LxdrWindow *window, uint32_t message, uintptr_t wParam,
                                  intptr_t lParam);

    std::unique_ptr<Ui::TEditDi> ui;
    const TMainSettings &m_settings;
    QMenu *m_shortCuts = nullptr;
    QMenu *m_insertMenu = nullptr;
    QAction *m_lineMenu = nullptr;
    QAction *m_lxdrBar = nullptr;
    QMenu *m_indicatorMenu = nullptr;
    QStringList m_lookupFiles;
    QList<QMenu *> m_lookupMenus; // null until first shown
    QList<QToolButton *> m_dictButtons;
    TDictionaryLibrary *m_dictionary = nullptr;
    // How the dictionary's look-up box reaches this window.
    LxdrWindow m_dictWindow {};
    // Text from the dictionary is taken only while a look-up started here
    // runs.
    bool m_lookupActive = false;
    // Set while the stored clues of the loaded answer are still to be read.
    bool m_databasePending = false;
};
