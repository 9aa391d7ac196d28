/*
 * A modal clue editor for one light of a TGrid at a time. BeginEdit picks the light with
 * ClueToEdit, and loadClue fills the clue text, format, explanation and direction tabs from the
 * square's across or down clue. Changing tab, moving to another clue or pressing OK calls
 * SaveClue, which writes the fields back into the square's clue slot and removes a clue that turns
 * out empty. Database clues arrive in a queued call after each load. Look-up menus are read from
 * their files on first use. Dictionary text comes back through dictionaryMessage, and tool buttons
 * start outside programs through startProgram.
 */
#include "editdi.h"

#include "clueedit.h"
#include "cluetextedit.h"
#include "linkwordsdi.h"
#include "ui_editdi.h"

#include "gridwright/clues/cluedatabase.h"
#include "gridwright/clues/clueediting.h"
#include "gridwright/clues/cluetext.h"
#include "gridwright/clues/dictionarylib.h"
#include "gridwright/clues/links.h"
#include "gridwright/clues/lookups.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/mainsettings.h"
#include "gridwright/core/textutils.h"
#include "gridwright/core/ui/help.h"
#include "gridwright/words/stringlist.h"
#include "platform/ui/programicon.h"

#include "platform/codepage.h"
#include "platform/settingsstore.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>

namespace {

const QString linkCaption = QStringLiteral("Link Clues");

QString directionName(bool across)
{
    return across ? QStringLiteral("Across") : QStringLiteral("Down");
}

platform::CodePage letterCodePage(const TGrid &grid)
{
    // Grid letters use the grid font's character set. Clue text uses clueCodePage, which can
    // differ.
    return platform::CodePage(platform::CodePage::fromCharSet(grid.GridFontCharSet));
}

} // namespace

