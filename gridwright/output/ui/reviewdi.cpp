/*
 * Builds and runs the review page. DoSHow gets the entries from ReviewEntries, and AddClueEntry
 * makes a number label, an in-place TReviewEdit and an answer label for each one on the scroller's
 * contents. layOutEntries then stacks these under the Across and Down headings. An entry is stored
 * by SaveClueEdit when focus moves to another control, before the clue editor runs, and when the
 * window closes by either path. m_building stops storing and relayout while entries are made or
 * deleted. WMReviewEditClue deletes and rebuilds the whole page after the clue editor returns.
 */
#include "reviewdi.h"

#include "ui_reviewdi.h"

#include "gridwright/clues/cluetext.h"
#include "gridwright/clues/ui/clueedit.h"
#include "gridwright/clues/ui/editdi.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/output/reviewentries.h"

#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// The page's fixed columns, in pixels: the clue ends at EditRight, the
// answer starts at AnswerLeftEdge, the headings are HeadingWidth wide.
constexpr int EditRight = 310;
constexpr int AnswerLeftEdge = 330;
constexpr int AnswerColumnWidth = 210;
constexpr int HeadingWidth = 535;
// NumberGap is the space between a number and its clue, HeadingGap the space around a heading,
// EntryGap the space between entries.
constexpr int NumberGap = 7;
constexpr int HeadingGap = 10;
constexpr int EntryGap = 5;

void moveCaretToStart(QTextEdit &edit)
{
    QTextCursor cursor = edit.textCursor();
    cursor.movePosition(QTextCursor::Start);
    edit.setTextCursor(cursor);
}

} // namespace

TReviewEdit::TReviewEdit(QWidget *parent) : TClueTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The edit is sized to its whole text, so the outer scroller does all the scrolling.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page's pop-up menu serves the entries too.
    setContextMenuPolicy(Qt::NoContextMenu);
    // With no margin, requestedHeight is just the text's height, and the first line sits level
    // with the number label.
    document()->setDocumentMargin(0);
}

int TReviewEdit::requestedHeight() const
{
    // Rounded up so that the last line is not clipped: a height of 31.2 gives 32.
    return int(std::ceil(document()->size().height()));
}

void TReviewEdit::focusInEvent(QFocusEvent *event)
{
    TClueTextEdit::focusInEvent(event);
    emit entered();
}

void TReviewEdit::focusOutEvent(QFocusEvent *event)
{
    TClueTextEdit::focusOutEvent(event);
    // A pop-up menu or another window takes the focus only for a while: the
    // entry is still being edited.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit left();
}

void TReviewEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    TClueTextEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void TSolLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

TReviewDi::TReviewDi(TGrid &grid, TEditDi *editor, QWidget *parent)
    : QDialog(parent), Grid(&grid), ui(std::make_unique<Ui::TReviewDi>()), m_editor(editor)
{
    ui->setupUi(this);
    ui->Scroller->setBackgroundRole(QPalette::Base);
    ui->ScrollerContents->setBackgroundRole(QPalette::Base);
    ui->Scroller->setFocusPolicy(Qt::NoFocus);
    // Return and keypad Enter both trigger R1, which opens the clue editor for the focused entry.
    ui->R1->setShortcuts({ QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) });

    m_fontMen = new QMenu(this);
    m_fontMen->addAction(ui->B1);
    m_fontMen->addAction(ui->I1);
    m_fontMen->addAction(ui->U1);
    m_fontMen->addSeparator();
    m_fontMen->addAction(ui->R1);
    // The menu's keys work wherever the focus is in the window.
    addActions({ ui->B1, ui->I1, ui->U1, ui->R1 });
    connect(ui->ScrollerContents, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) {
                // FontMenPopup runs first so that the items' visibility and check marks match the
                // panel. When no entry is editable the panel is disabled and no menu appears.
                FontMenPopup();
                if (ui->ToolPanel->isEnabled())
                    m_fontMen->popup(ui->ScrollerContents->mapToGlobal(pos));
            });

    connect(ui->BoldBut, &QToolButton::clicked, this, &TReviewDi::SetBold);
    connect(ui->ItalicBut, &QToolButton::clicked, this, &TReviewDi::SetItal);
    connect(ui->ULBut, &QToolButton::clicked, this, &TReviewDi::SetUL);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TReviewDi::EditClue);
    // Button1 is OK: it stores the focused entry, then accepts.
    connect(ui->Button1, &QPushButton::clicked, this, &TReviewDi::SpeedButton2Click);
    connect(ui->B1, &QAction::triggered, this, &TReviewDi::B1Click);
    connect(ui->I1, &QAction::triggered, this, &TReviewDi::I1Click);
    connect(ui->U1, &QAction::triggered, this, &TReviewDi::U1Click);
    connect(ui->R1, &QAction::triggered, this, &TReviewDi::R1Click);
}

