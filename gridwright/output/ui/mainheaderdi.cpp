/*
 * Edits three rich-text page headers in TMyRichEdit widgets that share one tool bar. An event
 * filter on the editors, and on OK, Cancel and DefCheck, follows focus. Entering an editor makes
 * it m_current and enables the bar; entering any of the other three disables it. SelectionChange
 * copies the caret's format into the bar while m_updating is set, and the format handlers do
 * nothing while it is set, so refreshing the bar never writes back into the text. EditHeaders
 * takes a snapshot before exec so that Cancel can restore it.
 */
#include "mainheaderdi.h"

#include "ui_mainheaderdi.h"

#include "gridwright/output/pageheaders.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/myrichedit.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QMenu>
#include <QTextCursor>

namespace {

// The header codes, in the order of their menu items; the print run
// replaces each "%" and letter.
struct HeaderCode
{
    const char *caption;
    char letter;
};
// Each entry's '&' marks its menu accelerator. Its letter is inserted after a '%', so the first
// item gives "%T".
const HeaderCode HeaderCodes[] = {
    { "&Title (%T)", 'T' },        { "&Author (%A)", 'A' },        { "&Copyright (%C)", 'C' },
    { "Descr&iption (%I)", 'I' },  { "&File name (%F)", 'F' },     { "&Path and name (%P)", 'P' },
    { "Puzzle &Width (%W)", 'W' }, { "Puzzle &Height (%H)", 'H' }, { "&Year (%Y)", 'Y' },
    { "&Month (%M)", 'M' },        { "&Day (%D)", 'D' },           { "Word cou&nt (%N)", 'N' },
    { "&Block count (%B)", 'B' },  { "Pa&ge Number (%G)", 'G' },
};

// These are the values AlignButtonClick takes; any tag other than right or centre is treated as
// left.
enum AlignTag { AlignLeftTag = 0, AlignRightTag = 1, AlignCentreTag = 2 };

} // namespace

TMainHeaderDi::TMainHeaderDi(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TMainHeaderDi>())
{
    ui->setupUi(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The families are sorted ignoring case. SelectionChange later finds a family by name with
    // MatchFixedString, which also ignores case.
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    ui->FontName->addItems(families);

    // One menu serves both the Insert button and the editors' context menus. Its parent is the
    // dialog, so the dialog deletes it.
    m_insertMenu = new QMenu(this);
    m_insertMenu->setObjectName(QStringLiteral("InsertMenu"));
    for (const HeaderCode &code : HeaderCodes) {
        QAction *item = m_insertMenu->addAction(QString::fromLatin1(code.caption));
        // Each action captures its own letter by value, so each item inserts its own code.
        const QChar letter = QLatin1Char(code.letter);
        connect(item, &QAction::triggered, this, [this, letter] { InsertText(letter); });
    }
    // Keyboard toggles of the style buttons, working wherever the focus is.
    const std::pair<QKeySequence, QToolButton *> styles[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_B), ui->BoldButton },
        { QKeySequence(Qt::CTRL | Qt::Key_I), ui->ItalicButton },
        { QKeySequence(Qt::CTRL | Qt::Key_U), ui->UnderlineButton },
    };
    // Actions added to the dialog with WidgetWithChildrenShortcut fire while focus is anywhere
    // inside it. click() toggles the checkable button and emits clicked, so a key press takes the
    // same path as a mouse click.
    for (const auto &[keys, button] : styles) {
        auto *action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, button, &QToolButton::click);
    }

    connect(ui->BoldButton, &QToolButton::clicked, this, &TMainHeaderDi::BoldButtonClick);
    connect(ui->ItalicButton, &QToolButton::clicked, this, &TMainHeaderDi::ItalicButtonClick);
    connect(ui->UnderlineButton, &QToolButton::clicked, this, &TMainHeaderDi::UnderlineButtonClick);
    connect(ui->LeftAlign, &QToolButton::clicked, this, [this] { AlignButtonClick(AlignLeftTag); });
    connect(ui->RightAlign, &QToolButton::clicked, this,
            [this] { AlignButtonClick(AlignRightTag); });
    connect(ui->CenterAlign, &QToolButton::clicked, this,
            [this] { AlignButtonClick(AlignCentreTag); });
    // activated fires only on a user's choice, not on setCurrentIndex from SelectionChange.
    // valueChanged does fire on setValue, which is why m_updating is needed.
    connect(ui->FontName, &QComboBox::activated, this, &TMainHeaderDi::FontNameChange);
    connect(ui->FontSize, &QSpinBox::valueChanged, this, &TMainHeaderDi::FontSizeChange);
    connect(ui->FontBtn, &QToolButton::clicked, this, &TMainHeaderDi::SelectFont);
    connect(ui->InsertBtn, &QToolButton::clicked, this, &TMainHeaderDi::InsertMenuPopup);
    // Undo acts on whichever widget has focus, not on m_current, so it does nothing unless a
    // QTextEdit has focus.
    connect(ui->UndoBtn, &QToolButton::clicked, this, [this] {
        if (auto *edit = qobject_cast<QTextEdit *>(focusWidget()))
            edit->undo();
    });
    // Cut, copy and paste act on m_current, the last editor entered, even when focus has moved to
    // the bar.
    connect(ui->CutBtn, &QToolButton::clicked, this, [this] {
        if (m_current)
            m_current->cut();
    });
    connect(ui->CopyBtn, &QToolButton::clicked, this, [this] {
        if (m_current)
            m_current->copy();
    });
    connect(ui->PasteBtn, &QToolButton::clicked, this, [this] {
        if (m_current)
            m_current->paste();
    });

    // Each editor gets the focus filter, the insert menu as its context menu, and a bar refresh
    // whenever its caret or selection moves.
    for (TMyRichEdit *edit : { ui->MyRichEdit1, ui->MyRichEdit2, ui->MyRichEdit3 }) {
        edit->installEventFilter(this);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint &at) {
            // Focus is set first so that the filter makes this editor m_current before a code from
            // the menu is inserted.
            edit->setFocus();
            m_insertMenu->exec(edit->mapToGlobal(at));
        });
        connect(edit, &QTextEdit::cursorPositionChanged, this, &TMainHeaderDi::SelectionChange);
        connect(edit, &QTextEdit::selectionChanged, this, &TMainHeaderDi::SelectionChange);
    }
    // Focus on these three widgets disables the bar. The bar's own controls are not watched, so
    // using them keeps it enabled.
    for (QWidget *w : std::initializer_list<QWidget *> { ui->OKBtn, ui->CancelBtn, ui->DefCheck })
        w->installEventFilter(this);
    // This is the target before any editor has been entered.
    m_current = ui->MyRichEdit1;
}

