// Opening puzzles and templates into puzzle windows and saving them back.

#include "puzzlefiles.h"

#include "cwwin.h"
#include "gridwright/clues/clueproperties.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/puzzlefile.h"
#include "gridwright/core/puzzlestream.h"
#include "gridwright/core/template.h"
#include "gridwright/core/ui/newdialog.h"
#include "mainwin.h"
#include "ui_mainwin.h"

#include "gridwright/words/ui/anagdi.h"
#include "gridwright/words/ui/findworddi1.h"
#include "gridwright/words/wordlist.h"

#include "platform/abort.h"
#include "platform/error.h"
#include "platform/regularfile.h"
#include "platform/settingsstore.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStatusBar>

#include <functional>
#include <stdexcept>

namespace {

const QStringList PuzzleExtensions = { QStringLiteral(".GW4"), QStringLiteral(".CWD"),
                                       QStringLiteral(".BAK"), QStringLiteral(".CTM") };

QString captionFor(const QString &fileName)
{
    return QFileInfo(fileName).completeBaseName();
}

// fileName: the file to blame when it is not the one the user asked for.
[[noreturn]] void refuseFile(QWidget *parent, const QString &reason, const QString &fileName)
{
    const ERefusedFile refused(reason, fileName);
    platform::errorMessage(parent, refused.described());
    throw refused;
}

[[noreturn]] void fileIsCorrupted(QWidget *parent, const QString &fileName)
{
    refuseFile(parent, QStringLiteral("File is corrupted"), fileName);
}

} // namespace

bool isNeverSavedName(const QString &fileName)
{
    // Only the names new puzzles are given: "Untitled" and "Untitled" with a
    // number. A path never is one, whatever its folders are called.
    static const QRegularExpression untitled(QStringLiteral("^Untitled[0-9]*$"));
    return untitled.match(fileName).hasMatch();
}

QString puzzleFileName(const QString &fileName)
{
    return fileExtension(fileName).isEmpty() ? fileName + QStringLiteral(".GW4") : fileName;
}

ECannotOpenFile::ECannotOpenFile(const QString &fileName, const QString &reason)
    : platform::Error(QStringLiteral("Cannot open file \"%1\". %2")
                          .arg(QDir::toNativeSeparators(fileName), reason)),
      m_fileName(fileName), m_reason(reason)
{
}

QString ERefusedFile::described() const
{
    return m_fileName.isEmpty()
        ? m_reason
        : QDir::toNativeSeparators(m_fileName) + QStringLiteral(": ") + m_reason;
}

CouldNotOpen couldNotOpenMessage(const QString &name, const std::exception &failure)
{
    const QString message = QStringLiteral("Couldn't open ") + name;
    QString reason;
    if (const auto *refused = dynamic_cast<const ERefusedFile *>(&failure)) {
        // Shown already, in the opening's own box.
        return { message, message + QStringLiteral(": ") + refused->described() };
    } else if (dynamic_cast<const platform::SilentAbort *>(&failure)) {
        // Told already, in the opening's own box.
    } else if (const auto *unread = dynamic_cast<const ECannotOpenFile *>(&failure);
               unread && unread->fileName() == puzzleFileName(name)) {
        // Named when it is not the name given: ".GW4" was added.
        reason = unread->fileName() == name
            ? unread->reason()
            : unread->fileName() + QStringLiteral(": ") + unread->reason();
    } else if (const auto *error = dynamic_cast<const platform::Error *>(&failure)) {
        // Another file, say the template standing for an empty puzzle.
        reason = error->message();
    } else {
        reason = QString::fromUtf8(failure.what());
    }
    return CouldNotOpen(reason.isEmpty() ? message : message + QStringLiteral(": ") + reason);
}

QString filePlace(const QString &name)
{
    QString followed = name;
    // As far as the system follows links: a loop ends it with no place.
    for (int links = 0; links < 40; ++links) {
        const QFileInfo info(followed);
        if (const QString place = info.canonicalFilePath(); !place.isEmpty())
            return place;
        if (!info.isSymLink()) {
            // Nothing there (yet): a save would make it here.
            const QString folder = info.absoluteDir().canonicalPath();
            return folder.isEmpty() ? QString() : QDir(folder).filePath(info.fileName());
        }
        followed = info.absoluteDir().filePath(info.symLinkTarget());
    }
    return QString();
}

void SeenFileContents::note(const QByteArray &bytes, std::optional<platform::FileIdentity> file,
                            const QString &name)
{
    m_size = bytes.size();
    m_digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    m_file = file;
    m_place = QFileInfo(name).canonicalFilePath();
}