TEditDi::TEditDi(const TMainSettings &settings, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TEditDi>()), m_settings(settings)
{
    ui->setupUi(this);
    // The puzzle window waits for the editor; the finders it starts do not.
    setWindowModality(Qt::WindowModal);

    // The default starter; it can be replaced so tests do not launch real programs.
    startProgram = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    // The library gets this record, and dictionaryMessage recovers the editor from its context.
    m_dictWindow.size = sizeof(LxdrWindow);
    m_dictWindow.context = this;
    m_dictWindow.sendMessage = &TEditDi::dictionaryMessage;

    QStyle *st = style();
    ui->SpeedButton1->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    ui->SpeedButton5->setIcon(st->standardIcon(QStyle::SP_ArrowLeft));
    ui->SpeedButton7->setIcon(st->standardIcon(QStyle::SP_ArrowRight));
    ui->SpeedButton3->setText(QStringLiteral("?"));
    ui->SpeedButton2->setText(QStringLiteral("Ana"));
    ui->IndBut->setText(QStringLiteral("Data"));
    ui->LxdrBut->setText(QStringLiteral("Lex"));
    ui->SpeedButton9->setText(QStringLiteral("Link"));
    // Each style button is drawn in its own style.
    for (QToolButton *b : { ui->BoldBut, ui->ItalicBut, ui->ULBut }) {
        QFont f = b->font();
        f.setBold(b == ui->BoldBut);
        f.setItalic(b == ui->ItalicBut);
        f.setUnderline(b == ui->ULBut);
        b->setFont(f);
    }
    QFont lightFont = ui->TheLight->font();
    lightFont.setBold(true);
    ui->TheLight->setFont(lightFont);
    // No look-up files and no dictionary until they are set up.
    ui->IndBut->setEnabled(false);
    ui->LxdrBut->hide();

    // The dialog closes only when SaveClue completes inside runCommand.
    connect(ui->Button3, &QPushButton::clicked, this, [this] {
        if (platform::runCommand(this, [this] { SaveClue(); }))
            accept();
    });
    connect(ui->Button4, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->DirTabs, &QTabBar::currentChanged, this, &TEditDi::ChangeTab);
    connect(ui->FormatText, &QLineEdit::editingFinished, this, &TEditDi::ChangeFormat);
    ui->FormatText->installEventFilter(this);
    ui->DataItems->installEventFilter(this);
    connect(ui->ClueText, &QTextEdit::cursorPositionChanged, this, &TEditDi::DoSelChange);
    connect(ui->ClueText, &QTextEdit::selectionChanged, this, &TEditDi::DoSelChange);
    ui->ClueText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->ClueText, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { DoPopup(ui->ClueText->mapTo(this, pos)); });
    connect(this, &QWidget::customContextMenuRequested, this, &TEditDi::DoPopup);

    connect(ui->BoldBut, &QToolButton::clicked, this,
            [this](bool on) { setStyle(ClueStyle::Bold, on); });
    connect(ui->ItalicBut, &QToolButton::clicked, this,
            [this](bool on) { setStyle(ClueStyle::Italic, on); });
    connect(ui->ULBut, &QToolButton::clicked, this,
            [this](bool on) { setStyle(ClueStyle::Underline, on); });
    connect(ui->void3, &QAction::triggered, this, [this] { toggleStyle(ClueStyle::Bold); });
    connect(ui->Void4, &QAction::triggered, this, [this] { toggleStyle(ClueStyle::Italic); });
    connect(ui->U1, &QAction::triggered, this, [this] { toggleStyle(ClueStyle::Underline); });

    // Wraps a handler in runCommand so failures from the menu items and buttons below are handled
    // the same way as OK.
    const auto command = [this](auto *sender, auto signal, void (TEditDi::*handler)()) {
        connect(sender, signal, this, [this, handler] {
            platform::runCommand(this, [this, handler] { (this->*handler)(); });
        });
    };
    command(ui->SpeedButton1, &QToolButton::clicked, &TEditDi::SpeedButton1Click);
    command(ui->DeleteClue1, &QAction::triggered, &TEditDi::SpeedButton1Click);
    command(ui->SpeedButton5, &QToolButton::clicked, &TEditDi::PreviousClue);
    command(ui->PreviousClue1, &QAction::triggered, &TEditDi::PreviousClue);
    command(ui->Void2, &QAction::triggered, &TEditDi::PreviousClue);
    command(ui->SpeedButton7, &QToolButton::clicked, &TEditDi::NextClue);
    command(ui->NextClue1, &QAction::triggered, &TEditDi::NextClue);
    command(ui->Void1, &QAction::triggered, &TEditDi::NextClue);
    command(ui->SpeedButton9, &QToolButton::clicked, &TEditDi::EditLinks);
    command(ui->LinkClue1, &QAction::triggered, &TEditDi::EditLinks);
    command(ui->SpeedButton2, &QToolButton::clicked, &TEditDi::AnagClick);
    command(ui->FindAnagrams1, &QAction::triggered, &TEditDi::AnagClick);
    command(ui->SpeedButton3, &QToolButton::clicked, &TEditDi::FindWords);
    command(ui->FindWords1, &QAction::triggered, &TEditDi::FindWords);
    command(ui->UseButton, &QPushButton::clicked, &TEditDi::UseButtonClick);

    // The form's pop-up menu; the hidden items only carry their keys.
    m_shortCuts = new QMenu(this);
    m_shortCuts->addAction(ui->NextClue1);
    m_shortCuts->addAction(ui->PreviousClue1);
    m_shortCuts->addAction(ui->DeleteClue1);
    m_insertMenu = m_shortCuts->addMenu(QStringLiteral("Inser&t symbol"));
    for (QAction *item : { ui->Emdash1, ui->Endash1, ui->Ellipsis1, ui->Openingquote1,
                           ui->Closingquote1, ui->Doubleleftquote1, ui->Doublerightquote1 }) {
        m_insertMenu->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { InsertChar(item); });
    }
    // This separator is hidden along with the insert menu whenever the clue box lacks focus.
    m_lineMenu = m_shortCuts->addSeparator();
    m_shortCuts->addAction(ui->LinkClue1);
    m_shortCuts->addAction(ui->FindAnagrams1);
    m_shortCuts->addAction(ui->FindWords1);
    m_lxdrBar = m_shortCuts->addSeparator();
    m_shortCuts->addAction(ui->LexidorMenu);
    // Hides the dictionary items until a library is bound. m_lxdrBar must already exist at this
    // point.
    setDictionary(nullptr);
    command(ui->LxdrBut, &QToolButton::clicked, &TEditDi::LxdrButClick);
    command(ui->LexidorMenu, &QAction::triggered, &TEditDi::LxdrButClick);
    setHelpContext(this, HelpContext::ClueEditor);
    m_indicatorMenu = new QMenu(this);
    connect(ui->IndBut, &QToolButton::clicked, this, &TEditDi::IndButClick);
    // Adding every action to the dialog keeps their shortcuts working while no menu is open.
    for (QAction *item : findChildren<QAction *>())
        addAction(item);
}

TEditDi::~TEditDi() = default;

