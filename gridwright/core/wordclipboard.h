#pragma once

#include <QByteArray>
#include <QString>

class TGrid;

// Copy word and Paste word of the puzzle window, apart from the clipboard.

// The direction of the word at the cursor that the word commands take: the
// typing direction, or the other one when its word has fewer than 2 letters.
bool WordCommandAcross(const TGrid &grid);

// The word at the cursor as the clipboard gets it: '?' for an empty square.
QString CopyWordText(const TGrid &grid);

// The letters that clipboard text puts into a slot: its first line only,
// upper-cased with the user's locale, a blank or '?' as an empty square;
// control characters and characters the grid cannot hold are left out.
QByteArray PasteWordLetters(const QString &text);

// Writes the clipboard text into the slot at the cursor (going on past the
// slot's end until a square that holds no letter); one undo step. Nothing
// happens when there is nothing to write.
void PasteWord(TGrid &grid, const QString &text);