bool SeenFileContents::isFile(const QString &name) const
{
    return m_file && platform::fileIdentity(name) == m_file;
}

bool SeenFileContents::standsFor(const QString &name) const
{
    if (isFile(name))
        return true;
    if (m_place.isEmpty())
        return false;
    return filePlace(name) == m_place;
}

bool SeenFileContents::leadsElsewhere(const QString &name) const
{
    if (!m_file)
        return false;
    const std::optional<platform::FileIdentity> now = platform::fileIdentity(name);
    // A name that is no regular file is left to the save, which says what
    // is wrong with it.
    const QFileInfo info(name);
    return now && now != m_file && info.isFile() && info.canonicalFilePath() != m_place;
}

bool SeenFileContents::changedOnDisk(const QString &fileName) const
{
    const QFileInfo info(fileName);
    if (m_size < 0 || !info.isFile())
        return false;
    // The times alone would not do: they may stay the same through a quick
    // change, or change with the same bytes copied over.
    if (info.size() != m_size)
        return true;
    platform::RegularFile file(fileName, platform::MaxWholeFileBytes);
    const std::optional<QByteArray> bytes
        = file.open(QIODevice::ReadOnly) ? file.readWhole() : std::nullopt;
    return !bytes || QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256) != m_digest;
}

void TMain::connectFileCommands()
{
    connect(ui->New1, &QAction::triggered, this, &TMain::New1Click);
    connect(ui->Open1, &QAction::triggered, this, &TMain::Open1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TMain::Open1Click);
    connect(ui->Save1, &QAction::triggered, this, &TMain::Save1Click);
    connect(ui->SaveButton, &QToolButton::clicked, this, &TMain::DoSave);
    connect(ui->Saveas1, &QAction::triggered, this, &TMain::Saveas1Click);
    connect(ui->Saveastemplate1, &QAction::triggered, this, &TMain::Saveastemplate1Click);
}

void TMain::LoadTemplates()
{
    LoadTemplateFolder(TemplateDir, Templates);
}

void TMain::discardWindow(TCWWin *&window)
{
    if (!window)
        return;
    QMdiSubWindow *sub = window->subWindow();
    window = nullptr;
    // Its menus may stand in the menu bar; they go with it.
    mergeMenus(nullptr);
    ShowPuzzleControls(false);
    delete sub;
    mergeMenus(ui->MdiArea->activeSubWindow());
}

bool TMain::OpenFile(const QString &fileName, bool fromTemplate, bool skipProperties,
                     TCWWin *&window)
{
    const QString name = puzzleFileName(fileName);
    if (!PuzzleExtensions.contains(fileExtension(name).toUpper())) {
        const QString reason = QStringLiteral("File not a crossword file");
        platform::messageBox(this, reason, QStringLiteral("Open Error"), QMessageBox::Critical);
        throw ERefusedFile(reason);
    }
    // A second window on the file would hold a second copy of the puzzle,
    // and whichever saved last would silently undo the other.
    if (!fromTemplate && !window) {
        if (TCWWin *open = puzzleWindowOf(name)) {
            open->BringForward();
            window = open;
            return false;
        }
    }

    platform::RegularFile file(name, MaxPuzzleFileBytes);
    std::optional<QByteArray> read;
    if (file.open(QIODevice::ReadOnly))
        read = file.readWhole();
    if (!read)
        throw ECannotOpenFile(name, file.errorString());
    const QByteArray bytes = *std::move(read);

    // A template may be read for another file (the empty puzzle it stands
    // for, the puzzle opened with its settings): a refusal names it, or the
    // user would look for the fault in the wrong file.
    const QString blamed = fromTemplate ? name : QString();
    if (!bytes.isEmpty()) {
        ReadPuzzle(bytes, fromTemplate, skipProperties, window, blamed);
    } else if (fromTemplate) {
        // An empty template would stand for the default template, which
        // may be this very file.
        discardWindow(window);
        fileIsCorrupted(this, blamed);
    } else {
        NewFromDefaultTemplate(window);
    }
    if (!window)
        return true;

    TGrid &grid = *window->Grid;
    if (fromTemplate) {
        grid.NewCode();
        grid.ClueOrderSeed = int(QRandomGenerator::global()->bounded(0x1000000));
    } else {
        grid.FileName = name;
        window->setWindowTitle(captionFor(name));
        window->m_seenFile.note(bytes, file.identity(), name);
    }
    return true;
}

