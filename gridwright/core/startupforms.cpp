/*
 * Creates the ten dialogs, each with the main window as its parent, and stores each one in its
 * global pointer. The main window must already exist when this runs, since every dialog is given
 * it.
 */
#include "startupforms.h"

#include "mainwin.h"
#include "newdialog.h"
#include "prefdi.h"

#include "gridwright/clues/editdi.h"
#include "gridwright/output/abortprintdi.h"
#include "gridwright/output/mainheaderdi.h"
#include "gridwright/output/pagesetupdi.h"
#include "gridwright/output/theprintdi.h"
#include "gridwright/words/anagdi.h"
#include "gridwright/words/findworddi.h"
#include "gridwright/words/findworddi1.h"

void createStartupForms()
{
    // Each reads what it needs from the main window as it is made.
    NewDialog = new TNewDialog(Main);
    FindWordDi = new TFindWordDi(Main);
    EditDi = new TEditDi(Main);
    AnagDi = new TAnagDi(Main);
    FindWordDi1 = new TFindWordDi1(Main);
    ThePrintDi = new TThePrintDi(Main);
    PageSetupDi = new TPageSetupDi(Main);
    PrefDi = new TPrefDi(Main);
    AbortPrintDi = new TAbortPrintDi(Main);
    MainHeaderDi = new TMainHeaderDi(Main);
}
