#pragma once

// "Word List Manager": the window in which word lists are made, renamed,
// deleted, looked through and edited. Single-word edits are collected and
// written together; every other command rewrites the list at once, with
// the rewrite's progress window and its Cancel.

#include "gridwright/words/listmanager.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class TWordListDi;
}

class QListWidgetItem;
class RewriteProgress;
class TWordList;

class TWordListDi : public QDialog
{
    Q_OBJECT

public:
    using Lists = std::vector<std::unique_ptr<TWordList>>;

    explicit TWordListDi(QWidget *Parent);
    ~TWordListDi() override;

    // The program's lists in name order, which the manager keeps in order
    // as it adds, renames and deletes. A list taken out goes to Retired and
    // stays alive: a puzzle or a running fill may still hold it.
    void SetLists(Lists *WordLists, Lists *Retired);

    QString ListDir;
    qint32 DefCharSet = 0;

    // A list got a new name: Renamed now stands for Old.
    std::function<void(TWordList *Old, TWordList *Renamed)> ListReplaced;
    // "&Save as default" of the character-set dialog.
    std::function<void(qint32 CharSet)> SaveDefaultCharSet;

    // Seams for tests: running a small dialog, choosing files, and the
    // progress of a rewrite (by default a "Changing Word List" window).
    std::function<int(QDialog &)> ExecDialog;
    std::function<QString(QWidget *, const QString &Title, const QString &Dir,
                          const QString &Filter)>
        ChooseOpenFile;
    std::function<QString(QWidget *, const QString &Proposed, const QString &Filter)>
        ChooseSaveFile;
    std::function<RewriteProgress *(QWidget *)> MakeProgress;

    // The list selected, or null.
    TWordList *SelectedList() const;
    const WordListEdits &PendingEdits() const { return m_edits; }

    // Selecting and showing.
    void DoClearWords();
    void DoShowWords();
    void DoChangeLet();
    void DoWordSelected();
    void DoChangeEdit();
    void DeleteSelectedWord();
    void ChangedInfo();
    void DoChangeInfo();

    // Commands of the menus and buttons.
    void MakeNewList();
    void Rename1Click();
    void DoDelete();
    void DoMerge();
    void AddWords1Click();
    void DoAddFile();
    void DoRemoveWords();
    void RemoveWords1Click();
    void DoChangeScores();
    void DoCharSet();
    void DoConvert();
    void Plaintexttolist1Click();
    void Cluedatabasewordstolist1Click();
    void ConvertOldList();

    void AskSaveChanges();
    void ApplyPendingEdits(bool Quiet);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void done(int Result) override;

private:
    void command(const std::function<void()> &Command);
    int execDialog(QDialog &Dialog);
    RewriteProgress *progress();
    QStringList listNames() const;
    QStringList otherListNames(std::vector<TWordList *> &others) const;
    bool ConfirmCharSets(TWordList &List1, TWordList &List2);
    void ChooseTextFile(bool ToNewList);
    void ImportTextFile(bool ToNewList, const QString &FileName, const QString &SourceName);
    // Puts a new list in its place by name and selects it.
    TWordList *addList(std::unique_ptr<TWordList> List);
    void retire(TWordList *List);
    void fillLists(TWordList *Select);
    void showLines(const TStrings &Lines);
    void ClearEditFields();
    void ShowWordCount();
    void enableListCommands(bool Enable);
    QString shown(std::string_view Bytes) const;
    std::string stored(const QString &Text) const;

    std::unique_ptr<Ui::TWordListDi> ui;
    Lists *m_lists = nullptr;
    Lists *m_retired = nullptr;
    WordListEdits m_edits;
    // The list whose edits are collected; null when none is selected.
    TWordList *m_current = nullptr;
    int m_shownCount = 0;
    bool m_updating = false;
    // The edit box holds a word the list cannot hold, and the user was told.
    bool m_editRefused = false;
};

// A file choice of the manager through the platform's dialogs.
QString ChooseManagerOpenFile(QWidget *Parent, const QString &Title, const QString &Dir,
                              const QString &Filter);
