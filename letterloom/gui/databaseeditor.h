#pragma once

#include "letterloom/core/listedits.h"

#include <QDialog>

#include <functional>

class Letterloom1;
class QMenuBar;

namespace Ui {
class DatabaseEditor;
}

// The word-list editor: adds, edits and deletes entries of the current
// list, each written to the file at once; the list is compacted when the
// editor is left.
class DatabaseEditor : public QDialog
{
    Q_OBJECT

public:
    explicit DatabaseEditor(Letterloom1 &list, QWidget *parent = nullptr);
    ~DatabaseEditor() override;

    void DisableButtons();
    void EnableButtons();

    void AddButton_Click();
    void EditButton_Click();
    void DeleteButton_Click();
    void OKButton_Click();
    void CancelButton_Click();
    void OpenMenu_Click();
    void ExitMenu_Click();

    // Whether an existing entry is being edited (false: a new one).
    bool EditMode = false;
    int EditRecord = 0;
    bool inEntryState() const { return m_entry; }

    // Picks a list to open; empty when cancelled. Tests replace it.
    std::function<QString(QWidget *)> chooseListFile;

    Ui::DatabaseEditor *ui;
    QMenuBar *menuBar;

signals:
    void helpRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void setEntryState(bool entry);
    void fillBox();
    void showSelected();
    // Puts the selected entry into the search field.
    void followSelection();
    // Selects the entry matching the search text; -1 when there is none.
    int findSearchText();
    bool rowNamesSearchText(int row) const;

    Letterloom1 &m_list;
    ListEdits m_edits;
    bool m_entry = false;
    bool m_filling = false;
};