TReviewDi::~TReviewDi()
{
    // The entries go while the window is still whole, and store nothing as
    // they go.
    m_building = true;
    freeEntries();
}

void TReviewDi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show builds the page; showing it again keeps the entries as they stand.
    if (!m_built)
        platform::runCommand(this, [this] { DoSHow(); });
}

void TReviewDi::DoSHow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_building = true;
    // Runs on every exit from DoSHow, including a throw: it restores the cursor, lets entries
    // store again, and enables the panel and the menu keys only when some entry is editable.
    const auto finally = qScopeGuard([this] {
        m_building = false;
        QApplication::restoreOverrideCursor();
        ui->ToolPanel->setEnabled(AnyEditable);
        for (QAction *item : { ui->B1, ui->I1, ui->U1, ui->R1 })
            item->setEnabled(AnyEditable);
    });
    // Set before building, so a build that throws is not tried again by a later show.
    m_built = true;
    AnyEditable = false;
    const QFont clueFont = Grid->ClueFont;
    ui->ScrollerContents->setFont(clueFont);
    LineHeight = QFontMetrics(clueFont).height();
    const int h = LineHeight;

    const TClueFormat &layout = Grid->ClueFormat;
    QFont headingFont = clueFont;
    // HeadingStyle is a set of bits: 1 bold, 2 italic, 4 underline. A value of 5 gives bold,
    // underlined headings.
    headingFont.setBold(layout.HeadingStyle & 1);
    headingFont.setItalic(layout.HeadingStyle & 2);
    headingFont.setUnderline(layout.HeadingStyle & 4);
    const platform::CodePage cp = clueCodePage(*Grid);
    const Qt::Alignment alignment
        = (layout.CentredHeadings ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
    for (QLabel *heading : { ui->AcrossLab, ui->DownLab }) {
        heading->setFont(headingFont);
        heading->setAlignment(alignment);
    }
    ui->AcrossLab->setGeometry(0, 0, HeadingWidth, h);
    // Only the size of DownLab is set here; layOutEntries moves it below the last across entry.
    ui->DownLab->resize(HeadingWidth, h + HeadingGap);
    ui->AcrossLab->setText(cp.toQString(Grid->AcrossHeading));
    ui->DownLab->setText(cp.toQString(Grid->DownHeading));

    QFont numberFont = clueFont;
    numberFont.setBold(layout.BoldNumbers);
    // Every clue edit starts at NumColWidth. For example, a sample 33 px wide gives 33 + 7 = 40.
    // The edit is then 310 - 40 = 270 wide, but never narrower than one line height.
    NumColWidth = QFontMetrics(numberFont).horizontalAdvance(ReviewNumberSample(*Grid)) + NumberGap;
    // However large the clue font, the clue keeps a line's height of room.
    EditWidth = std::max(EditRight - NumColWidth, h);
    AnswerWidth = AnswerColumnWidth;
    AnswerLeft = AnswerLeftEdge;

    const TReviewPage page = ReviewEntries(*Grid);
    AnyEditable = page.AnyEditable;
    for (const TReviewEntry &entry : page.Across)
        AddClueEntry(entry);
    for (const TReviewEntry &entry : page.Down)
        AddClueEntry(entry);
    layOutEntries();
}

