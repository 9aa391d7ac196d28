/*
 * Runs the dialog that starts a new word list. OK asks for a file name, gives it the list
 * extension, then either creates the list for entering words or opens it as the transfer
 * destination. A failure there is caught by runCommand and ends the click with the dialog still
 * open. On success an existing file is reported, the dialog is accepted and a signal names the
 * window to show next.
 */
#include "createnewlist.h"
#include "ui_createnewlist.h"

#include "letterloom/core/letterloom1.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QFileDialog>

QString chooseNewListFile(QWidget *parent)
{
    // An existing file is opened as it is, so the dialog need not warn.
    return QFileDialog::getSaveFileName(parent, QObject::tr("Enter a name for the new file"),
                                        QString(),
                                        QStringLiteral("Data Files (*.DAT *.dat);;All Files (*)"),
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

CreateNewList::CreateNewList(Letterloom1 &list, QWidget *parent)
    : QDialog(parent), chooseNewFile(chooseNewListFile), ui(new Ui::CreateNewList), m_list(list),
      m_edits(list)
{
    ui->setupUi(this);
    connect(ui->OKCommand, &QPushButton::clicked, this, &CreateNewList::OKCommand_Click);
    connect(ui->CancelCommand, &QPushButton::clicked, this, &QDialog::reject);
}

CreateNewList::~CreateNewList()
{
    delete ui;
}

void CreateNewList::OKCommand_Click()
{
    // The open dialogs show only ".DAT" files: a list saved under a bare name
    // would be hidden from them.
    const QString path
        = ListEdits::withListExtension(chooseNewFile ? chooseNewFile(this) : QString());
    if (path.isEmpty())
        return; // cancelled
    // CreateOption0 chooses entering; otherwise the file becomes the destination.
    const bool entering = ui->CreateOption0->isChecked();
    bool existed = false;
    const bool ok = platform::runCommand(
        this, [&] { existed = entering ? m_edits.createList(path) : m_edits.openDest(path); },
        QStringLiteral("Letterloom"));
    if (!ok)
        return;
    if (existed)
        platform::messageBox(this, ListEdits::existsMessage(path), QStringLiteral("Letterloom"),
                             QMessageBox::Information);
    // The dialog is hidden before the signal opens the next window.
    accept();
    if (entering)
        emit enterWords();
    else
        emit transferWords();
}
