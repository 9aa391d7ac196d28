/*
 * Runs the main window. The radio buttons pick a puzzle type, and applyType enables the options
 * and commands that type allows. Create runs the type's registered GeneratorSpec through
 * RunGeneration, which disables the controls, shows the wait dialog, runs the work and then offers
 * the preview. Loading or closing a list resets the counts and withdraws any sheet made from older
 * words. Editors, help, about and preview windows are made on first use and held in QPointers, so
 * a deleted one is made again. Tag carries a Stop request into the running work, and the
 * m_running, m_closeAfterRun, m_welcomePending and m_ended flags guard re-entry and shutdown.
 */
#include "lqm.h"
#include "ui_lqm.h"

#include "aboutform.h"
#include "createnewlist.h"
#include "customwordlisteditor.h"
#include "databaseeditor.h"
#include "help.h"
#include "letterloom/core/letterloom1.h"
#include "letterloom/core/llround.h"
#include "platform/abort.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/helpwindow.h"
#include "platform/ui/messagebox.h"
#include "pleasewait.h"
#include "preview.h"
#include "ui_pleasewait.h"
#include "welcome.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTimer>

namespace {

const QString AppTitle = QStringLiteral("Letterloom");

// The default for chooseColor; getColor returns an invalid colour on cancel, which
// SelectColorCommand_Click treats as keeping the old colour.
QColor runColorDialog(const QColor &current, QWidget *parent)
{
    return QColorDialog::getColor(current, parent, QStringLiteral("Select Color"));
}

// The default for choosePictureFile; an empty string means the dialog was cancelled.
QString runPictureDialog(QWidget *parent)
{
    return QFileDialog::getOpenFileName(
        parent, QString(), QString(),
        QStringLiteral("Bitmap Files (*.BMP *.bmp *.DIB *.dib);;All Files (*)"));
}

} // namespace

LQM::LQM(Letterloom1 &list, QWidget *parent)
    : QMainWindow(parent), chooseListFile(chooseWordListFile), choosePictureFile(runPictureDialog),
      chooseColor(runColorDialog), runPageSetup([](QPrinter &printer, QWidget *parent) {
          QPageSetupDialog dialog(&printer, parent);
          // True only when the dialog is accepted; PrintSetupMenu_Click keeps the layout from
          // before so it can undo margins it refuses.
          return dialog.exec() == QDialog::Accepted;
      }),
      ui(new Ui::LQM), m_list(list), m_random(makeSystemRandom()),
      m_printer(std::make_unique<QPrinter>()), m_pleaseWait(new PleaseWait(this)),
      m_welcome(new Welcome(list, this))
{
    ui->setupUi(this);
    setWindowTitle(AppTitle);
    // The sheets lay out between the margins of Printer Setup, which start
    // at one inch all round.
    QPageLayout layout = m_printer->pageLayout();
    layout.setUnits(QPageLayout::Inch);
    layout.setMargins(QMarginsF(1, 1, 1, 1));
    m_printer->setPageLayout(layout);
    m_welcome->setModal(true);
    // The welcome dialog runs modally, and only an accepted dialog counts as a list opened.
    runWelcome = [this] { return m_welcome->exec() == QDialog::Accepted; };
    ui->SquareColor->setStyleSheet(
        QStringLiteral("background-color: %1").arg(m_backgroundColor.name()));

    // A list made from the welcome dialog counts as success only if a list path is now set, so a
    // cancelled Create gives false.
    m_welcome->createNewList = [this] {
        CreateMenu_Click();
        return !m_list.ListPath.isEmpty();
    };

    connect(ui->CWType, &QRadioButton::clicked, this, &LQM::CWType_Click);
    connect(ui->WSType, &QRadioButton::clicked, this, &LQM::WSType_Click);
    connect(ui->MatchType, &QRadioButton::clicked, this, &LQM::MatchType_Click);
    connect(ui->QuizType, &QRadioButton::clicked, this, &LQM::QuizType_Click);
    connect(ui->ListType, &QRadioButton::clicked, this, &LQM::ListType_Click);
    connect(ui->CreateCommand, &QPushButton::clicked, this, &LQM::CreateCommand_Click);
    connect(ui->ShowPuzzleCommand, &QPushButton::clicked, this, &LQM::ShowPuzzleCommand_Click);
    connect(ui->ShowKeyCommand, &QPushButton::clicked, this, &LQM::ShowKeyCommand_Click);
    connect(ui->SelPicCommand, &QPushButton::clicked, this, &LQM::SelPicCommand_Click);
    connect(ui->SelectColorCommand, &QPushButton::clicked, this, &LQM::SelectColorCommand_Click);
    connect(ui->MaxWordCount, &QLineEdit::editingFinished, this, &LQM::MaxWordCount_Validate);
    connect(ui->OpenMenu, &QAction::triggered, this, &LQM::OpenMenu_Click);
    connect(ui->CreateMenu, &QAction::triggered, this, &LQM::CreateMenu_Click);
    connect(ui->EditMenu, &QAction::triggered, this, &LQM::EditMenu_Click);
    connect(ui->TransferMenu, &QAction::triggered, this, &LQM::TransferMenu_Click);
    connect(ui->PrintSetupMenu, &QAction::triggered, this, &LQM::PrintSetupMenu_Click);
    connect(ui->ExitMenu, &QAction::triggered, this, &LQM::ExitMenu_Click);
    connect(ui->HowToPlayMenu, &QAction::triggered, this, &LQM::HowToPlayMenu_Click);
    connect(ui->HelpTopicsMenu, &QAction::triggered, this, &LQM::HelpTopicsMenu_Click);
    connect(ui->TechSupportMenu, &QAction::triggered, this, &LQM::TechSupportMenu_Click);
    connect(ui->AboutLQMMenu, &QAction::triggered, this, &LQM::AboutLQMMenu_Click);
    // The work polls Tag through run.stopRequested between its processEvents calls, so a click on
    // Stop reaches a run already under way.
    connect(m_pleaseWait, &PleaseWait::stopRequested, this,
            [this] { Tag = QStringLiteral("Stop"); });
    connect(&m_list, &Letterloom1::listLoaded, this, &LQM::listLoaded);
    connect(&m_list, &Letterloom1::listClosed, this, &LQM::listClosed);
    // The show commands go through this signal rather than calling showPreview directly, so other
    // receivers can see each request too.
    connect(this, &LQM::previewRequested, this, &LQM::showPreview);
}