void TReviewDi::AddClueEntry(const TReviewEntry &entry)
{
    const int h = LineHeight;
    QWidget *page = ui->ScrollerContents;
    Entry made;

    // An entry with an empty Label gets no number label, and layOutEntry skips it.
    if (!entry.Label.isEmpty()) {
        QFont numberFont = Grid->ClueFont;
        numberFont.setBold(Grid->ClueFormat.BoldNumbers);
        made.number = new TNumLabel(entry.Label, page);
        made.number->setFont(numberFont);
        const int width = QFontMetrics(numberFont).horizontalAdvance(entry.Label);
        made.number->resize(width, h);
        // A number that leaves no gap before its clue, such as a linked
        // clue's "16/49", gets a line of its own.
        made.numberOnOwnLine = width + NumberGap > NumColWidth;
        if (!made.numberOnOwnLine && Grid->ClueFormat.RightAligned)
            made.number->move(NumColWidth - width - NumberGap, 0);
        made.number->show();
    }

    auto *edit = new TReviewEdit(page);
    made.edit = edit;
    // These record which square and direction SaveClueEdit stores the text back into.
    edit->Col = entry.Pos.x();
    edit->Row = entry.Pos.y();
    edit->Across = entry.Across ? 1 : 0;
    edit->resize(EditWidth, h);
    // A fixed text width makes the clue wrap at the edit's width, so its height grows by whole
    // lines.
    edit->document()->setTextWidth(EditWidth);
    const QTextCharFormat clueFormat = clueCharFormat(*Grid);
    edit->setBaseFormat(clueFormat);
    edit->document()->setDefaultFont(Grid->ClueFont);
    edit->setCurrentCharFormat(clueFormat);
    // Undo is off while the clue is loaded, so the loaded text is not an undo step.
    // setModified(false) below means an untouched entry stores nothing.
    edit->document()->setUndoRedoEnabled(false);
    if (entry.LinkedPart) {
        QTextCursor(edit->document()).insertText(entry.LinkedText, clueFormat);
    } else if (const TClue *clue = Grid->SquareAt(entry.Pos)->Clue(entry.Across)) {
        LoadClueText(*clue, *edit, *Grid, QByteArray(), true);
    }
    edit->document()->setUndoRedoEnabled(true);
    edit->document()->setModified(false);
    moveCaretToStart(*edit);
    // A disabled entry can't take the focus, and OpenClueEditor answers it with a message.
    edit->setEnabled(entry.Editable);
    edit->show();

    // A linked part has no answer label of its own.
    if (!entry.LinkedPart) {
        made.answer = new TSolLabel(entry.Answer, page);
        made.answer->Edit = edit;
        const int width = QFontMetrics(Grid->ClueFont).horizontalAdvance(entry.Answer);
        int lines = 1;
        if (width > AnswerWidth) {
            made.answer->setWordWrap(true);
            // The line count is estimated by integer division: a width of 450 with AnswerWidth 210
            // gives 450 / 210 + 1 = 3 lines.
            lines = width / AnswerWidth + 1;
        }
        made.answer->resize(AnswerWidth, lines * h);
        made.answer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        made.answer->show();
        connect(made.answer, &TSolLabel::doubleClicked, this, [this, edit] {
            // A disabled entry is not focused, but OpenClueEditor still runs so that it shows why
            // the editor won't open.
            if (edit->isEnabled())
                edit->setFocus(Qt::MouseFocusReason);
            OpenClueEditor(edit);
        });
    }

    // The filter handles Page Up and Page Down for the page, and keeps the focused entry in view.
    edit->installEventFilter(this);
    connect(edit, &TReviewEdit::entered, this, &TReviewDi::updateStyleButtons);
    connect(edit, &QTextEdit::cursorPositionChanged, this, [this, edit] {
        // These signals also fire while text is loaded or changed by code, so only the focused
        // entry updates the buttons.
        if (edit->hasFocus())
            updateStyleButtons();
    });
    connect(edit, &QTextEdit::selectionChanged, this, [this, edit] {
        if (edit->hasFocus())
            updateStyleButtons();
    });
    connect(edit, &TReviewEdit::left, this, [this, edit] {
        // While entries are being built or deleted, losing the focus stores nothing.
        if (!m_building)
            platform::runCommand(this, [this, edit] { SaveClueEdit(*edit); });
    });
    connect(edit, &TReviewEdit::doubleClicked, this, [this, edit] { OpenClueEditor(edit); });
    // More lines of clue push the entries below down, fewer pull them up.
    connect(edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
            edit, [this, edit] {
                // During a build, the single layOutEntries at the end of DoSHow places everything.
                if (m_building)
                    return;
                layOutEntries();
                if (edit->hasFocus())
                    ui->Scroller->ensureWidgetVisible(edit, 0, 0);
            });

    (entry.Across ? m_acrossEntries : m_downEntries).push_back(made);
}

void TReviewDi::layOutEntries()
{
    // With h = 20, the first across entry starts at 30, and the Down heading comes HeadingGap
    // below the last across entry.
    const int h = LineHeight;
    int top = h + HeadingGap;
    for (const Entry &entry : m_acrossEntries)
        top = layOutEntry(entry, top);
    top += HeadingGap;
    ui->DownLab->move(0, top);
    top += h + HeadingGap;
    for (const Entry &entry : m_downEntries)
        top = layOutEntry(entry, top);
    // The width is max(330 + 210, 535) = 540; the height is where the last entry ends, which sets
    // the scroller's range.
    ui->ScrollerContents->resize(std::max(AnswerLeft + AnswerWidth, HeadingWidth), top);
}