void TEditDi::BeginEdit(TGrid &grid)
{
    const TClueVisit visit = ClueToEdit(grid);
    Grid = &grid;
    ui->ClueText->document()->setDefaultFont(grid.ClueFont);
    // Direction is an int: 1 for across, 0 for down.
    Direction = visit.across ? 1 : 0;
    Answer = grid.GetWord(grid.CursorPos, visit.across, true);
    SquareIndex = visit.squareIndex;
    // The direction the pass began in; ClueDirectionAt and StepClue use it to decide the order of
    // visits.
    PassDirection = Direction;
    LoadClue(true);
    ui->ClueText->setFocus();
}

int TEditDi::runModal()
{
    return execEditor ? execEditor(*this) : exec();
}

void TEditDi::LoadClue(bool ResetTabs)
{
    loadClue(ResetTabs, true);
}

void TEditDi::loadClue(bool resetTabs, bool followToChainStart)
{
    // While true, ChangeTab ignores the tab changes that loading itself causes.
    Loading = true;
    Square = Grid->Squares[size_t(SquareIndex)].get();
    const TClue *clue = Square->Clue(Direction);

    // A later light of a linked clue is edited through the first light,
    // which holds the clue.
    if (followToChainStart && clue && clue->Link && clue->Link->PrevCol != 0) {
        // LinkChainStart may change the direction as well as set the first light's position.
        bool across = Direction;
        QPoint start;
        LinkChainStart(*Grid, *clue->Link, across, start);
        // Positions are 1-based, so (0,0) means no start was found.
        if (start != QPoint(0, 0) && Grid->Contains(start)) {
            Direction = across ? 1 : 0;
            Grid->MoveCursor(start);
            // A 1-based position becomes a row-major index, e.g. column 3, row 2 of a 15-column
            // grid gives 2 + 15 = 17.
            SquareIndex = (start.x() - 1) + (start.y() - 1) * Grid->Cols;
            Answer = Grid->GetWord(start, across, true);
            // The recursive call passes false, so loading jumps at most once.
            loadClue(resetTabs, false);
            return;
        }
    }

    const platform::CodePage cp = clueCodePage(*Grid);
    // Set before the text is loaded, so text pasted later takes this format.
    ui->ClueText->setBaseFormat(clueCharFormat(*Grid));
    if (clue) {
        LoadClueText(*clue, *ui->ClueText, *Grid);
        ui->CiteText->setEditText(cp.toQString(clue->Explanation));
        ui->FormatText->setText(cp.toQString(clue->Format));
    } else {
        // A new clue's format comes from the dictionary when that is enabled and it returns
        // something, and otherwise from the answer's length.
        QByteArray format;
        if (m_dictionary && m_settings.AutoLxdrFormat)
            format = m_dictionary->WordFormat(Answer);
        if (format.isEmpty())
            format = LengthFormat(Answer);
        ui->FormatText->setText(cp.toQString(format));
        LoadClueText(TClue(), *ui->ClueText, *Grid);
        ui->CiteText->setEditText(QString());
    }
    // Refreshes TheLight for the new answer and format.
    ChangeFormat();

    const QPoint pos(Square->Col, Square->Row);
    // Tab data holds the direction. The second tab appears only when the square also starts a word
    // the other way and that word can be edited.
    if (resetTabs) {
        while (ui->DirTabs->count() > 0)
            ui->DirTabs->removeTab(0);
        const bool across = Direction;
        ui->DirTabs->addTab(directionName(across));
        ui->DirTabs->setTabData(0, across);
        const bool otherStarts = across ? Square->StartsDown() : Square->StartsAcross();
        if (otherStarts && CanEditWord(!across)) {
            ui->DirTabs->addTab(directionName(!across));
            ui->DirTabs->setTabData(1, !across);
        }
    }
    // Loading is still true here, so selecting a tab does not call back into ChangeTab.
    for (int i = 0; i < ui->DirTabs->count(); ++i) {
        if (ui->DirTabs->tabData(i).toBool() == bool(Direction))
            ui->DirTabs->setCurrentIndex(i);
    }

    Grid->MoveCursor(pos);
    Grid->SelectWord(Direction, true);
    DoSelChange();

    const TClue *shown = Square->Clue(Direction);
    if (shown && shown->Link)
        setWindowTitle(QStringLiteral("Edit Clue: ") + cp.toQString(shown->Link->NumberText));
    else
        setWindowTitle(QStringLiteral("Edit Clue: ")
                       + QString::fromLatin1(Grid->ClueNumberText(SquareIndex)) + QLatin1Char(' ')
                       + directionName(Direction));

    Loading = false;
    ui->DataItems->clear();
    // Database clues are fetched in a queued call, after the dialog has drawn. The pending flag
    // lets a hide, or a stale call from an earlier load, skip the fill.
    if (Grid->ClueDatabase) {
        m_databasePending = true;
        QMetaObject::invokeMethod(
            this, [this] { platform::runCommand(this, [this] { ShowDatabaseClues(); }); },
            Qt::QueuedConnection);
    } else {
        m_databasePending = false;
        // Without a database these controls stay disabled for every clue.
        for (QWidget *w :
             { static_cast<QWidget *>(ui->DataItems), static_cast<QWidget *>(ui->Label3),
               static_cast<QWidget *>(ui->UseButton) })
            w->setEnabled(false);
        ui->DatNum->setText(QStringLiteral("No valid database"));
    }
}

