#pragma once

#include "gridwright/clues/clueproperties.h"
#include "gridwright/core/mainsettings.h"
#include "platform/codepage.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class TGrid;

namespace Ui {
class TCluePropDi;
}

// The Clue properties dialog: how the puzzle's clues are numbered, laid out
// and labelled, and the printing percentages shared by every puzzle.
class TCluePropDi : public QDialog
{
    Q_OBJECT

public:
    explicit TCluePropDi(QWidget *parent = nullptr);
    ~TCluePropDi() override;

    // Fills the dialog from the puzzle and the shared percentages.
    void SetGrid(TGrid &grid, const TCluePrintWidths &widths);
    // OK: closes the dialog when every value is sound, else tells the user
    // what is wrong (once) and shows the field.
    void CheckValues();
    // The font dialog; a confirmed font is the puzzle's clue font on OK.
    // A new character set takes the puzzle's texts along then, and is
    // refused at once, naming them, when it has no place for some of their
    // letters.
    void ChangeFont();

    // After OK: the puzzle values as the user left them, with the spacings
    // CheckValues read and the font confirmed last.
    TCluePropRec Values() const;
    TCluePrintWidths Widths() const;
    bool SaveAsDefault() const;

    // Asks for a font, starting from the given one; nothing on Cancel.
    // Replaceable so that tests need no font dialog.
    std::function<std::optional<TClueFontChoice>(QWidget *parent, const TClueFontChoice &current)>
        ChooseFont;

private:
    // The code page the texts are stored in on OK: that of the font chosen
    // last.
    platform::CodePage textCodePage() const;
    QByteArray encode(const QString &text) const;

    std::unique_ptr<Ui::TCluePropDi> ui;
    QButtonGroup *m_numbering = nullptr;
    TGrid *Grid = nullptr;
    std::int32_t m_numberSpacing = 0;
    std::int32_t m_clueSpacing = 0;
    std::optional<TClueFontChoice> m_font;
};

// The puzzle's Clue properties command: runs the dialog and, unless it is
// cancelled, stores its values in the puzzle and the percentages in widths.
// Returns whether the user confirmed; saveAsDefault then tells whether the
// percentages are to be kept as defaults.
bool EditClueProperties(TGrid &grid, TCluePrintWidths &widths, bool &saveAsDefault,
                        QWidget *parent = nullptr);

// The command as the puzzle window runs it: the percentages are those of
// the settings, and saved as defaults, through the key openKey opens, when
// the user asks.
void EditCluePropertiesCommand(TGrid &grid, TMainSettings &settings,
                               const SettingsKeyOpener &openKey, QWidget *parent);
