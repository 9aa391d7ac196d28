#pragma once

// Clue text moves between a TClue and a rich-text editor through here.

#include "gridwright/clues/cluetext.h"

class TClue;
class TGrid;
class TMyRichEdit;

// The format of the editor's whole content.
TCharFormat ContentCharFormat(const TMyRichEdit &edit);

// Whether text in this format counts as plain text of the clue font.
bool HasDefaultFormat(const TCharFormat &format, const QFont &clueFont, TColor clueFontColor,
                      const TMyRichEdit &edit);

// Stores the editor's whole content into the clue and marks the puzzle
// modified.
void StoreClueText(TClue &clue, TMyRichEdit &edit, TGrid &grid);

// Shows the clue in the editor, with a non-empty explanation after it in
// parentheses. KeepFont leaves the editor's fonts alone.
void LoadClueText(const TClue &clue, TMyRichEdit &edit, TGrid &grid,
                  const QByteArray &explanation = QByteArray(), bool keepFont = false);

// Puts plain text into the editor: at the selection while it loads into the
// selection, else in place of the whole content.
void SetEditText(const QString &text, TMyRichEdit &edit);
