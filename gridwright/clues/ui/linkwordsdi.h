#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPoint>

#include <memory>

class QListWidget;
class TGrid;
class TSquare;

namespace Ui {
class TLinkWordsDi;
}

// The Link Clues dialog: the user picks the lights of one clue, in order, and
// the dialog chains them with link records.
class TLinkWordsDi : public QDialog
{
    Q_OBJECT

public:
    explicit TLinkWordsDi(QWidget *parent = nullptr);
    ~TLinkWordsDi() override;

    void LoadGrid(TGrid &grid);
    // Chains the chosen lights; false, after saying why, when one of them
    // cannot be linked, and then nothing is linked.
    bool SetLinks(bool selectNewSet);
    void UpdateLinkPreview();
    void IncludeBtnClick();
    void ExcludeBtnClick();
    void MoveSelected(QListWidget *listBox, QListWidget *destination);
    int GetFirstSelection(QListWidget *listBox) const;
    void SetItem(QListWidget *listBox, int index);
    void SetButtons();
    void ChangeOrder(int tag);
    void UpdateFormatting();
    void HelpBtnClick();

    std::unique_ptr<Ui::TLinkWordsDi> ui;
    TGrid *Grid = nullptr;
    char AcrossLetter = 0;
    char DownLetter = 0;
    QByteArray LinkedWord;
    bool LinksSet = false;

private:
    // The puzzle's marker for a direction, or nothing when it has none.
    QString directionLetter(bool across) const;
};

// The puzzle's Link Clues command. Returns whether links were made.
bool LinkClues(TGrid &grid, QWidget *parent = nullptr);