bool TEditDi::CanEditWord(bool Across) const
{
    return ::CanEditWord(*Grid, *Square, Across);
}

bool TEditDi::TryClueAt(bool Forward)
{
    // When no clue lies here, the method returns false and Direction is left unchanged.
    Square = Grid->Squares[size_t(SquareIndex)].get();
    const auto across = ClueDirectionAt(*Grid, SquareIndex, Forward, m_settings.CluesByDirection,
                                        PassDirection != 0);
    if (!across)
        return false;
    Direction = *across ? 1 : 0;
    ReloadWord();
    return true;
}

void TEditDi::ReloadWord()
{
    Square = Grid->Squares[size_t(SquareIndex)].get();
    Answer = Grid->GetWord(QPoint(Square->Col, Square->Row), Direction, true);
    // A new word always rebuilds the tabs.
    LoadClue(true);
}

void TEditDi::SaveClue()
{
    if (!Grid || !Square)
        return;
    const bool across = Direction;
    // A reference to the square's own slot, so assigning or resetting it changes the grid
    // directly.
    std::unique_ptr<TClue> &slot = across ? Square->AcrossClue : Square->DownClue;
    const std::uint8_t flag = across ? sfAcrossClue : sfDownClue;
    Square->Flags |= flag;
    if (!slot)
        slot = std::make_unique<TClue>();
    const platform::CodePage cp = clueCodePage(*Grid);
    StoreClueText(*slot, *ui->ClueText, *Grid);
    slot->Format = QByteArray::fromStdString(cp.fromQString(ui->FormatText->text()));
    // The explanation is forced onto one line before it is stored.
    slot->Explanation
        = QByteArray::fromStdString(cp.fromQString(clueLineText(ui->CiteText->currentText())));
    // A clue that adds nothing beyond the answer is removed, and the square's flag for that
    // direction is cleared.
    if (ClueIsEmpty(*slot, Answer)) {
        slot.reset();
        Square->Flags &= ~flag;
    }
    // A new explanation joins the drop-down list after each save.
    addExplanation(ui->CiteText->currentText());
}

QStringList TEditDi::explanations() const
{
    QStringList list;
    for (int i = 0; i < ui->CiteText->count(); ++i)
        list << ui->CiteText->itemText(i);
    return list;
}

void TEditDi::addExplanation(const QString &text)
{
    // Empty and duplicate explanations are not added.
    if (text.isEmpty() || ui->CiteText->findText(text, Qt::MatchExactly) >= 0)
        return;
    // The list stays sorted; the text being edited stays as it is.
    const QString editing = ui->CiteText->currentText();
    int at = 0;
    // Locale-aware insertion point, e.g. the list [apple, cherry] with "banana" added gives index
    // 1.
    while (at < ui->CiteText->count()
           && QString::localeAwareCompare(ui->CiteText->itemText(at), text) < 0)
        ++at;
    ui->CiteText->insertItem(at, text);
    // Puts back the text being edited in case the insertion changed it.
    ui->CiteText->setEditText(editing);
}

void TEditDi::ChangeTab(int index)
{
    // An index below 0 occurs while the tabs are being removed.
    if (Loading || !Grid || index < 0)
        return;
    const bool across = ui->DirTabs->tabData(index).toBool();
    if (across == bool(Direction))
        return;
    // The current direction is saved before switching, and both steps run inside one runCommand.
    platform::runCommand(this, [this, across] {
        SaveClue();
        Direction = across ? 1 : 0;
        Answer = Grid->GetWord(QPoint(Square->Col, Square->Row), across, true);
        LoadClue(false);
    });
}

void TEditDi::ChangeFormat()
{
    if (!Grid)
        return;
    const platform::CodePage cp = clueCodePage(*Grid);
    const std::string format = cp.fromQString(ui->FormatText->text());
    // TheLight shows the answer laid out by the format, e.g. with word breaks, decoded as grid
    // letters.
    ui->TheLight->setText(
        letterCodePage(*Grid).toQString(ApplyWordFormat(Answer.toStdString(), format)));
}

void TEditDi::NextClue()
{
    moveToClue(true);
}