int TReviewDi::layOutEntry(const Entry &entry, int top) const
{
    const int h = LineHeight;
    if (entry.number) {
        // The number keeps the x that AddClueEntry gave it; only its row changes.
        entry.number->move(entry.number->x(), top);
        if (entry.numberOnOwnLine)
            top += h;
    }
    const int editHeight = entry.edit->requestedHeight();
    entry.edit->setGeometry(NumColWidth, top, EditWidth, editHeight);
    int height = std::max(h, editHeight);
    if (entry.answer) {
        entry.answer->move(AnswerLeft, top);
        height = std::max(height, entry.answer->height());
    }
    // The entry takes the tallest of a line, its clue and its answer. With h 20, a clue of 40 and
    // an answer of 60, it returns top + 65.
    return top + height + EntryGap;
}

void TReviewDi::freeEntries()
{
    for (std::vector<Entry> *list : { &m_acrossEntries, &m_downEntries }) {
        for (const Entry &entry : *list) {
            delete entry.number;
            delete entry.answer;
            delete entry.edit;
        }
        list->clear();
    }
}

QList<TReviewEdit *> TReviewDi::edits() const
{
    // Across entries come first, then down, each in the order they were added.
    QList<TReviewEdit *> result;
    for (const std::vector<Entry> *list : { &m_acrossEntries, &m_downEntries })
        for (const Entry &entry : *list)
            result.append(entry.edit);
    return result;
}

void TReviewDi::SaveClueEdit(TReviewEdit &edit)
{
    // Painting is held off while the text is stored; the guard turns it back on and returns the
    // caret to the start on every exit.
    edit.setUpdatesEnabled(false);
    const auto finally = qScopeGuard([&edit] {
        moveCaretToStart(edit);
        edit.setUpdatesEnabled(true);
        edit.update();
    });
    // An entry only passed over stores nothing: the puzzle gains no empty
    // clue and is not marked modified.
    if (!edit.document()->isModified())
        return;
    const QPoint pos(edit.Col, edit.Row);
    const bool across = edit.Across;
    // An entry whose square is no longer in the grid is dropped without storing.
    if (!Grid->Contains(pos))
        return;
    // With no clue and no text there is nothing to make. Clearing the flag stops the entry being
    // checked again.
    if (!Grid->SquareAt(pos)->Clue(across) && edit.document()->isEmpty()) {
        edit.document()->setModified(false);
        return;
    }
    StoreClueText(ReviewEntryClue(*Grid, pos, across), edit, *Grid);
    edit.document()->setModified(false);
}

void TReviewDi::OpenClueEditor(TReviewEdit *edit)
{
    if (!edit)
        return;
    // ActiveEdit is a QPointer, so if the entry is deleted before the queued call runs,
    // WMReviewEditClue finds it null and returns.
    ActiveEdit = edit;
    if (edit->isEnabled())
        QMetaObject::invokeMethod(this, &TReviewDi::WMReviewEditClue, Qt::QueuedConnection);
    else
        platform::messageBox(this, QStringLiteral("You can only edit clues for complete words"),
                             QStringLiteral("Edit Clue"), QMessageBox::Critical);
}