LQM::~LQM()
{
    delete ui;
}

// The checks run in order, and Crossword is the answer whenever none of the other four buttons is
// checked.
PuzzleType LQM::selectedType() const
{
    if (ui->WSType->isChecked())
        return PuzzleType::WordSearch;
    if (ui->MatchType->isChecked())
        return PuzzleType::Match;
    if (ui->QuizType->isChecked())
        return PuzzleType::Quiz;
    if (ui->ListType->isChecked())
        return PuzzleType::List;
    return PuzzleType::Crossword;
}

PuzzleOptions LQM::options() const
{
    PuzzleOptions o;
    o.type = selectedType();
    o.allowOrphans = ui->AllowOrphansCheck->isChecked();
    // Reads the leading number of the text and rounds it with roundHalfEven, without clamping it
    // to the word count as MaxWordCount_Validate does.
    o.maxWordCount = int(letterloom::roundHalfEven(leadingNumber(ui->MaxWordCount->text())));
    // A text that does not parse gives an array size of 0.
    o.arrayDim = parseArrayDim(ui->ArrayDim->text()).value_or(0);
    // Tile wins over Upper Left, and Center is used when neither is checked.
    o.backgroundMode = ui->TileOption->isChecked() ? BackgroundMode::Tile
        : ui->UpperLeftOption->isChecked()         ? BackgroundMode::UpperLeft
                                                   : BackgroundMode::Center;
    o.backgroundColor = m_backgroundColor;
    o.backgroundPicture = TileBox;
    o.title = ui->TitleTextBox->text();
    return o;
}

void LQM::setGenerator(PuzzleType type, GeneratorSpec spec)
{
    // insert replaces any spec already set for the same type.
    m_generators.insert(type, std::move(spec));
}