void TEditDi::PreviousClue()
{
    moveToClue(false);
}

void TEditDi::moveToClue(bool forward)
{
    if (!Grid)
        return;
    // In number order a square's down clue follows its across clue.
    if (!m_settings.CluesByDirection && ui->DirTabs->count() == 2 && bool(Direction) == forward) {
        // Selects the other tab. Its ChangeTab saves this clue and loads the other direction, e.g.
        // Across going forward becomes Down.
        for (int i = 0; i < 2; ++i) {
            if (ui->DirTabs->tabData(i).toBool() != forward)
                ui->DirTabs->setCurrentIndex(i);
        }
        return;
    }
    // Saves before moving so nothing typed is lost.
    SaveClue();
    const TClueVisit from { SquareIndex, bool(Direction), bool(PassDirection) };
    // Without a next clue the position stays and the current clue is simply reloaded.
    if (const auto next = StepClue(*Grid, from, forward, m_settings.CluesByDirection)) {
        SquareIndex = next->squareIndex;
        Direction = next->across ? 1 : 0;
        PassDirection = next->passAcross ? 1 : 0;
    }
    ReloadWord();
}

void TEditDi::setStyle(ClueStyle style, bool on)
{
    setSelectionStyle(*ui->ClueText, style, on);
    // Resyncs the buttons with the selection after the change.
    DoSelChange();
}

void TEditDi::toggleStyle(ClueStyle style)
{
    QToolButton *button = style == ClueStyle::Bold ? ui->BoldBut
        : style == ClueStyle::Italic               ? ui->ItalicBut
                                                   : ui->ULBut;
    // click() toggles the checked state and emits clicked, so a shortcut acts exactly like the
    // button.
    button->click();
}

void TEditDi::DoSelChange()
{
    // Blocked so that setting the checked state does not apply a style back to the text.
    const QSignalBlocker b1(ui->BoldBut), b2(ui->ItalicBut), b3(ui->ULBut);
    ui->BoldBut->setChecked(selectionHasStyle(*ui->ClueText, ClueStyle::Bold));
    ui->ItalicBut->setChecked(selectionHasStyle(*ui->ClueText, ClueStyle::Italic));
    ui->ULBut->setChecked(selectionHasStyle(*ui->ClueText, ClueStyle::Underline));
}

void TEditDi::SpeedButton1Click()
{
    if (!Grid)
        return;
    // Clears the clue text and the explanation list with its text; the format stays.
    LoadClueText(TClue(), *ui->ClueText, *Grid);
    ui->CiteText->clear();
    ui->CiteText->setEditText(QString());
    DoSelChange();
}

void TEditDi::InsertChar(const QAction *item)
{
    // The action's Tag is a single byte, read as code page 1252.
    const int code = item->property("Tag").toInt();
    InsertIntoClue(QString(QChar(platform::CodePage(1252).toUnicode((unsigned char)code))));
}

void TEditDi::InsertIntoClue(const QString &Text)
{
    ui->ClueText->insertClueText(Text);
}

bool TEditDi::insertIntoOpenClue(const QString &text)
{
    // Reports false when the editor is not showing, so the caller can handle the text some other
    // way.
    if (!isVisible())
        return false;
    InsertIntoClue(text);
    return true;
}

void TEditDi::PasteIntoClue()
{
    ui->ClueText->paste();
}

void TEditDi::CopyFromClue()
{
    ui->ClueText->copy();
}

void TEditDi::DoPopup(const QPoint &pos)
{
    // Symbol insertion is offered only while the clue box has focus.
    const bool inClue = focusWidget() == ui->ClueText;
    m_insertMenu->menuAction()->setVisible(inClue);
    m_lineMenu->setVisible(inClue);
    m_shortCuts->popup(mapToGlobal(pos));
}

