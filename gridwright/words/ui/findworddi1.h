#pragma once

#include "findworddi.h"

#include <QPointer>

#include <functional>

class TWordListRegistry;

// "Find Words": the found-words form turned into a search window of its
// own. The user types a pattern and a range of lengths; a chosen match is
// copied, or inserted into the puzzle window that opened the window.
class TFindWordDi1 : public TFindWordDi
{
    Q_OBJECT

public:
    // The program's lists and settings, which outlive the window.
    TFindWordDi1(const TWordListRegistry &lists, const TMainSettings &settings,
                 QWidget *parent = nullptr);
    ~TFindWordDi1() override;

    void SetLists(const TWordListEntries &lists);
    // The program's lists, unless lists were set already.
    void ensureLists();
    // The puzzle window whose grid receives an inserted word, or null to
    // copy only. Guarded: a window closed meanwhile is never used.
    void SetGrid(QWidget *window);
    QWidget *Grid() const;
    // Runs the search on the pattern typed (the Find button).
    void DoSearch();
    // Autofind's prefix search: this pattern and at most this many letters.
    void searchPrefix(const QString &pattern, int maxLength);
    void selectListTab(int index);
    int columns() const { return m_columns; }
    // "&Save found words...": the listed words to a text file.
    void SaveWordMenClick();

    // The Save dialog: the chosen file, empty when cancelled.
    std::function<QString(QWidget *)> askSaveFileName;
    // Puts a chosen word into the grid of the window given to SetGrid;
    // false when the word stays out of it.
    std::function<bool(QWidget &window, const QString &word)> insertIntoGrid;

protected:
    void RunSearch(bool modal, QByteArray &chosen) override;
    void ListMatches(TWordList &list) override;
    void DoDblClick() override;
    void DoTabChange() override;
    bool event(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ChangeStr();
    void MinChanged();
    void MaxChanged();
    void ResetValues();
    void DoCopy();
    void Dopopup(const QPoint &pos);

    void setColumns(int columns);
    void layoutColumns();

    const TWordListRegistry &m_lists;
    QPointer<QWidget> m_grid;
    int m_columns = 2;
};