void LQM::applyType(PuzzleType type)
{
    const TypeOptions t = typeOptions(type);
    for (QWidget *w :
         { static_cast<QWidget *>(ui->BGFrame), static_cast<QWidget *>(ui->TileOption),
           static_cast<QWidget *>(ui->CenterOption), static_cast<QWidget *>(ui->UpperLeftOption),
           static_cast<QWidget *>(ui->SelPicCommand),
           static_cast<QWidget *>(ui->SelectColorCommand), static_cast<QWidget *>(ui->SquareColor),
           static_cast<QWidget *>(ui->PicLabel), static_cast<QWidget *>(ui->BGCLabel) })
        w->setEnabled(t.backgroundEnabled);
    ui->AllowOrphansCheck->setEnabled(t.allowOrphansEnabled);
    // Only a type that supplies its own caption also checks the box; otherwise the user's check
    // stays as it was.
    if (t.allowOrphansCaption) {
        ui->AllowOrphansCheck->setText(*t.allowOrphansCaption);
        ui->AllowOrphansCheck->setChecked(true);
    }
    // The grid size text is replaced only when the type supplies one, so a size typed for one grid
    // type carries over when there is none.
    if (t.arrayDimText)
        ui->ArrayDim->setText(*t.arrayDimText);
    ui->ArrayDim->setEnabled(t.arrayDimEnabled);
    ui->MaxCellsLabel->setEnabled(t.arrayDimEnabled);
    ui->MaxWordCount->setEnabled(t.wordCountEnabled);
    ui->WCFrame->setEnabled(t.wordCountEnabled);
    ui->MaxWordsLabel->setEnabled(t.wordCountEnabled);
    ui->CreateCommand->setEnabled(t.createEnabled);
    ui->CreateCommand->setText(t.createCaption);
    ui->ShowPuzzleCommand->setEnabled(t.showPuzzleEnabled);
    ui->ShowPuzzleCommand->setText(t.showPuzzleCaption);
    ui->ShowKeyCommand->setEnabled(t.showKeyEnabled);
    // Any sheet in the preview was made for the previous type.
    withdrawPreview();
    // Checking the matching button keeps the radio buttons in step when the type is applied from
    // code, as OpenMenu_Click does through CWType_Click.
    QRadioButton *button = type == PuzzleType::WordSearch ? ui->WSType
        : type == PuzzleType::Crossword                   ? ui->CWType
        : type == PuzzleType::Match                       ? ui->MatchType
        : type == PuzzleType::Quiz                        ? ui->QuizType
                                                          : ui->ListType;
    button->setChecked(true);
}

void LQM::listLoaded()
{
    ui->FileLabel->setText(QStringLiteral("File: ") + m_list.ListPath);
    ui->CountLabel->setText(QString::number(m_list.WordCount) + QStringLiteral(" words"));
    // Each newly loaded list starts with the maximum set to all of its words.
    ui->MaxWordCount->setText(QString::number(m_list.WordCount));
    ui->CreateCommand->setEnabled(true);
    // The load withdrew the generated puzzle, which indexed the words as
    // they were; until the next Create only the list, made from the words
    // themselves, has something to show.
    withdrawSheets(true);
}

void LQM::withdrawSheets(bool listShows)
{
    // Only the List type can still show a sheet, and only when listShows is true; the key is
    // always withdrawn.
    ui->ShowPuzzleCommand->setEnabled(listShows && selectedType() == PuzzleType::List);
    ui->ShowKeyCommand->setEnabled(false);
    withdrawPreview();
}

void LQM::withdrawPreview()
{
    // The sheet the preview shows is no longer the one to print: it was
    // made for another type, or from results or words that have gone.
    if (m_preview)
        m_preview->withdrawSheet();
}

void LQM::listClosed()
{
    // As before the first list was opened: nothing to count, make or show.
    ui->FileLabel->setText(QStringLiteral("File:"));
    ui->CountLabel->clear();
    ui->CreateCommand->setEnabled(false);
    withdrawSheets(false);
}

void LQM::MaxWordCount_Validate()
{
    const QString text = validateMaxWordCount(ui->MaxWordCount->text(), m_list.WordCount);
    if (text != ui->MaxWordCount->text())
        ui->MaxWordCount->setText(text);
}

void LQM::setRunControlsEnabled(bool enabled, bool background)
{
    ui->FileMenu->setEnabled(enabled);
    ui->WordListMenu->setEnabled(enabled);
    ui->PuzFrame->setEnabled(enabled);
    ui->WCFrame->setEnabled(enabled);
    // The background frame is touched only when the spec asks, and both calls pass the same flag,
    // so the enable undoes exactly what the disable did.
    if (background)
        ui->BGFrame->setEnabled(enabled);
    // The editors write into the list that the run reads.
    for (QWidget *editor : { static_cast<QWidget *>(m_databaseEditor.data()),
                             static_cast<QWidget *>(m_wordTransfer.data()) })
        if (editor)
            editor->setEnabled(enabled);
}

