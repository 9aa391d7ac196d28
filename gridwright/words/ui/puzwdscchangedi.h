#pragma once

// "Change scores of words in puzzle": lists and a score change for the
// words of the puzzle that those lists hold.

#include "gridwright/core/gridhost.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TPuzWdScChangeDi;
}

class TGrid;
class TWordList;

class TPuzWdScChangeDi : public QDialog
{
    Q_OBJECT

public:
    // Lists: every list of the program; Selected is preselected.
    TPuzWdScChangeDi(QWidget *Parent, const TWordListEntries &Lists, const QString &Selected);
    ~TPuzWdScChangeDi() override;

    std::vector<TWordList *> SelectedLists() const;
    bool SetTo() const;
    int ToScore() const;
    int ByDelta() const;

    void ByButClick();
    void ListsClick();
    void Button1Click();

private:
    std::unique_ptr<Ui::TPuzWdScChangeDi> ui;
    TWordListEntries m_lists;
};

// Runs the dialog for the grid's puzzle and, on OK, changes the scores of
// its complete words in every chosen list, each through a rewrite with its
// progress window. Exec runs the dialog (tests answer it without a modal
// loop). Throws when a rewrite fails; the lists changed before stay changed.
void PuzWdScoreMenClick(TGrid &Grid, QWidget *Parent,
                        const std::function<int(QDialog &)> &Exec = {});
