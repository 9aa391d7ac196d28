#pragma once

// Clue text moves between a TClue and a rich-text editor through here. A clue
// is plain text when it is all in the puzzle's clue font, and otherwise a
// rich-text body without its font table whose font numbers index the
// puzzle's FontNames.

#include "gridwright/core/cwtypes.h"

#include <QByteArray>
#include <QFont>
#include <QString>

class TClue;
class TGrid;
class TMyRichEdit;

// The character format of a stretch of text, and in which of its attributes
// the stretch is uniform, the way a rich edit reports its selection.
struct TCharFormat
{
    enum Mask : unsigned {
        cfmBold = 1,
        cfmItalic = 2,
        cfmUnderline = 4,
        cfmStrikeOut = 8,
        cfmProtected = 16,
        cfmOffset = 0x10000000,
        cfmFace = 0x20000000,
        cfmColor = 0x40000000,
        cfmSize = 0x80000000,
        cfmAll = 0xF000001F,
    };
    unsigned Mask = cfmAll;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int Offset = 0; // above 0 superscript, below 0 subscript
    QString FaceName;
    int Height = 0; // twips
    TColor Color = 0; // an RGB value
};

// The format of the editor's whole content.
TCharFormat ContentCharFormat(const TMyRichEdit &edit);

// The position of the "}" that closes the group whose "{" is at p (braces
// counted as they stand), or -1 when the text ends first.
qsizetype MatchingBrace(const QByteArray &text, qsizetype p);

// Turns a whole rich-text stream into a clue body, adding the fonts of its
// font table that the puzzle lacks to TGrid::FontNames.
void RemapClueFonts(TGrid &grid, QByteArray &rtf);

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