TCWWin *TMain::puzzleWindowOf(const QString &fileName, const TCWWin *besides) const
{
    for (TCWWin *window : PuzzleWindows()) {
        // By the file the window read or wrote last, or where that was: the
        // name it has may lead to another file by now, and another program
        // may have put a new file in that one's place.
        if (window != besides && !isNeverSavedName(window->Grid->FileName)
            && window->m_seenFile.standsFor(fileName))
            return window;
    }
    return nullptr;
}

void TMain::ReadPuzzle(const QByteArray &stream, bool fromTemplate, bool skipProperties,
                       TCWWin *&window, const QString &blamed)
{
    TStreamReader in(stream);
    try {
        QSize size = ReadPuzzleHeader(in);
        bool readContents = true;
        if (fromTemplate) {
            readContents = size.width() == NewWidth && size.height() == NewHeight;
            size = QSize(NewWidth, NewHeight);
        }

        if (!window) {
            if (size.width() < 1 || size.height() < 1)
                throw EReadError("no size for the new puzzle");
            window = TCWWin::Create(size.width(), size.height());
        }
        // The finders' words and positions belong to the puzzle they were
        // opened on.
        if (m_findWordDi1)
            m_findWordDi1->hide();
        if (m_anagDi)
            m_anagDi->hide();
        TGrid &grid = *window->Grid;
        grid.ReadFromStream(in, readContents, skipProperties, PuzzleFileContext());
        grid.Modified = false;
        if (!skipProperties) {
            const int cell = PuzzleCellSize(window->logicalDpiY(), grid.PuzzleSquareSize, grid.Zoom,
                                            grid.Cols, grid.Rows);
            // Numbered sides need a cell's room round the grid.
            if (grid.SideLabels)
                window->Margin = cell;
            window->SetCellSize(cell);
            window->FitMainWindow();
        }
    } catch (const EPuzzleFormatError &e) {
        discardWindow(window);
        refuseFile(this, e.message(), blamed);
    } catch (const platform::SilentAbort &) {
        // Reported already. A window given for the settings of a template
        // must not stay behind half made.
        discardWindow(window);
        throw;
    } catch (const std::exception &) {
        discardWindow(window);
        fileIsCorrupted(this, blamed);
    }

    if (skipProperties || !window)
        return;
    window->Show();
    if (!isVisible())
        return;
    ui->ToolBar->update();
    statusBar()->update();
    const QList<TCWWin *> windows = PuzzleWindows();
    if (windows.size() == 2) {
        TCWWin *other = windows[0] == window ? windows[1] : windows[0];
        if (other->windowTitle() == QStringLiteral("Untitled") && !other->Grid->Modified
            && other->FillState == flIdle)
            other->subWindow()->close();
    }
    if (!window->subWindow()->isMaximized()) {
        for (TCWWin *other : PuzzleWindows()) {
            if (other != window)
                other->update();
        }
    }
}

void TMain::NewFromDefaultTemplate(TCWWin *&window)
{
    const TTemplate *defaultTemplate = Templates.find(DefTemplate);
    if (!defaultTemplate)
        platform::Abort();
    NewWidth = DefX;
    NewHeight = DefY;
    window = nullptr;
    OpenFile(defaultTemplate->FileName, true, false, window);
}

void TMain::New1Click()
{
    if (!m_newDialog)
        return;
    m_newDialog->setSaveAsDefault(false);
    if (m_newDialog->exec() != QDialog::Accepted)
        return;
    platform::runCommand(this, [this] {
        newFromTemplate(m_newDialog->selectedIndex(), m_newDialog->newWidth(),
                        m_newDialog->newHeight(), m_newDialog->saveAsDefault());
    });
}

void TMain::newFromTemplate(int index, int width, int height, bool saveAsDefault)
{
    if (index < 0 || index >= Templates.size())
        return;
    NewWidth = width;
    NewHeight = height;
    TCWWin *window = nullptr;
    OpenFile(Templates.at(index)->FileName, true, false, window);
    if (window) {
        ++UntitledCount;
        const QString caption = QStringLiteral("Untitled") + QString::number(UntitledCount);
        window->setWindowTitle(caption);
        window->Grid->FileName = caption;
    }
    if (saveAsDefault) {
        // The new defaults take effect at the next start.
        if (const auto key = OpenSettingsKey()) {
            const platform::SettingsKey::Batch batch(*key);
            key->writeString(QStringLiteral("Def Template"), Templates.name(index));
            key->writeInteger(QStringLiteral("Def X"), width);
            key->writeInteger(QStringLiteral("Def Y"), height);
        }
    }
}

void TMain::Open1Click()
{
    OpenTemplate.clear();
    QString fileName;
    if (!askOpenFile(this, fileName, OpenTemplate))
        return;
    platform::runCommand(this, [&] { openPuzzle(fileName); });
}

