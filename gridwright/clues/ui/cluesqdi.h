#pragma once

#include "gridwright/clues/cluesquareedit.h"

#include <QByteArrayList>
#include <QDialog>

#include <array>
#include <memory>

class QToolButton;
class TClueSquare;
class TGrid;
struct TMainSettings;

namespace Ui {
class TClueSqDi;
}

// The editor of one clue square: its arrows, one per side at most, the
// raised or lowered side arrows and its text lines, with the stored clues
// of the word an arrow points at.
class TClueSqDi : public QDialog
{
    Q_OBJECT

public:
    // The settings say which stored clue is preselected; they outlive the
    // dialog.
    explicit TClueSqDi(const TMainSettings &settings, QWidget *parent = nullptr);
    ~TClueSqDi() override;

    void SetBox(TGrid &grid, TClueSquare &square);
    // Writes the arrows and offsets into the square and closes with OK.
    void DoOK();
    // The text as lines in the puzzle's character set, a long line broken
    // where the editor wraps it.
    QByteArrayList ClueLines() const;
    void ShowStoredClues(const QByteArray &word);
    void UseButtonClick();

    QToolButton *ArrowButton(TArrowButton button) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeControls();
    void arrowToggled(TArrowButton button, bool down);
    void showSideWord(TSquareSide side);
    void placeWordLabel(TSquareSide side);
    void placeSideArrow(TSquareSide side);
    void limitLines();
    void spaceLines();
    QStringList shownLines() const;
    void centreText();

    std::unique_ptr<Ui::TClueSqDi> ui;
    const TMainSettings &m_settings;
    TGrid *Grid = nullptr;
    TClueSquare *Square = nullptr;
    TArrowChoice m_choice {};
    // The word each side's arrow points at, as looked up.
    std::array<QByteArray, SquareSideCount> m_words;
    bool m_settingText = false;
};

// The Edit Clue command on a clue square. Returns whether the square was
// changed (the user chose OK).
bool EditClueSquare(TGrid &grid, TClueSquare &square, const TMainSettings &settings,
                    QWidget *parent = nullptr);
