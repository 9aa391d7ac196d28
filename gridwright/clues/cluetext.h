#pragma once

// How clue text is kept: a clue is plain text when it is all in the puzzle's
// clue font, and otherwise a rich-text body without its font table whose font
// numbers index the puzzle's FontNames. The editors move text in and out
// through gridwright/clues/ui/clueedit.h.

#include "gridwright/core/cwtypes.h"
#include "platform/codepage.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QTextCharFormat>

class TClue;
class TGrid;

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

// The code page of the clue font.
platform::CodePage clueCodePage(const TGrid &grid);

// Text in the clue font, written with the puzzle's own font-table entry for
// it.
QTextCharFormat clueCharFormat(const TGrid &grid);

// The position of the "}" that closes the group whose "{" is at p (braces
// counted as they stand), or -1 when the text ends first.
qsizetype MatchingBrace(const QByteArray &text, qsizetype p);

// Turns a whole rich-text stream into a clue body, adding the fonts of its
// font table that the puzzle lacks to TGrid::FontNames.
void RemapClueFonts(TGrid &grid, QByteArray &rtf);

// A stored rich clue as it leaves the program (an export, a copy, a print):
// rebuilt from what our rich-text reader makes of it, the subset the clue
// editor writes, so that its groups balance and nothing else (a field, an
// object, a group that closes the document around it) goes with it. Its font
// numbers index the puzzle's FontNames; a font they lack is fallbackFont.
QByteArray RebuiltClueBody(const TGrid &grid, const QByteArray &body, int fallbackFont);
