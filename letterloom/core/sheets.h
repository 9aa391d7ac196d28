#pragma once

#include "pagecomposer.h"
#include "puzzleoptions.h"

#include <QImage>
#include <QString>

class Letterloom1;
class RandomSource;

// The two fonts of the sheets: the word search prints in WSFont, every other
// sheet in NormalFont.
struct SheetFonts
{
    SheetFont NormalFont { QStringLiteral("Arial"), 12 };
    SheetFont WSFont { QStringLiteral("Courier New"), 16 };

    bool operator==(const SheetFonts &) const = default;
};

// Sizes outside this range are taken for a damaged setting.
constexpr int MinFontSize = 4;
constexpr int MaxFontSize = 72;

// The fonts from the settings store (application "Letterloom", sections
// "Normal Font" and "WS Font"); a value that is missing or cannot be read
// as its kind keeps its default.
SheetFonts GetDefaultFonts();

// What a sheet is made from.
struct SheetRequest
{
    PuzzleType type = PuzzleType::Crossword;
    bool key = false;
    QString title;
    // The crossword picture, drawn beforehand for the puzzle or the key,
    // and its boxes (crosswordBoxes), outlined again over it.
    QImage picture;
    QList<QRect> pictureBoxes;
    SheetFonts fonts;
};

// Word W blanked out of definition: every place where it occurs, letter case
// ignored, becomes as many "_", so a definition never shows its own answer.
QString blankWord(const QString &word, const QString &definition);

// What the reader is told of a sheet that did not fit between the margins
// even in letters of the least legible size (PageComposer::cramped).
QString sheetTooLargeMessage();

// Starts a new document, applies the sheet's fonts and title and builds the
// sheet of the request's type from the list's words and results. random
// draws the word search's filler letters.
void RefreshPuzzle(PageComposer &doc, const SheetRequest &request, const Letterloom1 &list,
                   RandomSource &random);
void SetFonts(PageComposer &doc, PuzzleType type, const SheetFonts &fonts);
// The word-search font as it prints: one that is not installed, and whose
// stand-in is not monospaced either, gives way to the fixed-pitch font of
// the system, or the letters of the grid would not line up.
SheetFont fixedPitchWhenMissing(const SheetFont &font);

void BuildWSPuz(PageComposer &doc, const Letterloom1 &list, bool Key, RandomSource &random);
void PrintCPPic(PageComposer &doc, const QImage &picture, const QList<QRect> &boxes = {});
void BuildCPClueList(PageComposer &doc, const Letterloom1 &list);
void BuildMatchPuz(PageComposer &doc, const Letterloom1 &list, bool Key);
void BuildQuiz(PageComposer &doc, const Letterloom1 &list, bool Key);
void BuildList(PageComposer &doc, const Letterloom1 &list);
