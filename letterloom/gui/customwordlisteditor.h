#pragma once

#include "letterloom/core/listedits.h"

#include <QDialog>

#include <functional>

class Letterloom1;
class QMenuBar;

namespace Ui {
class AddToDatabase;
class CustomWordListEditor;
} // namespace Ui

// Asks for a word the source list lacks and the lists to add it to.
class AddToDatabase : public QDialog
{
    Q_OBJECT

public:
    explicit AddToDatabase(QWidget *parent = nullptr);
    ~AddToDatabase() override;

    Ui::AddToDatabase *ui;
};

// The transfer editor: copies entries of the current list (the source) to
// a second list (the destination) and deletes entries of the destination.
class CustomWordListEditor : public QDialog
{
    Q_OBJECT

public:
    explicit CustomWordListEditor(Letterloom1 &list, QWidget *parent = nullptr);
    ~CustomWordListEditor() override;

    // Reloads both lists from their files.
    void refresh();

    void AddButton_Click();
    void DeleteButton_Click();
    void OpenSourceMenu_Click();
    void OpenDestinationMenu_Click();
    void ExitMenu_Click();

    ListEdits &edits() { return m_edits; }

    // Pick a list to open; empty when cancelled. Tests replace them.
    std::function<QString(QWidget *)> chooseListFile;
    // Runs the word-not-found dialog; true when it was accepted.
    std::function<bool(AddToDatabase &)> runAddDialog;

    Ui::CustomWordListEditor *ui;
    QMenuBar *menuBar;

signals:
    void helpRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void fillLists();
    void clearSelections();

    Letterloom1 &m_list;
    ListEdits m_edits;
    bool SelectionBusy = false;
};
