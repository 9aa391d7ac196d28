/*
 * Offers three ways to start with a word list: the sample list kept in the user's data folder, a
 * file chosen from disk, or a new list made through the createNewList seam. The dialog accepts
 * only when a list ends up open, and otherwise stays up so the user can choose again. openList
 * puts the path into the shared Letterloom1, loads it, and clears the path when loading fails.
 */
#include "welcome.h"
#include "ui_welcome.h"

#include "letterloom/core/letterloom1.h"
#include "platform/datadirs.h"
#include "platform/ui/messagebox.h"

#include <QFileDialog>
#include <QFileInfo>

QString chooseWordListFile(QWidget *parent)
{
    // Lists data files with either case of extension, and any file as an alternative.
    return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        QStringLiteral("Data Files (*.DAT *.dat);;All Files (*)"));
}

void reportListNotOpened(QWidget *parent, const QString &path, const QString &reason)
{
    platform::messageBox(
        parent, QStringLiteral("The word list %1 could not be opened.\n\n%2").arg(path, reason),
        QStringLiteral("Letterloom"), QMessageBox::Warning);
}

// Speaks only for a file that has content, loaded cleanly and still has no words.
void reportWhenNoWords(QWidget *parent, const Letterloom1 &list)
{
    // An empty file is a new list, waiting for its words. A damaged one was
    // reported as such when it was opened.
    if (!list.WordList.isEmpty() || QFileInfo(list.ListPath).size() == 0
        || list.endsInDamagedRecord())
        return;
    platform::messageBox(parent,
                         QStringLiteral("The word list %1 holds no words, so no puzzle can be "
                                        "made from it.")
                             .arg(list.ListPath),
                         QStringLiteral("Letterloom"), QMessageBox::Information);
}

Welcome::Welcome(Letterloom1 &list, QWidget *parent)
    : QDialog(parent), chooseListFile(chooseWordListFile), ui(new Ui::Welcome), m_list(list)
{
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &Welcome::Command1_Click);
}

Welcome::~Welcome()
{
    delete ui;
}

// Returns the user's copy of the sample list when there is one, else the place such a list would
// have in the data folder, else an empty path when there is no data folder.
QString Welcome::sampleListPath()
{
    const QString app = QStringLiteral("ltrloom");
    const QString name = QStringLiteral("WORDS.DAT");
    const QString copy = platform::ensureUserCopy(app, name);
    if (!copy.isEmpty())
        return copy;
    // Nothing shipped: the loader starts an empty list of that name.
    const QString dir = platform::userDataDir(app);
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + name;
}

bool Welcome::openList(const QString &path)
{
    // An empty path is a cancelled choice and opens nothing.
    if (path.isEmpty())
        return false;
    // The path goes into the list before LoadWordList, which loads from m_list rather than from an
    // argument.
    m_list.ListPath = path;
    QString error;
    if (m_list.LoadWordList(&error)) {
        reportWhenNoWords(this, m_list);
        return true;
    }
    // A failed load leaves the list without a path, not with one it could not open.
    m_list.ListPath.clear();
    reportListNotOpened(this, path, error);
    return false;
}

void Welcome::Command1_Click()
{
    bool opened = false;
    if (ui->Option1->isChecked()) {
        const QString path = sampleListPath();
        // Without a data folder there is no place for the sample list, and the dialog stays.
        if (path.isEmpty()) {
            reportListNotOpened(this, QStringLiteral("WORDS.DAT"),
                                QStringLiteral("There is no folder for the program's data."));
            return;
        }
        opened = openList(path);
    } else if (ui->Option2->isChecked()) {
        // Cancelling keeps the dialog on the screen.
        opened = openList(chooseListFile ? chooseListFile(this) : QString());
    } else if (ui->Option3->isChecked()) {
        // Without a list afterwards the dialog stays, to choose again.
        opened = createNewList && createNewList();
    }
    if (opened)
        accept();
}
