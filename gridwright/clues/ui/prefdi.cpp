/*
 * The Preferences dialog: FormCreate copies the main settings and the editor's look-up lists and
 * dictionary tools into the widgets, preferences() reads the option widgets back, and Apply puts
 * them into the settings and, with "Save as default" and a key, writes them out. Look-up and tool
 * edits go to the editor as each button is pressed, not on OK. The dictionary page edits one tool
 * at a time, held in m_editing. Before the selection moves, a tool is added or OK closes, that
 * tool's fields are stored through runCommand, and a failed store keeps the user on that tool.
 * m_movingSelection lets the dialog move the list's selection itself without running
 * DictListClick.
 */
#include "prefdi.h"

#include "gridwright/core/ui/help.h"
#include "ui_prefdi.h"

#include "gridwright/clues/dicttools.h"
#include "gridwright/clues/lookups.h"
#include "gridwright/clues/ui/editdi.h"
#include "gridwright/core/mainsettings.h"

#include "platform/settingsstore.h"
#include "platform/ui/commandboundary.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QScopedValueRollback>

namespace {

// The selected background offers one more entry than the basic colours.
constexpr TColor defaultSelectedBackground = 0x80FFFF;

// Buttons get ids 0, 1, 2… in list order, so checkedId() is the option's index; for example
// ClueOrder1 has id 1, which preferences() reads as CluesByDirection. The group's parent is owner,
// so the dialog deletes it.
QButtonGroup *radioGroup(QDialog *owner, std::initializer_list<QAbstractButton *> buttons)
{
    auto *group = new QButtonGroup(owner);
    int id = 0;
    for (QAbstractButton *button : buttons)
        group->addButton(button, id++);
    return group;
}

} // namespace

TPrefDi::TPrefDi(TEditDi *editor, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TPrefDi>()), m_editor(editor)
{
    ui->setupUi(this);
    // Every page's tab shows: the dialog is as wide as they need.
    ui->PageControl->setUsesScrollButtons(false);
    m_autofindOpt = radioGroup(this, { ui->AutofindOpt0, ui->AutofindOpt1 });
    m_clueOrder = radioGroup(this, { ui->ClueOrder0, ui->ClueOrder1 });
    m_datClue = radioGroup(this, { ui->DatClue0, ui->DatClue1, ui->DatClue2 });

    // The combo counts one entry more than it would, and the entry at index 16 becomes "Default"
    // with defaultSelectedBackground; other indices keep what the combo gives them. rebuildItems
    // then lists the entries with the extra one.
    ui->SelBackCol->OnGetColorNum = [](TColorComboBox *, int &count) { ++count; };
    ui->SelBackCol->OnGetColor = [](TColorComboBox *, int index, TColor &color, QString &name) {
        if (index == 16) {
            color = defaultSelectedBackground;
            name = QStringLiteral("Default");
        }
    };
    ui->SelBackCol->rebuildItems();

    // These default askers show real dialogs. An empty file name or nullopt means the user
    // cancelled, and each handler then does nothing.
    askLookupFile = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Add lookup list"), QString(),
                                            QStringLiteral("Text files (*.txt *.TXT)"));
    };
    askText = [](QWidget *parent, const QString &caption, const QString &prompt,
                 const QString &text) -> std::optional<QString> {
        bool ok = false;
        const QString answer
            = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, text, &ok);
        // Only Cancel gives nullopt; an accepted empty answer comes back as an empty string.
        if (!ok)
            return std::nullopt;
        return answer;
    };

    connect(ui->Button1, &QPushButton::clicked, this, &TPrefDi::Button1Click);
    connect(ui->Delete, &QPushButton::clicked, this, &TPrefDi::DeleteClick);
    connect(ui->Lookups, &QListWidget::currentRowChanged, this,
            [this](int row) { ui->Delete->setEnabled(row >= 0); });
    // While the dialog moves the selection itself, this handler ignores the change, so restoring
    // or clearing a row neither stores nor reloads the fields.
    connect(ui->DictList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_movingSelection)
            DictListClick(row);
    });
    connect(ui->Button2, &QPushButton::clicked, this, &TPrefDi::Button2Click);
    connect(ui->DelDict, &QPushButton::clicked, this, &TPrefDi::DelDictClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TPrefDi::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    setHelpContext(this, HelpContext::Preferences);
    connect(ui->HelpBtn, &QPushButton::clicked, this, [this] { showHelp(this); });
}