TMainHeaderDi::~TMainHeaderDi() = default;

void TMainHeaderDi::FormCreate(const QString &headersFile)
{
    setHeaders(ReadPageHeaders(headersFile));
}

void TMainHeaderDi::EditHeaders(const QString &headersFile)
{
    // Every run starts with the box unticked.
    setSaveAsDefault(false);
    const TPageHeaders kept = headers();
    if (exec() != QDialog::Accepted) {
        setHeaders(kept);
        return;
    }
    if (saveAsDefault()) {
        const TPageHeaders edited = headers();
        // The headers are written only when the box is ticked; the dialog keeps the edited headers
        // either way.
        platform::runCommand(parentWidget(), [&] { WritePageHeaders(headersFile, edited); });
    }
}

TPageHeaders TMainHeaderDi::headers() const
{
    return { ui->MyRichEdit1->GetRtf(), ui->MyRichEdit2->GetRtf(), ui->MyRichEdit3->GetRtf() };
}

void TMainHeaderDi::setHeaders(const TPageHeaders &headers)
{
    ui->MyRichEdit1->SetRtf(headers.TopLeft);
    ui->MyRichEdit2->SetRtf(headers.TopRight);
    ui->MyRichEdit3->SetRtf(headers.Main);
}

bool TMainHeaderDi::saveAsDefault() const
{
    return ui->DefCheck->isChecked();
}

void TMainHeaderDi::setSaveAsDefault(bool value)
{
    ui->DefCheck->setChecked(value);
}

void TMainHeaderDi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This runs after the base showEvent so that isVisible is true and SetBar's refresh of the bar
    // is not skipped.
    ui->MyRichEdit1->setFocus();
    SetBar(ui->MyRichEdit1);
}

bool TMainHeaderDi::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus entry matters. Any other watched widget disables the bar.
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<TMyRichEdit *>(watched))
            SetBar(edit);
        else
            Disable();
    }
    // The event always goes on to the base filter, so focus handling itself is unchanged.
    return QDialog::eventFilter(watched, event);
}

void TMainHeaderDi::SetBar(TMyRichEdit *editor)
{
    m_current = editor;
    ui->SpeedBar->setEnabled(true);
    SelectionChange();
}

