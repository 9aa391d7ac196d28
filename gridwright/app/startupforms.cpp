// The dialogs that live for the whole run. The main window makes them once
// its settings are read, hands each the settings, lists and windows it
// works with, and connects what they report.

#include "cwwin.h"
#include "mainwin.h"

#include "gridwright/clues/ui/editdi.h"
#include "gridwright/core/mainsettings.h"
#include "gridwright/core/ui/newdialog.h"
#include "gridwright/output/ui/abortprintdi.h"
#include "gridwright/output/ui/mainheaderdi.h"
#include "gridwright/output/ui/pagesetupdi.h"
#include "gridwright/output/ui/theprintdi.h"
#include "gridwright/words/ui/anagdi.h"
#include "gridwright/words/ui/findworddi.h"
#include "gridwright/words/ui/findworddi1.h"

#include "platform/settingsstore.h"

#include <QLabel>

void TMain::createStartupForms()
{
    m_newDialog = new TNewDialog(Templates, *this, this);
    m_findWordDi = new TFindWordDi(*this, this);
    m_editDi = new TEditDi(*this, this);
    if (platform::SettingsKey key(SettingsKeyPath); key.isOpen())
        m_editDi->FormCreate(key);
    connect(m_editDi, &TEditDi::statusText, StatusPanel1, &QLabel::setText);
    // The finders belong to the clue editor's window, so that they stay
    // usable while the editor holds the puzzle windows.
    m_anagDi = new TAnagDi(wordListRegistry(), *this, m_editDi);
    m_anagDi->insertIntoClue
        = [this](const QString &text) { return m_editDi && m_editDi->insertIntoOpenClue(text); };
    m_findWordDi1 = new TFindWordDi1(wordListRegistry(), *this, m_editDi);
    m_findWordDi1->insertIntoGrid = [this](QWidget &window, const QString &word) {
        auto *puzzle = qobject_cast<TCWWin *>(&window);
        return puzzle && puzzle->insertFoundWord(word, m_findWordDi1);
    };
    connect(m_editDi, &TEditDi::findAnagramsRequested, m_anagDi, &TAnagDi::findAnagramsOf);
    connect(m_editDi, &TEditDi::findWordsRequested, this, &TMain::FindWord1Click);
    m_thePrintDi = new TThePrintDi(this);
    m_pageSetupDi = new TPageSetupDi(this);
    // The Preferences command makes a dialog of its own each time it runs.
    m_abortPrintDi = new TAbortPrintDi(this);
    m_mainHeaderDi = new TMainHeaderDi(this);
    m_mainHeaderDi->FormCreate(SettingsFile);
    m_thePrintDi->setPrinter(&Printer(), [this] { Printersetup1Click(); });
}

void TMain::deleteStartupForms()
{
    // The finders go with the clue editor, whose children they are.
    delete m_mainHeaderDi;
    delete m_abortPrintDi;
    delete m_pageSetupDi;
    delete m_thePrintDi;
    delete m_editDi;
    delete m_findWordDi;
    delete m_newDialog;
}

TNewDialog *TMain::newDialog() const
{
    return m_newDialog;
}

TFindWordDi *TMain::findWordDi() const
{
    return m_findWordDi;
}

TEditDi *TMain::editDi() const
{
    return m_editDi;
}

TAnagDi *TMain::anagDi() const
{
    return m_anagDi;
}

TFindWordDi1 *TMain::findWordDi1() const
{
    return m_findWordDi1;
}

TThePrintDi *TMain::thePrintDi() const
{
    return m_thePrintDi;
}

TPageSetupDi *TMain::pageSetupDi() const
{
    return m_pageSetupDi;
}

TAbortPrintDi *TMain::abortPrintDi() const
{
    return m_abortPrintDi;
}

TMainHeaderDi *TMain::mainHeaderDi() const
{
    return m_mainHeaderDi;
}