TPrefDi::~TPrefDi() = default;

void TPrefDi::FormCreate(const TMainSettings &s, bool dictionaryBound)
{
    m_autofindOpt->button(s.AutofindAlternatives ? 1 : 0)->setChecked(true);
    ui->InfoOnOpen->setChecked(s.InfoOnOpen);
    ui->BackupFiles->setChecked(s.MakeBackups);
    m_clueOrder->button(s.CluesByDirection ? 1 : 0)->setChecked(true);
    ui->CursorCol->SetSelectedColor(s.CursorColor);
    ui->SelBackCol->SetSelectedColor(s.SelectedBackground);
    ui->SelForeCol->SetSelectedColor(s.SelectedForeground);
    // A stored rule with no button, for example 3 with ids 0 to 2, leaves no button checked, and
    // Apply then keeps that stored rule.
    if (QAbstractButton *rule = m_datClue->button(s.DefDatabaseClue))
        rule->setChecked(true);
    ui->NoClueTxt->setText(s.NoClueText);
    ui->UseLxdr->setChecked(s.AutoLxdrFormat);
    ui->UseLxdr->setVisible(dictionaryBound);

    ui->Lookups->clear();
    ui->DictList->clear();
    // Without an editor both lists stay empty, and the look-up and dictionary handlers all return
    // at once.
    if (!m_editor)
        return;
    for (const TLookupList &list : m_editor->lookupLists())
        ui->Lookups->addItem(list.Caption);
    // The tools are added with the guard set, so neither the filling nor the cleared selection
    // reaches DictListClick, and the page opens with no row selected.
    const QScopedValueRollback moving(m_movingSelection, true);
    for (const TDict &tool : std::as_const(m_editor->Dicts))
        ui->DictList->addItem(tool.Name);
    ui->DictList->setCurrentRow(-1);
}

TPreferences TPrefDi::preferences() const
{
    TPreferences p;
    // With no button checked, checkedId() is -1, which reads here as false.
    p.AutofindAlternatives = m_autofindOpt->checkedId() == 1;
    p.MakeBackups = ui->BackupFiles->isChecked();
    p.InfoOnOpen = ui->InfoOnOpen->isChecked();
    p.CursorColor = ui->CursorCol->SelectedColor();
    p.SelectedBackground = ui->SelBackCol->SelectedColor();
    p.SelectedForeground = ui->SelForeCol->SelectedColor();
    p.CluesByDirection = m_clueOrder->checkedId() == 1;
    // A rule no button stands for stays as it was read.
    p.DefDatabaseClue = std::uint8_t(std::max(0, m_datClue->checkedId()));
    p.AutoLxdrFormat = ui->UseLxdr->isChecked();
    p.NoClueText = ui->NoClueTxt->text();
    return p;
}

bool TPrefDi::saveAsDefault() const
{
    return ui->DefaultCheck->isChecked();
}

void TPrefDi::Apply(TMainSettings &settings, platform::SettingsKey *key) const
{
    TPreferences p = preferences();
    // preferences() turned "none checked" into 0, so the settings' own value is put back instead.
    if (m_datClue->checkedId() < 0)
        p.DefDatabaseClue = settings.DefDatabaseClue;
    applyPreferences(p, settings);
    // Without "Save as default", or without a key, the new values live only in settings.
    if (!saveAsDefault() || !key)
        return;
    // Preferences, look-up lists and tools are all written while batch is alive.
    const platform::SettingsKey::Batch batch(*key);
    writePreferences(*key, p, settings);
    if (m_editor) {
        WriteLookupSettings(*key, m_editor->lookupLists());
        WriteDictTools(*key, m_editor->Dicts);
    }
}

// The caption offered is the file's name without its folder. Cancelling either question adds
// nothing, and the list row and the editor's item are added together.
void TPrefDi::Button1Click()
{
    if (!m_editor)
        return;
    const QString fileName = askLookupFile(this);
    if (fileName.isEmpty())
        return;
    const std::optional<QString> caption
        = askText(this, QStringLiteral("Lookup list"), QStringLiteral("Description"),
                  QFileInfo(fileName).fileName());
    // A menu item without a caption could be neither seen nor chosen.
    if (!caption || caption->isEmpty())
        return;
    ui->Lookups->addItem(*caption);
    // The editor keeps the absolute path, whatever folder the file dialog returned it from.
    m_editor->AddLookupItem(QFileInfo(fileName).absoluteFilePath(), *caption);
}