void TEditDi::EditLinks()
{
    if (!Grid)
        return;
    // What was typed is kept before the links change what is shown.
    SaveClue();
    const TClue *clue = Square->Clue(Direction);
    // An already linked clue is offered unlinking instead of new links.
    if (clue && clue->Link) {
        if (platform::messageBox(
                this, QStringLiteral("Do you want to clear the current word's links?"), linkCaption,
                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes) {
            ClearLinkChain(*Grid, *Square, Direction);
            Grid->Modified = true;
        }
        ReloadWord();
        return;
    }
    // Linking is refused under position numbering.
    if (Grid->ClueNumbering == cnPosition) {
        platform::messageBox(
            this, QStringLiteral("You can't link clues when they are numbered by position"),
            linkCaption, QMessageBox::Critical);
        ReloadWord();
        return;
    }
    LinkClues(*Grid, this);
    ReloadWord();
}

void TEditDi::AnagClick()
{
    emit findAnagramsRequested(ui->TheLight->text());
}

void TEditDi::FindWords()
{
    emit findWordsRequested();
}

void TEditDi::ShowDatabaseClues()
{
    // Runs once per load. A queued call from an earlier load, or one arriving after a hide, finds
    // the flag cleared and does nothing.
    if (!m_databasePending || !Grid || !Grid->ClueDatabase)
        return;
    m_databasePending = false;
    TMemStringList clues;
    const int n = Grid->ClueDatabase->GetClues(Answer.toStdString(), clues);
    const platform::CodePage cp = clueCodePage(*Grid);
    ui->DataItems->clear();
    for (int i = 0; i < n; ++i) {
        const QByteArray entry = QByteArray::fromStdString(clues.Get(i));
        // Each item keeps the raw entry bytes for UseButtonClick.
        ui->DataItems->addItem(cp.toQString(entry), entry);
    }
    // PreselectedClue chooses the starting item from the count, the setting and a random
    // generator.
    ui->DataItems->setCurrentIndex(
        PreselectedClue(n, m_settings.DefDatabaseClue, *QRandomGenerator::global()));
    if (n == 0)
        ui->DatNum->setText(QStringLiteral("No clues in database"));
    else if (n == 1)
        ui->DatNum->setText(QStringLiteral("1 clue in database"));
    else
        ui->DatNum->setText(QString::number(n) + QStringLiteral(" clues in database"));
    // With no clues the list and the Use button stay disabled.
    for (QWidget *w : { static_cast<QWidget *>(ui->DataItems), static_cast<QWidget *>(ui->Label3),
                        static_cast<QWidget *>(ui->UseButton) })
        w->setEnabled(n > 0);
}

void TEditDi::UseButtonClick()
{
    if (!Grid || ui->DataItems->currentIndex() < 0)
        return;
    const QByteArray entry = ui->DataItems->currentData().toByteArray();
    std::string format, explanation, text;
    SplitDatabaseClue(entry.toStdString(), format, explanation, text);
    const platform::CodePage cp = clueCodePage(*Grid);
    TClue stored;
    // Database text is loaded as plain text, without styles.
    stored.PlainText = true;
    stored.Text = QByteArray::fromStdString(text);
    LoadClueText(stored, *ui->ClueText, *Grid);
    // The format and explanation are replaced only when the entry carries them.
    if (!format.empty()) {
        ui->FormatText->setText(cp.toQString(format));
        ChangeFormat();
    }
    if (!explanation.empty())
        ui->CiteText->setEditText(cp.toQString(explanation));
    DoSelChange();
}

void TEditDi::EnterDatabase()
{
    ui->DataItems->showPopup();
}

bool TEditDi::DataKeyDown(QKeyEvent *event)
{
    // Alt+U uses the chosen clue and Alt+D opens the list; other keys fall through.
    if (!(event->modifiers() & Qt::AltModifier))
        return false;
    if (event->key() == Qt::Key_U) {
        ui->DataItems->hidePopup();
        UseButtonClick();
        return true;
    }
    if (event->key() == Qt::Key_D) {
        ui->DataItems->showPopup();
        return true;
    }
    return false;
}

bool TEditDi::eventFilter(QObject *watched, QEvent *event)
{
    // A double click refreshes TheLight without leaving the field.
    if (watched == ui->FormatText && event->type() == QEvent::MouseButtonDblClick) {
        ChangeFormat();
    } else if (watched == ui->DataItems) {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Only keyboard focus opens the list; a mouse click does not.
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                || reason == Qt::ShortcutFocusReason)
                EnterDatabase();
        } else if (event->type() == QEvent::KeyPress
                   && DataKeyDown(static_cast<QKeyEvent *>(event))) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TEditDi::hideEvent(QHideEvent *event)
{
    // Cancels any queued database fill and stops inserting dictionary text after the dialog is
    // hidden.
    m_databasePending = false;
    emit statusText(QString());
    if (m_dictionary)
        m_dictionary->EditorHidden();
    m_lookupActive = false;
    QDialog::hideEvent(event);
}

void TEditDi::FormCreate(platform::SettingsKey &key)
{
    for (const TLookupList &list : ReadLookupSettings(key))
        AddLookupItem(list.FileName, list.Caption);
    Dicts = ReadDictTools(key);
    for (int n = 0; n < Dicts.size(); ++n)
        addDictButton(n);
    layoutDictButtons();
}

void TEditDi::AddLookupItem(const QString &fileName, const QString &caption)
{
    // m_lookupFiles, m_lookupMenus and the menu's actions are parallel lists, matched by index.
    m_lookupFiles << fileName;
    m_lookupMenus << nullptr;
    QAction *item = m_indicatorMenu->addAction(caption);
    setHelpContext(item, HelpContext::Lookups);
    // A key the editor uses already keeps its command.
    const QKeySequence key = LookupShortcut(caption);
    // An empty key counts as taken, so the item gets no shortcut.
    bool taken = key.isEmpty();
    for (const QAction *other : findChildren<QAction *>()) {
        if (other != item && other->shortcuts().contains(key))
            taken = true;
    }
    if (!taken)
        item->setShortcut(key);
    addAction(item);
    // Items come and go, so each finds its file by its place in the menu.
    connect(item, &QAction::triggered, this,
            [this, item] { ShowInds(int(m_indicatorMenu->actions().indexOf(item))); });
    // Look-ups become available once any item exists.
    ui->IndBut->setEnabled(true);
}

void TEditDi::RemoveLookupItem(int n)
{
    if (n < 0 || n >= m_lookupFiles.size())
        return;
    m_lookupFiles.removeAt(n);
    // The cached submenu is deleted, or nothing when it was never built.
    delete m_lookupMenus.takeAt(n);
    // Deleting the action removes it from the menu, which keeps the three lists aligned.
    delete m_indicatorMenu->actions().at(n);
    ui->IndBut->setEnabled(!m_lookupFiles.isEmpty());
}

QList<TLookupList> TEditDi::lookupLists() const
{
    QList<TLookupList> lists;
    const QList<QAction *> items = m_indicatorMenu->actions();
    // Captions are read back from the menu items, so the order matches the files.
    for (int n = 0; n < m_lookupFiles.size(); ++n)
        lists.append({ m_lookupFiles[n], items.at(n)->text() });
    return lists;
}

QMenu *TEditDi::lookupMenu(int n)
{
    if (n < 0 || n >= m_lookupMenus.size())
        return nullptr;
    // A submenu is built once and reused afterwards.
    if (m_lookupMenus[n])
        return m_lookupMenus[n];
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<TLookupSubmenu> submenus;
    // A failed read is not cached, so the next request tries the file again.
    const bool read = platform::runCommand(
        this, [&] { submenus = ParseLookupLines(ReadLookupFile(m_lookupFiles[n])); });
    QApplication::restoreOverrideCursor();
    if (!read)
        return nullptr;
    auto *menu = new QMenu(this);
    for (const TLookupSubmenu &submenu : std::as_const(submenus)) {
        QMenu *sub = menu->addMenu(submenu.Caption);
        for (const QString &text : submenu.Items) {
            QAction *item
                = sub->addAction(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
            connect(item, &QAction::triggered, this, [this, text] { InsertLookupText(text); });
        }
    }
    m_lookupMenus[n] = menu;
    return menu;
}

void TEditDi::IndButClick()
{
    // The menu opens just below the button.
    m_indicatorMenu->popup(ui->IndBut->mapToGlobal(QPoint(0, ui->IndBut->height())));
}

void TEditDi::ShowInds(int n)
{
    if (QMenu *menu = lookupMenu(n))
        menu->popup(mapToGlobal(QPoint(0, 0)));
}

void TEditDi::InsertLookupText(const QString &text)
{
    InsertIntoClue(text);
}

void TEditDi::setDictionary(TDictionaryLibrary *library)
{
    m_dictionary = library;
    const bool bound = library != nullptr;
    // The button, menu item and separator show only while a library is bound.
    ui->LxdrBut->setVisible(bound);
    ui->LexidorMenu->setVisible(bound);
    ui->LexidorMenu->setEnabled(bound);
    m_lxdrBar->setVisible(bound);
}

void TEditDi::LxdrButClick()
{
    if (!m_dictionary || !Grid)
        return;
    // Only text that arrives after this press, and before the editor hides, is inserted into the
    // clue.
    m_lookupActive = true;
    // The dictionary box opens on TheLight's text, encoded in the clue code page.
    m_dictionary->ShowBoxWindow(
        QByteArray::fromStdString(clueCodePage(*Grid).fromQString(ui->TheLight->text())));
    m_dictionary->EditorWindow(&m_dictWindow);
}

void TEditDi::dictionaryMessage(LxdrWindow *window, uint32_t message, uintptr_t, intptr_t lParam)
{
    // Any other message is ignored.
    if (!window || message != WM_DICTIONARYTEXT)
        return;
    auto *editor = static_cast<TEditDi *>(window->context);
    // Copied at once: the library's buffer is its own once this returns.
    const QByteArray text = DictionaryMessageText(lParam);
    // Text arriving on another thread is passed to the editor's thread with a queued call.
    if (QThread::currentThread() == editor->thread())
        editor->WMDictionaryText(text);
    else
        QMetaObject::invokeMethod(
            editor, [editor, text] { editor->WMDictionaryText(text); }, Qt::QueuedConnection);
}

void TEditDi::WMDictionaryText(const QByteArray &text)
{
    if (!m_dictionary || !m_lookupActive || !Grid)
        return;
    QString inserted = clueCodePage(*Grid).toQString(text);
    // Text inserted at the very start of the clue gets a capital first letter.
    if (ui->ClueText->textCursor().selectionStart() == 0 && !inserted.isEmpty())
        inserted[0] = inserted[0].toUpper();
    InsertIntoClue(inserted);
    // Focus returns to the clue box, away from the dictionary window.
    activateWindow();
    ui->ClueText->setFocus();
}

void TEditDi::addDictButton(int n)
{
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, button] {
        // The index is looked up at click time, because removals shift the buttons.
        const int tool = int(m_dictButtons.indexOf(button));
        platform::runCommand(this, [this, tool] { DictButtonClick(tool); });
    });
    m_dictButtons.insert(n, button);
    showDictTool(n);
}

