#pragma once

#include "gridwright/core/gridhost.h"
#include "gridwright/words/findwords.h"

#include <QByteArray>
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TFindWordDi;
}

class TWordList;
struct TMainSettings;

// "Found Words", Autofind's choice: the words of one word list that fit the
// slot, optionally only those that leave every crossing a word. Lives for
// the whole run, created at start-up after the main window.
class TFindWordDi : public QDialog
{
    Q_OBJECT

public:
    // The settings hold the limits of the searches; they outlive the dialog.
    explicit TFindWordDi(const TMainSettings &settings, QWidget *parent = nullptr);
    ~TFindWordDi() override;

    // Shows the dialog modally for the slot of the request; the chosen
    // word, or empty when the dialog was cancelled or nothing fits.
    QByteArray ShowFindWordDialog(const TAutoFindRequest &request);

    // The list of the selected tab, or null when there is none.
    TWordList *selectedList() const;

    std::string Pattern; // the pattern searched, EmptyLetter for '?'
    QByteArray Chosen; // the word selected when the dialog was last hidden
    int ListIndex = -1; // the tab selected when the dialog was opened
    bool Updating = false; // tab changes start no search while set
    TWordListEntries WordLists;
    CrossingPatterns Crossings; // empty when the slot has none

protected:
    virtual void RunSearch(bool modal, QByteArray &chosen);
    // Lists the matches of the pattern in list.
    virtual void ListMatches(TWordList &list);
    // The matches shown, as bytes of the list.
    void setMatches(std::vector<std::string> words, int selected);
    void setTabs(const TWordListEntries &lists, int selected);
    FindLimits limits() const;

    // Double-clicking a match.
    virtual void DoDblClick();
    // Changing the tab.
    virtual void DoTabChange();

    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

    std::unique_ptr<Ui::TFindWordDi> ui;
    std::vector<std::string> m_matches;
    TWordList *m_shownList = nullptr; // the list whose words are shown

    // Keeps the selected match as Chosen and empties the list.
    void DoHide();

private:
    const TMainSettings &m_settings;
};
