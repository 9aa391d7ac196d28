#pragma once

// The clue database manager: browse a database by starting letters and
// answer, and add, edit and delete stored clues; the changes reach the file
// in one merge on OK.

#include "platform/codepage.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

class ClueDatabaseEdits;
class QListWidget;
class TClueDatabase;
class TDataEditor;

namespace Ui {
class TDataBrowser;
class TDataEditor;
} // namespace Ui

class TDataBrowser : public QDialog
{
    Q_OBJECT

public:
    explicit TDataBrowser(QWidget *parent = nullptr);
    ~TDataBrowser() override;

    // The character set of the puzzle's clue font, in which the database's
    // text is shown and entered.
    void setCharSet(int charSet);
    // The explanations the entry dialog offers: the clue editor's.
    void setExplanations(const QStringList &explanations) { m_explanations = explanations; }
    void LoadDatabase(TClueDatabase &Database);

    void StartChange();
    void WordSelected();
    void SetButs();
    // Add clue (editing false), Edit clue, a double click or Enter on a clue.
    void AddButClick(bool editing);
    void DeleteClue();
    // Writes the pending changes and closes; a failed write is shown and
    // the window stays with everything the user entered.
    void OKBtnClick();
    // Cancel, Escape and the close box: asks first when changes are pending.
    void reject() override;

    ClueDatabaseEdits &edits() const { return *m_edits; }
    const platform::CodePage &codePage() const { return m_codePage; }
    // Selects the start of a line, adding it to the list when missing, and
    // shows the line's clue selected.
    void showEntry(const std::string &line);

    std::unique_ptr<Ui::TDataBrowser> ui;
    std::string ReselectWord;
    // Runs the entry dialog; tests answer it without a modal loop.
    std::function<int(TDataEditor &)> execEditor;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::string selectedData(const QListWidget *list) const;
    void selectRow(QListWidget *list, int row);

    std::unique_ptr<ClueDatabaseEdits> m_edits;
    platform::CodePage m_codePage;
    QStringList m_explanations;
};

// The entry dialog of the manager: one database entry, new or edited.
class TDataEditor : public QDialog
{
    Q_OBJECT

public:
    explicit TDataEditor(TDataBrowser *browser);
    ~TDataEditor() override;

    void ChangeWord();
    void OKBtnClick();
    void NewButClick();
    void SaveEntry();

    std::unique_ptr<Ui::TDataEditor> ui;
    TDataBrowser *Browser;
    // Index in the manager's lines of the entry being edited, -1 for new.
    int EditIndex = -1;

private:
    std::string bytes(const QString &text) const;
    std::string answer() const;
};
