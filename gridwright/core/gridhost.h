#pragma once

#include "cwtypes.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class TGrid;
class TWordList;

using TWordListEntries = QList<QPair<QString, TWordList *>>;

// What Autofind hands to the word dialogs: the slot's pattern and, for every
// square of the slot, the crossing word with the square's 1-based position
// in it (an empty word and 0 where the crossing is shorter than 2 letters).
struct TAutoFindRequest
{
    TWordListEntries WordLists;
    int ListIndex = -1; // the puzzle's default list, -1 when absent
    QByteArray Pattern; // EmptyLetter for an unknown letter
    QList<QPair<QByteArray, int>> Crossings;
    bool CheckIntersects = false;
};

// The program around a grid: the settings and shared lists the main window
// holds, and the word dialogs. The main window installs itself as the host;
// without a host the grid reads the settings' defaults.
class TGridHost
{
public:
    virtual ~TGridHost() = default;

    virtual TColor SelectedBackground() const { return 0x80FFFF; }
    virtual TColor SelectedForeground() const { return 128; }
    virtual TColor CursorColor() const { return 255; }
    // The platform's window colour, behind squares without a colour.
    virtual TColor WindowColor() const { return 0xFFFFFF; }

    virtual bool AutofindAlternatives() const { return false; }
    virtual bool CheckIntersects() const { return false; }
    virtual TWordListEntries WordLists() const { return {}; }

    // Autofind's prefix search: the "Find Words" window, its maximum length
    // set to the slot's length and its search run on the pattern.
    virtual void ShowFindWords(TGrid &, int /*maxLength*/, const QString & /*pattern*/) { }
    // The Autofind choice: the chosen word, or empty when none was chosen.
    virtual QByteArray ChooseWord(TGrid &, const TAutoFindRequest &) { return {}; }
    // The square properties dialog of the grid's window.
    virtual void EditSquareProperties(TGrid &) { }
};

TGridHost &gridHost();
// Installs host (null restores the defaults); returns the previous one.
TGridHost *setGridHost(TGridHost *host);
