/*
 * Reshapes the modal found-words form into a modeless search window. The constructor shows the
 * pattern box, the length spins and the Find and Copy buttons, then wires their signals to the
 * handlers below. DoSearch sets the column count from the typed text and runs the base search.
 * ListMatches, overridden here, converts the text into the shown list's code page and fills the
 * matches. DoCopy puts the current match on the clipboard and, when a grid window is set, passes
 * it to insertIntoGrid. Hiding the window resets every field, and the grid target is dropped on
 * deactivation, on hide and after a successful insert.
 */
#include "findworddi1.h"

#include "ui_findworddi.h"

#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistregistry.h"

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/ui/commandboundary.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>

namespace {

// Default for askSaveFileName. It returns the first selected path, or an empty string when
// cancelled. The default suffix turns a typed "words" into "words.txt".
QString askSaveFoundWords(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Save found words"), QString(),
                       QStringLiteral("Text file (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

// The default insertIntoGrid always returns false, so until it is replaced DoCopy only copies and
// the window stays open.
TFindWordDi1::TFindWordDi1(const TWordListRegistry &lists, const TMainSettings &settings,
                           QWidget *parent)
    : TFindWordDi(settings, parent), askSaveFileName(&askSaveFoundWords),
      insertIntoGrid([](QWidget &, const QString &) { return false; }), m_lists(lists)
{
    setWindowTitle(QStringLiteral("Find Words"));
    // Modeless, so the user can keep working in the puzzle window while this one is open.
    setModal(false);
    ui->StaticStr->hide();
    ui->SearchText->show();
    ui->SearchText->setEnabled(true);
    ui->SearchText->setReadOnly(false);
    ui->CrossButton->hide();
    ui->OkBtn->hide();
    ui->OkBtn->setDefault(false);
    for (QWidget *w :
         std::initializer_list<QWidget *> { ui->Label3, ui->SpinEdit1, ui->Label1, ui->MaxLenSpin,
                                            ui->FindBut, ui->CountText, ui->CopyBut })
        w->show();
    ui->FindBut->setDefault(true);
    ui->Button1->setText(QStringLiteral("Close"));
    // Drops every connection from Button1 to this dialog that the base form made, so that the
    // relabelled button only closes the window.
    disconnect(ui->Button1, nullptr, this, nullptr);
    connect(ui->Button1, &QPushButton::clicked, this, &QWidget::close);
    ui->MatchList->setFlow(QListView::TopToBottom);
    ui->MatchList->setResizeMode(QListView::Adjust);

    // textEdited fires only for user typing, not for setText, so upper-casing here cannot call
    // itself again. The cursor is restored because setText moves it to the end.
    connect(ui->SearchText, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Patterns are typed in capitals.
        const QString upper = QLocale().toUpper(text);
        if (upper != text) {
            const int at = ui->SearchText->cursorPosition();
            ui->SearchText->setText(upper);
            ui->SearchText->setCursorPosition(at);
        }
    });
    // textChanged also fires for setText and clear, so searchPrefix and ResetValues update the
    // Find button too.
    connect(ui->SearchText, &QLineEdit::textChanged, this, [this] { ChangeStr(); });
    // Return searches only while Find is enabled. ListMatches disables it, so pressing Return
    // twice does not repeat an unchanged search.
    connect(ui->SearchText, &QLineEdit::returnPressed, this, [this] {
        if (ui->FindBut->isEnabled())
            DoSearch();
    });
    // The two spins bound each other, so the minimum length can never exceed the maximum.
    connect(ui->SpinEdit1, &QSpinBox::valueChanged, this, [this] { MinChanged(); });
    connect(ui->MaxLenSpin, &QSpinBox::valueChanged, this, [this] { MaxChanged(); });
    connect(ui->FindBut, &QPushButton::clicked, this, [this] { DoSearch(); });
    connect(ui->CopyBut, &QPushButton::clicked, this, [this] { DoCopy(); });
    connect(ui->MatchList, &QListWidget::itemClicked, this,
            [this] { ui->CopyBut->setEnabled(true); });
    connect(ui->MatchList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { Dopopup(pos); });
}

TFindWordDi1::~TFindWordDi1() = default;

void TFindWordDi1::SetLists(const TWordListEntries &lists)
{
    Updating = true;
    setTabs(lists, 0);
    Updating = false;
}

void TFindWordDi1::selectListTab(int index)
{
    // An out-of-range index is ignored. Updating keeps the tab change from starting a search
    // through DoTabChange.
    if (index < 0 || index >= ui->ListTabs->count())
        return;
    Updating = true;
    ui->ListTabs->setCurrentIndex(index);
    Updating = false;
}

void TFindWordDi1::SetGrid(QWidget *window)
{
    // m_grid is a QPointer, so a window destroyed meanwhile reads as null. The button label
    // follows the target: "&Insert" while a window is set, "Co&py" otherwise.
    if (window == m_grid)
        return;
    m_grid = window;
    ui->CopyBut->setText(window ? QStringLiteral("&Insert") : QStringLiteral("Co&py"));
}

QWidget *TFindWordDi1::Grid() const
{
    return m_grid;
}

void TFindWordDi1::searchPrefix(const QString &pattern, int maxLength)
{
    // QSpinBox clamps to its range. For example, with the minimum spin at 5, a maxLength of 3 is
    // stored as 5.
    ui->MaxLenSpin->setValue(maxLength);
    ui->SearchText->setText(pattern);
    DoSearch();
}

void TFindWordDi1::ChangeStr()
{
    // Any text enables Find. Length changes call this too, so a new range can be searched without
    // retyping.
    ui->FindBut->setEnabled(!ui->SearchText->text().isEmpty());
}

void TFindWordDi1::MinChanged()
{
    ui->MaxLenSpin->setMinimum(ui->SpinEdit1->value());
    ChangeStr();
}

void TFindWordDi1::MaxChanged()
{
    ui->SpinEdit1->setMaximum(ui->MaxLenSpin->value());
    ChangeStr();
}

void TFindWordDi1::DoSearch()
{
    // The text is cut to MaxWordLength; an empty pattern resets the whole window instead of
    // searching.
    const QString text = ui->SearchText->text().left(MaxWordLength);
    if (text.isEmpty()) {
        ResetValues();
        return;
    }
    // The modeless window has no use for a chosen word, so chosen is discarded.
    setColumns(findWordColumns(text.toStdString()));
    QByteArray chosen;
    RunSearch(false, chosen);
}

void TFindWordDi1::DoTabChange()
{
    // Tab changes made by SetLists or selectListTab run with Updating set and start no search.
    if (!Updating)
        DoSearch();
}

void TFindWordDi1::RunSearch(bool modal, QByteArray &chosen)
{
    // An empty pattern resets the window rather than reaching the base search.
    if (ui->SearchText->text().isEmpty()) {
        ResetValues();
        return;
    }
    TFindWordDi::RunSearch(modal, chosen);
}

void TFindWordDi1::ListMatches(TWordList &list)
{
    // repaint paints the text at once, since the search runs without returning to the event loop.
    ui->CountText->setText(QStringLiteral("Searching..."));
    ui->CountText->repaint();
    bool ok = true;
    // ok turns false when a typed character has no byte in the list's code page.
    Pattern = list.codePage().fromQString(ui->SearchText->text().left(MaxWordLength), &ok);
    // A letter the list cannot hold matches nothing.
    std::vector<std::string> found;
    if (ok)
        found = findWordMatches(list, Pattern, ui->SpinEdit1->value(), ui->MaxLenSpin->value(),
                                limits());
    // -1 leaves no match selected. Find stays disabled until the text or a length changes.
    setMatches(std::move(found), -1);
    ui->CopyBut->setEnabled(!m_matches.empty());
    ui->CountText->setText(matchCountText(int(m_matches.size())));
    ui->FindBut->setEnabled(false);
}

void TFindWordDi1::DoDblClick()
{
    DoCopy();
}

void TFindWordDi1::DoCopy()
{
    // Without a current row there is nothing to copy.
    const int row = ui->MatchList->currentRow();
    if (row < 0 || row >= ui->MatchList->count())
        return;
    const QString word = ui->MatchList->item(row)->text();
    // The clipboard gets the word even when it is also inserted.
    QGuiApplication::clipboard()->setText(word);
    if (!m_grid)
        return;
    // If the insert fails, the window stays open and keeps its target. If it succeeds, the target
    // is dropped before the window closes.
    if (!insertIntoGrid(*m_grid, word))
        return;
    SetGrid(nullptr);
    close();
}

bool TFindWordDi1::event(QEvent *event)
{
    // Leaving the window drops the target: a later Insert could otherwise
    // write into a puzzle the user has moved away from.
    if (event->type() == QEvent::WindowDeactivate)
        SetGrid(nullptr);
    return TFindWordDi::event(event);
}

void TFindWordDi1::ensureLists()
{
    // Lists are loaded only on the first show; later shows keep the existing tabs.
    if (WordLists.isEmpty())
        SetLists(m_lists.lists());
}

void TFindWordDi1::showEvent(QShowEvent *event)
{
    ensureLists();
    QDialog::showEvent(event);
    // Laid out after the base show, when the viewport has its final width.
    layoutColumns();
}

void TFindWordDi1::hideEvent(QHideEvent *event)
{
    // Every hide empties the pattern, matches, lengths and target, so reopening starts fresh.
    QDialog::hideEvent(event);
    ResetValues();
}

void TFindWordDi1::resizeEvent(QResizeEvent *event)
{
    TFindWordDi::resizeEvent(event);
    layoutColumns();
}

void TFindWordDi1::ResetValues()
{
    DoHide();
    ui->SearchText->clear();
    ui->SpinEdit1->setValue(1);
    ui->MaxLenSpin->setMinimum(1);
    ui->SpinEdit1->setMaximum(MaxWordLength);
    ui->MaxLenSpin->setValue(MaxWordLength);
    ui->SearchText->setFocus();
    ui->CopyBut->setEnabled(false);
    ui->FindBut->setEnabled(false);
    ui->CountText->clear();
    SetGrid(nullptr);
}

void TFindWordDi1::setColumns(int columns)
{
    m_columns = columns;
    layoutColumns();
}

void TFindWordDi1::layoutColumns()
{
    // Words run down the columns and the list scrolls sideways, so one
    // column lists one word a line.
    QListWidget *list = ui->MatchList;
    list->setWrapping(m_columns > 1);
    if (m_columns > 1) {
        // For example, a 300 px viewport with 3 columns gives cells 100 px wide and one font line
        // plus 2 px high. max(1, …) keeps a zero-width viewport from giving a zero width.
        const int width = std::max(1, list->viewport()->width() / m_columns);
        list->setGridSize(QSize(width, list->fontMetrics().height() + 2));
    } else {
        list->setGridSize(QSize());
    }
}

void TFindWordDi1::Dopopup(const QPoint &pos)
{
    // The menu is rebuilt on each request, so Save's enabled state follows the current match
    // count.
    QMenu menu(this);
    QAction *save = menu.addAction(QStringLiteral("&Save found words..."));
    save->setObjectName(QStringLiteral("SaveWordMen"));
    save->setEnabled(ui->MatchList->count() > 0);
    connect(save, &QAction::triggered, this, [this] { SaveWordMenClick(); });
    menu.exec(ui->MatchList->viewport()->mapToGlobal(pos));
}

void TFindWordDi1::SaveWordMenClick()
{
    const QString fileName = askSaveFileName(this);
    if (fileName.isEmpty())
        return;
    // Words are written in the code page of the list they came from, or the default code page when
    // no list has been shown.
    const platform::CodePage &cp
        = m_shownList ? m_shownList->codePage() : platform::defaultCodePage();
    platform::runCommand(
        this, [&] { saveWordsAsText(fileName, m_matches, cp); },
        QStringLiteral("Save found words"));
}
