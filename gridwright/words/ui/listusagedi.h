#pragma once

// "Word List Usage": the lists a puzzle searches, its default list, and the
// program-wide limits of word finding and anagrams.

#include "gridwright/words/listusage.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TListUsageDi;
}

class QListWidget;
class TGrid;
class TWordListRegistry;

class TListUsageDi : public QDialog
{
    Q_OBJECT

public:
    // All: every list of the program in name order.
    TListUsageDi(QWidget *Parent, const TWordListEntries &All, const TWordListEntries &Used,
                 bool UseAllLists, const QString &DefaultList);
    ~TListUsageDi() override;

    void SetProgramSettings(const ListUsageSettings &Usage, const QString &AnagramList,
                            bool CheckIntersects);

    bool UseAllLists() const;
    const TWordListEntries &UsedLists() const { return m_choice.Used(); }
    QString DefaultList() const;
    QString AnagramList() const;
    ListUsageSettings Usage() const;
    bool CheckIntersects() const;
    bool SaveDefault() const;

    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void DoUseAll(bool checked);
    void HelpBtnClick();

    // Shows "You can only select up to 15 lists"; tests count the calls.
    std::function<void(QWidget *)> ShowTooManyLists;

private:
    void showLists();
    void SetButtons();
    void SetItem(QListWidget *Box, int Index);
    static int GetFirstSelection(QListWidget *Box);
    static QList<int> selectedRows(QListWidget *Box);

    std::unique_ptr<Ui::TListUsageDi> ui;
    ListUsageChoice m_choice;
};

// Runs the dialog for the grid's puzzle over the program's lists; on OK the
// puzzle and the settings take its choices, and with "&Save as default" the
// settings store too, through the key OpenKey opens. Exec runs the dialog
// (tests answer it without a modal loop).
void EditListUsage(TGrid &Grid, const TWordListRegistry &Lists, TMainSettings &Settings,
                   const SettingsKeyOpener &OpenKey, QWidget *Parent,
                   const std::function<int(QDialog &)> &Exec = {});