void TEditDi::showDictTool(int n)
{
    const TDict &tool = Dicts[n];
    QToolButton *button = m_dictButtons[n];
    button->setToolTip(QStringLiteral("Look in ") + tool.Name);
    // A program without a picture of its own still gets a button to click.
    const QPixmap icon = ExtractProgramIcon(tool.ExeOnly, 0);
    // A program with no icon of its own falls back to a standard icon.
    button->setIcon(icon.isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : QIcon(icon));
}

void TEditDi::layoutDictButtons()
{
    // The buttons are taken off both bars and placed again, so every change rebuilds the same
    // layout.
    auto *first = static_cast<QBoxLayout *>(ui->ToolPanel->layout());
    auto *second = static_cast<QBoxLayout *>(ui->ToolPanel2->layout());
    for (QToolButton *button : std::as_const(m_dictButtons)) {
        first->removeWidget(button);
        second->removeWidget(button);
    }
    for (int n = 0; n < m_dictButtons.size(); ++n) {
        QToolButton *button = m_dictButtons[n];
        button->setObjectName(QStringLiteral("DictButton%1").arg(n));
        // The first five follow SpeedButton7 in order. Each later one goes to position 1 of the
        // second bar, ahead of the one placed before it.
        if (n < 5)
            first->insertWidget(first->indexOf(ui->SpeedButton7) + 1 + n, button);
        else
            second->insertWidget(1, button);
        button->show();
    }
    // The second bar appears only when more than five tools exist.
    const bool twoBars = m_dictButtons.size() > 5;
    ui->ToolPanel2->setVisible(twoBars);
    ui->ToolPanel->setFrameShadow(twoBars ? QFrame::Plain : QFrame::Raised);
}

