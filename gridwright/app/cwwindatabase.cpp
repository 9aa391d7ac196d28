// The puzzle window's "Clue database" menu: the puzzle's database, merging
// another one into it, storing the puzzle's clues and the manager.

#include "cluedatabasefile.h"
#include "gridwright/clues/ui/databrowser.h"
#include "gridwright/clues/ui/editdi.h"

#include "ui_cwwin.h"

#include "cwwin.h"
#include "gridwright/clues/cluedatabase.h"
#include "gridwright/clues/databaseclues.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/ui/help.h"
#include "gridwright/words/stringlist.h"
#include "mainwin.h"

#include "platform/error.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The caption for this menu's messages and for the runCommand round each of its commands.
const QString databaseCaption = QStringLiteral("Clue Database");

// Canonical paths resolve links but are empty for a file that does not exist. The absolute paths
// are compared only when a is missing. If a exists and b does not, b's canonical path is empty, so
// the files never match.
bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo one(a);
    const QFileInfo two(b);
    const QString canonicalA = one.canonicalFilePath();
    return canonicalA.isEmpty() ? one.absoluteFilePath() == two.absoluteFilePath()
                                : canonicalA == two.canonicalFilePath();
}

// Rewrites run to completion; the hourglass shows meanwhile.
class WaitCursor
{
public:
    // Restores the cursor in the destructor, so it also comes back when a merge throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void TCWWin::connectClueDatabase()
{
    // Wires each menu item to its handler, run inside platform::runCommand under the database
    // caption. The inner lambda captures by reference because the handler runs at once.
    const auto command = [this](QAction *action, void (TCWWin::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] {
            platform::runCommand(
                this, [&] { (this->*handler)(); }, databaseCaption);
        });
    };
    command(ui->OpencreateDatabase1, &TCWWin::OpenDatabase1Click);
    command(ui->Mergedatabases1, &TCWWin::Mergedatabases1Click);
    command(ui->AddPuzCluesMenu, &TCWWin::AddPuzCluesMenuClick);
    command(ui->Browseclues1, &TCWWin::Browseclues1Click);
    setHelpContext(ui->OpencreateDatabase1, HelpContext::OpenDatabase);
    setHelpContext(ui->Mergedatabases1, HelpContext::MergeDatabase);
    setHelpContext(ui->AddPuzCluesMenu, HelpContext::OpenDatabase);
    setHelpContext(ui->Browseclues1, HelpContext::DatabaseManager);
}

// Choosing the database that is already open, or cancelling, changes nothing. A "*.CDB" default is
// a pattern, not a name to preselect.
void TCWWin::OpenDatabase1Click()
{
    const TClueDatabase *current = Grid->ClueDatabase.get();
    const QString fileName
        = Main->askClueDatabaseFile(this, QStringLiteral("Open or create clue database"),
                                    current ? current->FileName : QStringLiteral("*.CDB"), true);
    if (fileName.isEmpty() || (current && sameFile(fileName, current->FileName)))
        return;
    // A new name gets an empty file first, so the database is opened from a file that exists. If
    // the file cannot be created, a platform::Error is thrown.
    if (!QFileInfo::exists(fileName)) {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            throw platform::Error(
                QStringLiteral("Could not create %1:\n%2").arg(fileName, file.errorString()),
                QStringLiteral("File Open"));
    }
    // The old database is let go before the new one is opened.
    Grid->ClueDatabase.reset();
    Grid->ClueDatabase = Main->OpenDatabases->OpenClueDatabase(fileName);
    // OpenClueDatabase may give null; the stored name is then cleared to match.
    Grid->ClueDatabaseName = Grid->ClueDatabase ? Grid->ClueDatabase->FileName : QString();
    // The puzzle file names its database: the choice is kept by a save.
    Grid->Modified = true;
}

void TCWWin::Mergedatabases1Click()
{
    // A local shared_ptr keeps the database alive for the whole merge.
    const std::shared_ptr<TClueDatabase> database = Grid->ClueDatabase;
    if (!database)
        return;
    const QString fileName = Main->askClueDatabaseFile(
        this, QStringLiteral("Open database to merge with the current one"),
        QStringLiteral("*.CDB"), false);
    if (fileName.isEmpty())
        return;
    // Compared with sameFile, so another path to the same file is also refused.
    if (sameFile(fileName, database->FileName)) {
        platform::errorMessage(this, QStringLiteral("You can't add a database to itself!"),
                               databaseCaption);
        return;
    }
    const WaitCursor wait;
    database->MergeDatabase(fileName);
}

// Stores the clues that puzzleDatabaseLines takes from the grid. An empty result is reported, and
// the database is left alone.
void TCWWin::AddPuzCluesMenuClick()
{
    const std::shared_ptr<TClueDatabase> database = Grid->ClueDatabase;
    if (!database)
        return;
    TStringList lines;
    for (const std::string &line : puzzleDatabaseLines(*Grid))
        lines.Add(line);
    if (lines.Count() == 0) {
        platform::errorMessage(this, QStringLiteral("There are no clues in the puzzle to add"),
                               databaseCaption);
        return;
    }
    const WaitCursor wait;
    database->MergeClues(lines, TStringList(), true);
}

// The manager gets the clue character set, the editor's explanations if an editor exists, and the
// loaded database. Tests can answer it through execDatabaseManager instead of exec.
void TCWWin::Browseclues1Click()
{
    const std::shared_ptr<TClueDatabase> database = Grid->ClueDatabase;
    if (!database)
        return;
    TDataBrowser browser(this);
    browser.setCharSet(Grid->ClueFontCharSet);
    if (TEditDi *editor = Main->editDi())
        browser.setExplanations(editor->explanations());
    browser.LoadDatabase(*database);
    if (execDatabaseManager)
        execDatabaseManager(browser);
    else
        browser.exec();
}

// Gives the chosen path, or an empty string when the user cancels or declines to create a missing
// file. Qt's own dialog is used. AnyFile lets a new name be typed only when mayCreate is set, and
// "CDB" is added to a typed name that has no suffix.
QString chooseClueDatabaseFile(QWidget *parent, const QString &title, const QString &fileName,
                               bool mayCreate)
{
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mayCreate ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("CDB"));
    // Databases come from systems that do not tell letter cases apart.
    dialog.setNameFilter(QStringLiteral("Clue Database (*.[Cc][Dd][Bb])"));
    dialog.setDirectory(Main ? Main->ProgramDir : QString());
    // A name holding '*' is a pattern, so it is not preselected.
    if (!fileName.contains(QLatin1Char('*')))
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    // A missing file is created only after an explicit Yes.
    if (mayCreate && !QFileInfo::exists(chosen)
        && platform::messageBox(parent,
                                QStringLiteral("%1\nThis file does not exist. Create it?")
                                    .arg(QDir::toNativeSeparators(chosen)),
                                title, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
        return {};
    return chosen;
}