void TPrefDi::DeleteClick()
{
    // The row index removes the same item from the editor, so this needs the widget list and the
    // editor's list to be in the same order, as FormCreate and Button1Click build them.
    const int row = ui->Lookups->currentRow();
    if (!m_editor || row < 0)
        return;
    delete ui->Lookups->takeItem(row);
    m_editor->RemoveLookupItem(row);
    ui->Lookups->setCurrentRow(-1);
    ui->Delete->setEnabled(false);
    ui->GroupBox3->setEnabled(false);
}

void TPrefDi::StoreDictEntry()
{
    // With no tool being edited (-1), or an index past the editor's tools, there is nothing to
    // store.
    if (!m_editor || m_editing < 0 || m_editing >= m_editor->Dicts.size())
        return;
    // ::StoreDictEntry works on a copy, and SetDictTool runs only if it returns normally, so a
    // rejected entry leaves the editor's tool unchanged.
    TDict tool = m_editor->Dicts[m_editing];
    ::StoreDictEntry(tool, ui->Edit1->text(), ui->Edit2->text(), ui->Edit3->text());
    m_editor->SetDictTool(m_editing, tool);
}

void TPrefDi::showDictRow(int row)
{
    const QScopedValueRollback moving(m_movingSelection, true);
    ui->DictList->setCurrentRow(row);
}

void TPrefDi::DictListClick(int row)
{
    // Selecting the row already being edited does nothing; this also stops showDictRow's own
    // restore from storing again.
    if (!m_editor || row == m_editing)
        return;
    // The tool being left is stored first. If that fails, the list goes back to it and Edit1 takes
    // focus.
    if (!platform::runCommand(this, [this] { StoreDictEntry(); })) {
        // The entry that could not be taken stays in view to be mended.
        showDictRow(m_editing);
        ui->Edit1->setFocus();
        return;
    }
    // A row of -1, or one past the tools, means no tool; for example row 4 with 3 tools gives -1,
    // and the fields are cleared below.
    m_editing = row < m_editor->Dicts.size() ? row : -1;
    ui->DelDict->setEnabled(m_editing >= 0);
    ui->GroupBox3->setEnabled(m_editing >= 0);
    const TDict tool = m_editing >= 0 ? m_editor->Dicts[m_editing] : TDict();
    ui->Edit1->setText(tool.ExeName);
    ui->Edit2->setText(tool.DdeService);
    ui->Edit3->setText(tool.DdeTopic);
}

void TPrefDi::Button2Click()
{
    // The current tool is stored before the question is asked. If the user then cancels, that
    // store still stands and no tool is added.
    if (!m_editor || !platform::runCommand(this, [this] { StoreDictEntry(); }))
        return;
    const std::optional<QString> name = askText(this, QStringLiteral("Add dictionary lookup"),
                                                QStringLiteral("Dictionary Name:"), QString());
    if (!name)
        return;
    TDict tool;
    tool.Name = *name;
    m_editor->AddDictTool(tool);
    ui->DictList->addItem(*name);
    // The new row is selected with the guard set, so the signal is blocked; the explicit call then
    // makes it the tool being edited.
    showDictRow(ui->DictList->count() - 1);
    DictListClick(ui->DictList->count() - 1);
}

void TPrefDi::DelDictClick()
{
    const int row = m_editing;
    if (!m_editor || row < 0)
        return;
    // m_editing is cleared first so the tool being removed is not stored.
    m_editing = -1;
    {
        // With the guard set, the row takeItem leaves selected does not open its tool.
        const QScopedValueRollback moving(m_movingSelection, true);
        delete ui->DictList->takeItem(row);
        ui->DictList->setCurrentRow(-1);
    }
    m_editor->RemoveDictTool(row);
    ui->DelDict->setEnabled(false);
    ui->GroupBox3->setEnabled(false);
    ui->Edit1->clear();
    ui->Edit2->clear();
    ui->Edit3->clear();
}

void TPrefDi::OKBtnClick()
{
    // The open tool's fields are stored before closing; if that fails, the dialog stays open.
    if (platform::runCommand(this, [this] { StoreDictEntry(); }))
        accept();
}
