/*
 * Shows the Preferences dialog, built on the clue editor and told whether the dictionary library
 * is bound; once accepted, it applies the choices to the main window's settings and repaints every
 * open puzzle's grid.
 */
#include "cwwin.h"
#include "gridwright/clues/ui/prefdi.h"
#include "gridwright/core/ui/gridcontrol.h"
#include "mainwin.h"

#include "gridwright/clues/dictionarylib.h"

#include "platform/settingsstore.h"

void TMain::EditPref()
{
    auto dialog = std::make_unique<TPrefDi>(editDi(), this);
    dialog->FormCreate(*this, dictionary() != nullptr);
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (ok) {
        // Apply gets a null key when defaults are not to be saved, or when OpenSettingsKey could
        // neither open nor create the key.
        const std::unique_ptr<platform::SettingsKey> key
            = dialog->saveAsDefault() ? OpenSettingsKey() : nullptr;
        dialog->Apply(*this, key.get());
    }
    dialog.reset();
    if (!ok)
        return;
    // The colours are every grid's, not only the active one's.
    for (TCWWin *window : PuzzleWindows())
        window->GridControl->update();
}