void TEditDi::AddDictTool(const TDict &tool)
{
    Dicts.append(tool);
    addDictButton(int(Dicts.size()) - 1);
    layoutDictButtons();
}

void TEditDi::SetDictTool(int n, const TDict &tool)
{
    if (n < 0 || n >= Dicts.size())
        return;
    // Only the button's tooltip and icon change, so no layout is needed.
    Dicts[n] = tool;
    showDictTool(n);
}

void TEditDi::RemoveDictTool(int n)
{
    if (n < 0 || n >= Dicts.size())
        return;
    Dicts.removeAt(n);
    // Deletes the button so the buttons stay aligned with Dicts.
    delete m_dictButtons.takeAt(n);
    layoutDictButtons();
}

void TEditDi::DictButtonClick(int n)
{
    if (n < 0 || n >= Dicts.size())
        return;
    const TDict &tool = Dicts[n];
    // Tools reached by DDE are refused with a message.
    if (!tool.DdeService.isEmpty()) {
        platform::messageBox(this,
                             QStringLiteral("Couldn't open link with ") + tool.Name
                                 + QStringLiteral("\r\nThis system has no DDE conversations, so "
                                                  "a tool reached by DDE cannot be used."),
                             QStringLiteral("Error"), QMessageBox::Critical);
        return;
    }
    // Failing to build the command and failing to start the program give the same message.
    const auto command = BuildDictCommand(tool.ExeName, ui->TheLight->text());
    if (!command || !startProgram(command->program, command->arguments))
        platform::messageBox(this, QStringLiteral("Couldn't run program"), QStringLiteral("Error"),
                             QMessageBox::Critical);
}