LQM::RunOutcome LQM::RunGeneration(const GeneratorSpec &spec)
{
    // The work processes events, so a second Create could arrive during a run; it is refused here
    // before anything changes.
    if (m_running)
        return RunOutcome::Refused;
    setCursor(Qt::WaitCursor);
    auto refuse = [this](const QString &message) {
        // The counts of an earlier run must not stand beside this run's
        // empty results.
        m_list.ClearResults();
        withdrawSheets(false);
        platform::messageBox(this, message, AppTitle);
        unsetCursor();
        return RunOutcome::Refused;
    };
    // These early refusals come before m_running is set, so refuse needs to restore only the
    // cursor, the results and the sheets.
    if (m_list.WordCount < spec.minimumWords)
        return refuse(spec.tooFewMessage);

    // Corrects the field first so run.maxWordCount below reads the clamped text.
    MaxWordCount_Validate();
    RunContext run;
    const PuzzleType type = selectedType();
    if (type == PuzzleType::Crossword || type == PuzzleType::WordSearch) {
        const std::optional<int> n = parseArrayDim(ui->ArrayDim->text());
        if (!n)
            return refuse(arrayDimError());
        run.arrayDim = *n;
        // Said plainly, rather than that no puzzle could be made.
        const int shortest = spec.shortestWord ? spec.shortestWord(m_list) : 0;
        // For example, with ArrayDim 8 and a shortest word of 10 letters, the run is refused with
        // gridTooSmallMessage(8, 10) before any work starts.
        if (shortest > *n)
            return refuse(gridTooSmallMessage(*n, shortest));
    }

    // Set before anything that can process events, so a close or menu command in the meantime sees
    // a run under way.
    m_running = true;
    // Nothing from an earlier run may be shown as if this run had made it.
    m_list.ClearResults();
    withdrawSheets(false);
    // Clears any Stop left from before, so it cannot end this run at once.
    Tag.clear();

    setRunControlsEnabled(false, spec.disablesBackground);
    m_pleaseWait->ui->Msg1->setText(spec.progressTitle);
    m_pleaseWait->ui->Msg2->setText(QStringLiteral("Initializing"));
    m_pleaseWait->show();
    m_list.ClearWordFlags();

    run.random = m_random.get();
    // Pumping events keeps the wait dialog's Stop button and closeEvent responsive while the work
    // runs on this thread.
    run.processEvents = [] { QCoreApplication::processEvents(); };
    run.stopRequested = [this] { return Tag == QLatin1String("Stop"); };
    run.setProgress = [this](const QString &text) { m_pleaseWait->ui->Msg2->setText(text); };
    run.maxWordCount = int(letterloom::roundHalfEven(leadingNumber(ui->MaxWordCount->text())));
    run.allowOrphans = ui->AllowOrphansCheck->isChecked();

    // The outcome of runCommand is ignored here: even when the work fails, the run still reports
    // resultsChanged and restores the controls.
    platform::runCommand(
        this,
        [&] {
            if (spec.work)
                spec.work(m_list, run);
        },
        AppTitle);
    // Sheets built from the arrays before the run are out of date now.
    m_list.resultsChanged();

    // Read before Tag is cleared, so a Stop from the wait dialog or from closeEvent is still seen.
    const bool stopped = Tag == QLatin1String("Stop");
    Tag.clear();
    setRunControlsEnabled(true, spec.disablesBackground);
    m_pleaseWait->hide();
    unsetCursor();
    m_running = false;

    const RunOutcome outcome = stopped ? RunOutcome::Stopped : RunOutcome::Completed;
    if (m_closeAfterRun) {
        // A close asked for during the run is posted for after this returns, when m_running is
        // false, so closeEvent then goes on to endProgram; no message or question is shown.
        QTimer::singleShot(0, this, &QWidget::close);
        return outcome;
    }
    // No words placed means there is nothing to show; a user who pressed Stop is not told so
    // again.
    if (m_list.PuzzleWordCount <= 0) {
        if (!stopped)
            platform::messageBox(
                this, QStringLiteral("No puzzle could be made from this word list."), AppTitle);
        return outcome;
    }
    ui->ShowPuzzleCommand->setEnabled(true);
    ui->ShowKeyCommand->setEnabled(true);
    if (platform::messageBox(this, spec.closingQuestion, AppTitle, QMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        ShowPuzzleCommand_Click();
    return outcome;
}

void LQM::CreateCommand_Click()
{
    // The list is printed from the words as they stand: nothing to make.
    if (selectedType() == PuzzleType::List) {
        ui->ShowPuzzleCommand->setEnabled(true);
        ui->ShowKeyCommand->setEnabled(true);
        return;
    }
    // A type with no generator set makes nothing and shows no message.
    const auto it = m_generators.constFind(selectedType());
    if (it == m_generators.constEnd())
        return;
    RunGeneration(*it);
}

void LQM::ShowPuzzleCommand_Click()
{
    // ShowKey is set on the list before the picture and the preview read it; showPreview passes
    // m_list.ShowKey on.
    m_list.ShowKey = false;
    if (selectedType() == PuzzleType::Crossword && MakeCPPicture)
        MakeCPPicture(false);
    emit previewRequested(false);
}

void LQM::ShowKeyCommand_Click()
{
    m_list.ShowKey = true;
    if (selectedType() == PuzzleType::Crossword && MakeCPPicture)
        MakeCPPicture(true);
    emit previewRequested(true);
}

Preview *LQM::preview() const
{
    return m_preview;
}

void LQM::showPreview()
{
    // Made once with this window as its owner; if it is deleted, the QPointer becomes null and a
    // new one is made on the next request.
    if (!m_preview)
        m_preview = new Preview(*this);
    m_preview->showSheet(selectedType(), m_list.ShowKey);
    // Shown, it is also brought back from the task bar, keeping its size
    // when it was maximised.
    m_preview->setWindowState((m_preview->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
    // Also here: without a window manager the window may never be activated.
    m_preview->Form_Activate();
}

void LQM::OpenMenu_Click()
{
    // The current list is closed before the chooser opens, so a cancel leaves no list open.
    m_list.closeCurrentList();
    const QString path = chooseListFile ? chooseListFile(this) : QString();
    if (path.isEmpty())
        return; // no list open: the welcome dialog comes back
    m_list.ListPath = path;
    QString error;
    if (!m_list.LoadWordList(&error)) {
        // An empty ListPath is how the rest of the window knows no list is open, which event and
        // Form_Activate rely on to bring the welcome dialog back.
        m_list.ListPath.clear();
        reportListNotOpened(this, path, error);
        return;
    }
    reportWhenNoWords(this, m_list);
    // Each opened list starts on the crossword type, with its options applied.
    CWType_Click();
    show();
}

void LQM::PrintSetupMenu_Click()
{
    const QPageLayout before = m_printer->pageLayout();
    if (!runPageSetup(*m_printer, this))
        return;
    // Margins that leave no room for a sheet are refused; the paper and
    // margins from before stay.
    const QString problem = marginsProblem(pageGeometry(m_printer->pageLayout()));
    if (problem.isEmpty())
        return;
    m_printer->setPageLayout(before);
    platform::messageBox(this, problem, AppTitle, QMessageBox::Warning);
}

void LQM::showHelp(const QString &page)
{
    // Made once and reused; its links to outside pages open outside the window.
    if (!m_help)
        m_help = new HelpWindow({ .app = QStringLiteral("ltrloom"),
                                  .title = QStringLiteral("Letterloom Help"),
                                  .size = QSize(560, 480),
                                  .openExternalLinks = true },
                                this);
    m_help->showPage(page);
}

void LQM::HowToPlayMenu_Click()
{
    showHelp(QStringLiteral("index.html"));
}

void LQM::HelpTopicsMenu_Click()
{
    showHelp(QStringLiteral("topics.html"));
}

void LQM::TechSupportMenu_Click()
{
    showHelp(helpPage(LetterloomHelp::TechnicalSupport));
}

void LQM::AboutLQMMenu_Click()
{
    if (!m_about)
        m_about = new AboutForm(this);
    m_about->show();
    m_about->raise();
}

void LQM::SelPicCommand_Click()
{
    const QString path = choosePictureFile ? choosePictureFile(this) : QString();
    // Unlike the colour, a cancelled choice clears the picture, so cancelling is also the way to
    // remove one.
    if (path.isEmpty()) { // cancelled
        ui->PicLabel->setText(QStringLiteral("Picture: none"));
        TileBox = QImage();
        return;
    }
    QImage picture;
    // A file that gives no picture, as it cannot be read or holds none
    // Letterloom can use, is refused with the reason, and the picture
    // chosen before stays.
    if (!platform::runCommand(
            this, [&] { picture = readBackgroundPicture(path); }, AppTitle))
        return;
    ui->PicLabel->setText(QStringLiteral("Picture: ") + path);
    TileBox = picture;
}

void LQM::SelectColorCommand_Click()
{
    // With no chooser set, the colour is an invalid QColor and is handled as a cancel.
    const QColor chosen = chooseColor ? chooseColor(m_dialogColor, this) : QColor();
    if (!chosen.isValid())
        return; // cancelled: the old colour stays
    // The colour is kept both as the next starting colour of the dialog and as the background
    // colour passed in options().
    m_dialogColor = chosen;
    m_backgroundColor = chosen;
    ui->SquareColor->setStyleSheet(QStringLiteral("background-color: %1").arg(chosen.name()));
}

void LQM::Form_Activate()
{
    // exec of the welcome dialog nests an event loop whose activation events call back here;
    // m_welcomePending stops that from opening a second dialog, and m_ended stops the dialog once
    // the program has ended.
    if (!m_list.ListPath.isEmpty() || m_welcomePending || m_ended)
        return;
    m_welcomePending = true;
    const bool opened = runWelcome && runWelcome();
    m_welcomePending = false;
    // Leaving the welcome dialog without a list ends the program.
    if (!opened && m_list.ListPath.isEmpty())
        close();
}

bool LQM::event(QEvent *event)
{
    // Also on showing: without a window manager a window may never be
    // activated, and the welcome dialog must still come.
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        && m_list.ListPath.isEmpty() && !m_welcomePending)
        QTimer::singleShot(0, this, &LQM::Form_Activate);
    return QMainWindow::event(event);
}

DatabaseEditor *LQM::databaseEditor()
{
    // The help signal is connected once, when the editor is made, so each request opens the help
    // only once.
    if (!m_databaseEditor) {
        m_databaseEditor = new DatabaseEditor(m_list, this);
        connect(m_databaseEditor, &DatabaseEditor::helpRequested, this,
                [this] { showHelp(helpPage(LetterloomHelp::WordListEditor)); });
    }
    return m_databaseEditor;
}

CustomWordListEditor *LQM::wordTransfer()
{
    if (!m_wordTransfer) {
        m_wordTransfer = new CustomWordListEditor(m_list, this);
        connect(m_wordTransfer, &CustomWordListEditor::helpRequested, this,
                [this] { showHelp(helpPage(LetterloomHelp::WordTransfer)); });
    }
    return m_wordTransfer;
}

CreateNewList *LQM::createNewList()
{
    if (!m_createNewList) {
        m_createNewList = new CreateNewList(m_list, this);
        // The new list is filled before anything else is done.
        connect(m_createNewList, &CreateNewList::enterWords, this,
                [this] { databaseEditor()->exec(); });
        connect(m_createNewList, &CreateNewList::transferWords, this,
                [this] { wordTransfer()->exec(); });
    }
    return m_createNewList;
}

void LQM::CreateMenu_Click()
{
    // The editors write into the list that a running generation reads, so the list menus do
    // nothing during a run.
    if (m_running)
        return;
    createNewList()->exec();
}

void LQM::EditMenu_Click()
{
    if (m_running)
        return;
    DatabaseEditor *editor = databaseEditor();
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void LQM::TransferMenu_Click()
{
    if (m_running)
        return;
    CustomWordListEditor *editor = wordTransfer();
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void LQM::ExitMenu_Click()
{
    close();
}

void LQM::closeEvent(QCloseEvent *event)
{
    // The Stop is seen by the run through Tag, and RunGeneration posts the close again once the
    // run has ended.
    if (m_running) {
        // Stop the run first; the window closes when it has ended.
        m_closeAfterRun = true;
        Tag = QStringLiteral("Stop");
        event->ignore();
        return;
    }
    endProgram();
    event->accept();
}

void LQM::endProgram()
{
    // Closing can reach this more than once, but the list is remembered and the files are closed
    // only once; the list is remembered before the files close.
    if (m_ended)
        return;
    m_ended = true;
    m_list.RememberWordList();
    m_list.CloseAllFiles();
    if (m_about)
        m_about->close();
    if (m_help)
        m_help->close();
    if (m_preview)
        m_preview->close();
    emit programEnded();
}
