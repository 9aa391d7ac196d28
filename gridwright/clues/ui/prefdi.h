#pragma once

#include "gridwright/core/preferences.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TPrefDi;
}
namespace platform {
class SettingsKey;
}

class QButtonGroup;
class TEditDi;

// "Preferences": the program-wide options, colours and clue-editing
// settings, which change on OK, and the clue editor's look-up files and
// dictionary tools, which change in the editor at once and stay changed
// even when the dialog is cancelled. Made by the command each time it runs.
class TPrefDi : public QDialog
{
    Q_OBJECT

public:
    // The look-up and dictionary pages edit editor's lists.
    explicit TPrefDi(TEditDi *editor, QWidget *parent = nullptr);
    ~TPrefDi() override;

    // Fills the pages; the automatic-format box shows only while the
    // dictionary is bound.
    void FormCreate(const TMainSettings &settings, bool dictionaryBound);
    TPreferences preferences() const;
    bool saveAsDefault() const;
    // What OK does: the settings take the dialog's values, and with "Save
    // as default" they and the editor's lists are written to key (when
    // there is one).
    void Apply(TMainSettings &settings, platform::SettingsKey *key) const;

    // Asks for a look-up file (empty when cancelled) and for one line of
    // text (nothing when cancelled); tests answer them.
    std::function<QString(QWidget *parent)> askLookupFile;
    std::function<std::optional<QString>(QWidget *parent, const QString &caption,
                                         const QString &prompt, const QString &text)>
        askText;

    // Handlers of the buttons and lists.
    void Button1Click();
    void DeleteClick();
    void DictListClick(int row);
    void Button2Click();
    void DelDictClick();
    void OKBtnClick();
    // Takes the "Lookup data" fields into the tool being edited; throws
    // when they cannot be taken, so the user can mend them.
    void StoreDictEntry();

private:
    void showDictRow(int row);

    std::unique_ptr<Ui::TPrefDi> ui;
    TEditDi *m_editor;
    QButtonGroup *m_autofindOpt;
    QButtonGroup *m_clueOrder;
    QButtonGroup *m_datClue;
    // The tool whose fields "Lookup data" shows, -1 for none.
    int m_editing = -1;
    // Set while the dialog itself moves the selection of the tools.
    bool m_movingSelection = false;
};
