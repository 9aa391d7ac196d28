#include "startupforms.h"

#include "gridwright/core/ui/newdialog.h"
#include "mainwin.h"

#include "gridwright/clues/ui/editdi.h"
#include "gridwright/core/mainsettings.h"
#include "gridwright/output/ui/abortprintdi.h"
#include "gridwright/output/ui/mainheaderdi.h"
#include "gridwright/output/ui/pagesetupdi.h"
#include "gridwright/output/ui/theprintdi.h"
#include "gridwright/words/ui/anagdi.h"
#include "gridwright/words/ui/findworddi.h"
#include "gridwright/words/ui/findworddi1.h"

#include "platform/settingsstore.h"

void createStartupForms()
{
    // Each reads what it needs from the main window as it is made.
    NewDialog = new TNewDialog(Main);
    FindWordDi = new TFindWordDi(Main);
    EditDi = new TEditDi(Main);
    if (platform::SettingsKey key(SettingsKeyPath); key.isOpen())
        EditDi->FormCreate(key);
    // The finders belong to the clue editor's window, so that they stay
    // usable while the editor holds the puzzle windows.
    AnagDi = new TAnagDi(EditDi);
    AnagDi->insertIntoClue = InsertIntoOpenClue;
    FindWordDi1 = new TFindWordDi1(EditDi);
    ThePrintDi = new TThePrintDi(Main);
    PageSetupDi = new TPageSetupDi(Main);
    // The Preferences command makes a dialog of its own each time it runs.
    AbortPrintDi = new TAbortPrintDi(Main);
    MainHeaderDi = new TMainHeaderDi(Main);
    MainHeaderDi->FormCreate(Main->SettingsFile);
    ThePrintDi->setPrinter(&Main->Printer(), [] { Main->Printersetup1Click(); });
}
