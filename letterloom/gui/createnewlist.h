#pragma once

#include "letterloom/core/listedits.h"

#include <QDialog>

#include <functional>

class Letterloom1;

namespace Ui {
class CreateNewList;
}

// Starts a new word list, to be filled by entering words (it becomes the
// current list) or by transferring words into it (it becomes the
// destination). An existing file of the chosen name is opened, never emptied.
class CreateNewList : public QDialog
{
    Q_OBJECT

public:
    explicit CreateNewList(Letterloom1 &list, QWidget *parent = nullptr);
    ~CreateNewList() override;

    void OKCommand_Click();

    // Asks for the new file's name; empty when cancelled. Tests replace it.
    std::function<QString(QWidget *)> chooseNewFile;

    Ui::CreateNewList *ui;

signals:
    // The list is ready: the window that fills it is to be shown.
    void enterWords();
    void transferWords();

private:
    Letterloom1 &m_list;
    ListEdits m_edits;
};

// The save dialog for a new word list; empty when cancelled.
QString chooseNewListFile(QWidget *parent);
