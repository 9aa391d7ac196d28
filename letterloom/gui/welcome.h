#pragma once

#include <QDialog>

#include <functional>

class Letterloom1;

namespace Ui {
class Welcome;
}

// Asks for the first word list: the sample list, one the user picks, or a
// new one. The main window shows it whenever no list is open.
class Welcome : public QDialog
{
    Q_OBJECT

public:
    explicit Welcome(Letterloom1 &list, QWidget *parent = nullptr);
    ~Welcome() override;

    void Command1_Click();

    // The user's copy of the sample list "WORDS.DAT", copied from the
    // program's data on first use.
    static QString sampleListPath();

    // Picks a list to open; empty when cancelled. Tests replace it.
    std::function<QString(QWidget *)> chooseListFile;
    // Runs the new-list dialog; true when a list is open afterwards.
    std::function<bool()> createNewList;

    Ui::Welcome *ui;

private:
    bool openList(const QString &path);

    Letterloom1 &m_list;
};

// The open dialog for word lists shared by the welcome dialog and the main
// window; empty when cancelled.
QString chooseWordListFile(QWidget *parent);
// Tells the user that path could not be opened, and why.
void reportListNotOpened(QWidget *parent, const QString &path, const QString &reason);
// Tells the user when the list just opened is a file that holds no words,
// since no puzzle can be made from it.
void reportWhenNoWords(QWidget *parent, const Letterloom1 &list);