CouldNotOpen TMain::openNamedPuzzle(const QString &fileName)
{
    try {
        TCWWin *window = nullptr;
        OpenFile(fileName, false, false, window);
        RemoveRecentFile(fileName);
        return {};
    } catch (const std::exception &failure) {
        return couldNotOpenMessage(fileName, failure);
    }
}

void TMain::openPuzzle(const QString &fileName)
{
    TCWWin *window = nullptr;
    const TTemplate *settings = OpenTemplate.isEmpty() ? nullptr : Templates.find(OpenTemplate);
    // With a template, the puzzle's contents come first, unshown. A puzzle
    // open already just comes forward: no settings change under it.
    const bool read = OpenFile(fileName, false, settings != nullptr, window);
    if (read && settings) {
        // Then the template's settings over them (no template is 0 by 0, so
        // its squares stay out).
        NewWidth = 0;
        NewHeight = 0;
        const TNumbering numbering = window->Grid->Numbering;
        const TClueNumbering clueNumbering = window->Grid->ClueNumbering;
        const std::int32_t clueCharSet = window->Grid->ClueFontCharSet;
        try {
            OpenFile(settings->FileName, true, false, window);
        } catch (...) {
            discardWindow(window);
            throw;
        }
        window->Grid->Numbering = numbering;
        window->Grid->ClueNumbering = clueNumbering;
        FitClueTextsToTemplate(*window->Grid, clueCharSet);
    } else if (settings && window) {
        // Laying the settings over the open puzzle would change it under its
        // window without a word, and reading the file again would lose its
        // edits: neither is done, and the user is told.
        platform::messageBox(
            this,
            QStringLiteral("%1 is already open, so its settings were not changed to those of the "
                           "template %2.\r\nClose it first to open it with the settings of a "
                           "template.")
                .arg(QDir::toNativeSeparators(window->Grid->FileName), OpenTemplate),
            QStringLiteral("Open"), QMessageBox::Information);
    }
    if (read && InfoOnOpen && window)
        window->ShowInformation();
    RemoveRecentFile(fileName);
}

void TMain::Save1Click()
{
    if (TCWWin *active = ActivePuzzle())
        platform::runCommand(active, [active] { active->FileSaveClick(); });
}

void TMain::DoSave()
{
    Save1Click();
}

void TMain::Saveas1Click()
{
    if (TCWWin *active = ActivePuzzle())
        platform::runCommand(active, [active] { active->Saveas1Click(); });
}

void TMain::Saveastemplate1Click()
{
    if (TCWWin *active = ActivePuzzle())
        platform::runCommand(active, [active] { active->Saveastemplate1Click(); });
}

std::optional<QByteArray> TCWWin::writePuzzleFile(const QString &path, const QString &caption)
{
    QByteArray image;
    WriteToStream(image);
    // Before the backup, so that a refusal leaves every file as it was.
    CheckPuzzleFileSize(image.size(),
                        QStringLiteral("Cannot save \"%1\"").arg(QDir::toNativeSeparators(path)));
    if (Main->MakeBackups) {
        try {
            makeBackup(path);
        } catch (const EBackupNotMade &failure) {
            // The save would take the only copy of the version before it:
            // the user decides, before anything is written.
            if (platform::messageBox(this,
                                     failure.message()
                                         + QStringLiteral("\r\nSave %1 without a backup?")
                                               .arg(QDir::toNativeSeparators(path)),
                                     caption, QMessageBox::Warning,
                                     QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel)
                != QMessageBox::Yes)
                return std::nullopt;
        }
    }
    Main->writeFileImage(path, image);
    return image;
}