void TMainHeaderDi::Disable()
{
    ui->SpeedBar->setEnabled(false);
}

void TMainHeaderDi::SelectionChange()
{
    // Nothing happens while the dialog is hidden, because setHeaders before a show also moves the
    // editors' carets.
    if (!isVisible() || !m_current)
        return;
    m_updating = true;
    // The caret's character format sets the bold, italic, underline, size and font controls.
    const QTextCharFormat format = m_current->textCursor().charFormat();
    const QFont font = format.font();
    ui->BoldButton->setChecked(font.bold());
    ui->ItalicButton->setChecked(font.italic());
    ui->UnderlineButton->setChecked(font.underline());
    // pointSizeF is not positive when no point size is set, and 10 is used then. A size of 11.5
    // shows as 12.
    ui->FontSize->setValue(qRound(font.pointSizeF() > 0 ? font.pointSizeF() : 10));
    // findText gives -1 for a family not in the list, which leaves the box blank.
    ui->FontName->setCurrentIndex(ui->FontName->findText(font.family(), Qt::MatchFixedString));
    const Qt::Alignment align = m_current->alignment();
    // Left is shown whenever neither the right nor the centre bit is set, including justified
    // text.
    ui->LeftAlign->setChecked(!(align & (Qt::AlignRight | Qt::AlignHCenter)));
    ui->RightAlign->setChecked(align & Qt::AlignRight);
    ui->CenterAlign->setChecked(align & Qt::AlignHCenter);
    m_updating = false;
}

void TMainHeaderDi::applyCharFormat(const std::function<void(QTextCharFormat &)> &change)
{
    // The check on m_updating stops the bar's own refresh from being applied to the text.
    if (m_updating || !m_current)
        return;
    // The format starts empty and holds only the changed property, so merging it keeps every other
    // property of the selection.
    QTextCharFormat format;
    change(format);
    m_current->mergeCurrentCharFormat(format);
}

void TMainHeaderDi::BoldButtonClick()
{
    const bool bold = ui->BoldButton->isChecked();
    applyCharFormat(
        [bold](QTextCharFormat &f) { f.setFontWeight(bold ? QFont::Bold : QFont::Normal); });
}

void TMainHeaderDi::ItalicButtonClick()
{
    const bool italic = ui->ItalicButton->isChecked();
    applyCharFormat([italic](QTextCharFormat &f) { f.setFontItalic(italic); });
}

void TMainHeaderDi::UnderlineButtonClick()
{
    const bool underline = ui->UnderlineButton->isChecked();
    applyCharFormat([underline](QTextCharFormat &f) { f.setFontUnderline(underline); });
}

void TMainHeaderDi::AlignButtonClick(int tag)
{
    if (m_updating || !m_current)
        return;
    // SelectionChange runs afterwards so that exactly one of the three buttons shows as checked.
    m_current->setAlignment(tag == AlignRightTag        ? Qt::AlignRight
                                : tag == AlignCentreTag ? Qt::AlignHCenter
                                                        : Qt::AlignLeft);
    SelectionChange();
}

void TMainHeaderDi::FontNameChange()
{
    const QString family = ui->FontName->currentText();
    applyCharFormat([family](QTextCharFormat &f) { f.setFontFamilies({ family }); });
}

void TMainHeaderDi::FontSizeChange()
{
    const int size = ui->FontSize->value();
    applyCharFormat([size](QTextCharFormat &f) { f.setFontPointSize(size); });
}

void TMainHeaderDi::SelectFont()
{
    if (!m_current)
        return;
    bool ok = false;
    // The font dialog starts from the editor's current font; on Cancel, ok stays false and nothing
    // changes.
    const QFont chosen = QFontDialog::getFont(&ok, m_current->currentFont(), this);
    if (ok) {
        QTextCharFormat format;
        format.setFont(chosen);
        m_current->mergeCurrentCharFormat(format);
    }
    // Focus goes back to the editor so that typing continues there and the bar stays enabled.
    m_current->setFocus();
}

void TMainHeaderDi::InsertText(QChar code)
{
    if (!m_current)
        return;
    // The code goes in at the caret and replaces any selection: 'T' gives "%T".
    m_current->textCursor().insertText(QStringLiteral("%") + code);
}

void TMainHeaderDi::InsertMenuPopup()
{
    // The menu opens at the button's bottom-left corner. popup does not block, unlike exec in the
    // context menu.
    m_insertMenu->popup(ui->InsertBtn->mapToGlobal(QPoint(0, ui->InsertBtn->height())));
}
