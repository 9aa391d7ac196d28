/*
 * Runs the Fill dialog for this window's grid and starts a fill from its choices.
 */
#include "cwwin.h"
#include "gridwright/core/grid.h"
#include "mainwin.h"

#include "gridwright/words/fillthread.h"
#include "gridwright/words/ui/autofilldi.h"
#include "gridwright/words/wordlist.h"

void TCWWin::runFillDialog(bool noFit)
{
    QStringList names;
    for (const auto &list : Main->WordLists)
        names << list->GetName();
    TAutoFillDi dialog(this);
    dialog.LoadFromGrid(*Grid, names, noFit);
    // A score typed in an earlier run of the dialog outlasts a refill; DoFillGrid clears it for a
    // fresh start.
    if (m_typedMinScore)
        dialog.setMinScore(*m_typedMinScore);
    if (execFillDialog(dialog) != QDialog::Accepted)
        return;
    m_typedMinScore = dialog.MinScoreValue();
    // The choices go to the grid before StartFill, which may still refuse them.
    dialog.SaveToGrid(*Grid, names);
    TFillOptions options;
    options.MinScore = dialog.MinScoreValue();
    options.Optimisation = dialog.Optimisation();
    options.Pangram = dialog.Pangram();
    options.WeakThemeOnly = dialog.WeakThemeOnly();
    StartFill(options, true, dialog.BaseIndex(), dialog.ThemeIndex());
}