bool TCWWin::mayOverwrite(const QString &path)
{
    return !m_seenFile.changedOnDisk(path)
        || platform::messageBox(
               this,
               QStringLiteral("%1 has changed on disk since this puzzle was read from it or saved "
                              "to it.\r\nOverwrite it with this puzzle?")
                   .arg(QDir::toNativeSeparators(path)),
               QStringLiteral("Save"), QMessageBox::Question,
               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Yes;
}

bool TCWWin::mayWriteOnto(const QString &path, const QString &caption)
{
    if (!Main->puzzleWindowOf(path, this))
        return true;
    platform::messageBox(this,
                         QStringLiteral("%1 is open in another window.\r\nSave under another "
                                        "name, or close that window first.")
                             .arg(QDir::toNativeSeparators(path)),
                         caption, QMessageBox::Critical);
    return false;
}

bool TCWWin::FileSaveClick()
{
    if (isNeverSavedName(Grid->FileName))
        return Saveas1Click();
    const QString caption = QStringLiteral("Save");
    // Whatever that other file holds, it is not this puzzle's to overwrite,
    // and whether it has changed says nothing.
    if (m_seenFile.leadsElsewhere(Grid->FileName)) {
        return platform::messageBox(
                   this,
                   QStringLiteral("%1 now leads to another file, not the one this puzzle was "
                                  "read from or saved to.\r\nSave the puzzle under a name you "
                                  "choose?")
                       .arg(QDir::toNativeSeparators(Grid->FileName)),
                   caption, QMessageBox::Question, QMessageBox::Yes | QMessageBox::Cancel,
                   QMessageBox::Yes)
            == QMessageBox::Yes
            && Saveas1Click();
    }
    if (!mayWriteOnto(Grid->FileName, caption) || !mayOverwrite(Grid->FileName))
        return false;
    // The save puts a new file in place of the old one.
    const std::optional<QByteArray> image = writePuzzleFile(Grid->FileName, caption);
    if (!image)
        return false;
    m_seenFile.note(*image, platform::fileIdentity(Grid->FileName), Grid->FileName);
    // Only now is the puzzle safely on disk.
    Grid->Modified = false;
    return true;
}

bool TCWWin::Saveas1Click()
{
    const QString proposed = isNeverSavedName(Grid->FileName) ? QString() : Grid->FileName;
    const QString chosen = Main->askSaveFileName(this, proposed);
    if (chosen.isEmpty())
        return false;
    // The dialog asked before replacing another file, but it cannot tell
    // that this window's own file has changed meanwhile, nor keep two
    // windows off one file. Its own file is whatever stands in its place
    // now, whoever put it there.
    const QString caption = QStringLiteral("Save As");
    if (!mayWriteOnto(chosen, caption)
        || (!isNeverSavedName(Grid->FileName) && m_seenFile.standsFor(chosen)
            && !mayOverwrite(chosen)))
        return false;
    // A failed write leaves the old name in place.
    const std::optional<QByteArray> image = writePuzzleFile(chosen, caption);
    if (!image)
        return false;
    m_seenFile.note(*image, platform::fileIdentity(chosen), chosen);
    Grid->FileName = chosen;
    Grid->Modified = false;
    setWindowTitle(captionFor(chosen));
    return true;
}

void TCWWin::Saveastemplate1Click()
{
    const QString name = Main->askTemplateName(this, Main->Templates.names());
    if (name.isEmpty())
        return;
    if (!IsValidTemplateName(name)) {
        platform::messageBox(this,
                             QStringLiteral("\"%1\" cannot be a template name: it may not contain "
                                            "a folder, \"..\" or any of \\ / : * ? \" < > |")
                                 .arg(name),
                             QStringLiteral("Save Template"), QMessageBox::Critical);
        return;
    }
    const int found = Main->Templates.indexOf(name);
    if (found >= 0
        && platform::messageBox(
               this,
               QStringLiteral("Are you sure you want to replace %1 with this file?").arg(name),
               QStringLiteral("Save Template"), QMessageBox::Question,
               QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
        return;

    // The puzzle's own file is not saved by this, so it keeps its name and
    // its modified mark.
    const QString path = QDir(Main->TemplateDir).filePath(name + QStringLiteral(".CTM"));
    if (!mayWriteOnto(path, QStringLiteral("Save Template"))
        || !writePuzzleFile(path, QStringLiteral("Save Template")))
        return;

    if (found >= 0) {
        // A name typed in another letter case is another file here; the
        // replaced one goes, or both would be found at the next start.
        const QString oldFile = Main->Templates.at(found)->FileName;
        Main->Templates.removeAt(found);
        if (QFileInfo(oldFile).absoluteFilePath() != QFileInfo(path).absoluteFilePath())
            QFile::remove(oldFile);
    }
    Main->Templates.add(name, std::make_unique<TTemplate>(path));
    if (TNewDialog *dialog = Main->newDialog())
        dialog->DoCreate();
}

TPuzzleFileContext TMain::PuzzleFileContext() const
{
    TPuzzleFileContext context;
    for (const auto &list : WordLists)
        context.WordLists.append({ list->GetName(), list.get() });
    context.ProgramDir = ProgramDir;
    context.OpenClueDatabase
        = [this](const QString &fileName) { return OpenDatabases->OpenClueDatabase(fileName); };
    return context;
}

void TCWWin::WriteToStream(QByteArray &stream) const
{
    TStreamWriter out(stream);
    WritePuzzleHeader(out);
    // A window made without the main window has no word lists or program
    // folder to write the puzzle against.
    Grid->WriteToStream(out, Main ? Main->PuzzleFileContext() : TPuzzleFileContext());
}