void TReviewDi::WMReviewEditClue()
{
    if (!ActiveEdit || !m_editor)
        return;
    TReviewEdit &edit = *ActiveEdit;
    // This starts as the entry's direction and takes the editor's Direction once it closes. It is
    // used to find the entry to focus after the rebuild.
    std::uint8_t direction = edit.Across;
    const bool edited = platform::runCommand(this, [this, &edit, &direction] {
        // Stored first, so the editor sees the text as it is on the page.
        SaveClueEdit(edit);
        Grid->MoveCursor(QPoint(edit.Col, edit.Row));
        Grid->SetDirection(edit.Across);
        m_editor->BeginEdit(*Grid);
        m_editor->runModal();
        direction = m_editor->Direction;
        Grid->ClearSelection();
    });
    // When runCommand reports false, the page is left as it was.
    if (!edited)
        return;

    // The page again, as the editor may have changed any clue or word.
    ui->Scroller->setUpdatesEnabled(false);
    const auto finally = qScopeGuard([this] {
        ui->Scroller->setUpdatesEnabled(true);
        ui->Scroller->viewport()->update();
    });
    QScrollBar *bar = ui->Scroller->verticalScrollBar();
    // The scroll position is kept, set to 0 during the rebuild, and put back afterwards.
    const int scrolled = bar->value();
    bar->setValue(0);
    // Leaving the entry stores nothing more: it was stored before the
    // editor opened.
    setFocus();
    // DoSHow sets and clears m_building by itself, so the flag is needed here only for the delete.
    m_building = true;
    freeEntries();
    m_building = false;
    platform::runCommand(this, [this] { DoSHow(); });
    bar->setValue(scrolled);
    // Focuses the entry at the grid's cursor in the direction the editor ended with; a disabled
    // one is only scrolled into view.
    for (TReviewEdit *candidate : edits()) {
        if (QPoint(candidate->Col, candidate->Row) == Grid->CursorPos
            && candidate->Across == direction) {
            ui->Scroller->ensureWidgetVisible(candidate);
            if (candidate->isEnabled())
                candidate->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

TReviewEdit *TReviewDi::focusedEdit() const
{
    // Null whenever the focus is on something other than an entry, such as a button.
    return qobject_cast<TReviewEdit *>(focusWidget());
}

void TReviewDi::updateStyleButtons()
{
    TReviewEdit *edit = focusedEdit();
    if (!edit)
        return;
    // Signals are blocked so that setting the check marks triggers nothing connected to the
    // buttons.
    const QSignalBlocker b1(ui->BoldBut), b2(ui->ItalicBut), b3(ui->ULBut);
    ui->BoldBut->setChecked(selectionHasStyle(*edit, ClueStyle::Bold));
    ui->ItalicBut->setChecked(selectionHasStyle(*edit, ClueStyle::Italic));
    ui->ULBut->setChecked(selectionHasStyle(*edit, ClueStyle::Underline));
}

void TReviewDi::applyStyle(ClueStyle style, bool on)
{
    // With no focused entry, a style button changes nothing.
    if (TReviewEdit *edit = focusedEdit()) {
        setSelectionStyle(*edit, style, on);
        updateStyleButtons();
    }
}

void TReviewDi::SetBold(bool on)
{
    applyStyle(ClueStyle::Bold, on);
}

void TReviewDi::SetItal(bool on)
{
    applyStyle(ClueStyle::Italic, on);
}

void TReviewDi::SetUL(bool on)
{
    applyStyle(ClueStyle::Underline, on);
}

void TReviewDi::B1Click()
{
    // Clicking flips the button and emits clicked with its new state, which reaches SetBold.
    if (ui->ToolPanel->isEnabled())
        ui->BoldBut->click();
}

void TReviewDi::I1Click()
{
    if (ui->ToolPanel->isEnabled())
        ui->ItalicBut->click();
}

void TReviewDi::U1Click()
{
    if (ui->ToolPanel->isEnabled())
        ui->ULBut->click();
}

void TReviewDi::R1Click()
{
    if (ui->ToolPanel->isEnabled())
        EditClue();
}

void TReviewDi::EditClue()
{
    OpenClueEditor(focusedEdit());
}

void TReviewDi::FontMenPopup()
{
    const bool shown = ui->ToolPanel->isEnabled();
    // Hidden when no entry is editable. The check marks are copied from the buttons, which follow
    // the focused entry's selection.
    for (QAction *item : m_fontMen->actions())
        item->setVisible(shown);
    ui->B1->setChecked(ui->BoldBut->isChecked());
    ui->I1->setChecked(ui->ItalicBut->isChecked());
    ui->U1->setChecked(ui->ULBut->isChecked());
}

void TReviewDi::storeFocusedEntry()
{
    // With nothing editable there is nothing to store.
    if (!AnyEditable)
        return;
    if (TReviewEdit *edit = focusedEdit())
        platform::runCommand(this, [this, edit] { SaveClueEdit(*edit); });
}

void TReviewDi::SpeedButton2Click()
{
    storeFocusedEntry();
    accept();
}

void TReviewDi::reject()
{
    // Escape and the close button go through OK, so they store the focused entry and accept.
    SpeedButton2Click();
}

bool TReviewDi::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        QScrollBar *bar = ui->Scroller->verticalScrollBar();
        // Page Up and Page Down in an entry scroll the page by one step. The key is consumed, so
        // the caret does not move.
        if (key->key() == Qt::Key_PageUp) {
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            return true;
        }
        if (key->key() == Qt::Key_PageDown) {
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            return true;
        }
        // Other keys scroll the focused entry into view before it handles the key.
        if (QWidget *focused = focusWidget();
            focused && ui->ScrollerContents->isAncestorOf(focused))
            ui->Scroller->ensureWidgetVisible(focused, 0, 0);
    }
    return QDialog::eventFilter(watched, event);
}
