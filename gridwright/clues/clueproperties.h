#pragma once

#include "gridwright/core/grid.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace platform {
class SettingsKey;
}

// A font as the clue font's dialog offers it: with its colour and the
// character set of the text written in it.
struct TClueFontChoice
{
    QFont Font;
    QColor Color;
    std::int32_t CharSet = 0;
};

// How a puzzle's clues are numbered, laid out and labelled: the values the
// Clue properties dialog edits of the puzzle, in the character set of the
// clue font they come with.
struct TCluePropRec
{
    TClueFormat ClueFormat;
    QByteArray AcrossHeading;
    QByteArray DownHeading;
    TClueNumbering ClueNumbering = cnNormal;
    char AcrossLetter = 0;
    char DownLetter = 0;
    QByteArray LinkedClueText;
    QByteArray Alphabet;
    QByteArray FillInText;
    // A new clue font; none keeps the puzzle's.
    std::optional<TClueFontChoice> ClueFont;
};

// The printing percentages shared by every puzzle.
struct TCluePrintWidths
{
    std::int32_t ClueWidth = 50; // percent of the total width for the clue text
    std::int32_t ClueGutter = 5; // between clue and answer
    std::int32_t ColumnSpace = 6; // between printed clue columns
};

// The largest spacing, in hundredths of a millimetre (2 cm).
constexpr std::int32_t MaxClueSpacing = 2000;
// The clue text and the gap to the answer must leave at least this much of
// the width for the answers.
constexpr std::int32_t MaxClueAndGutter = 95;
// The sizes the clue font may take, in points.
constexpr int MinClueFontSize = 4;
constexpr int MaxClueFontSize = 36;

TCluePropRec GetClueProperties(const TGrid &grid);

// Stores every value and marks the puzzle modified; a changed alphabet
// gets a new code table, an unchanged one keeps the old. A new clue font
// comes first, so that a new character set takes the texts the values leave
// alone along (see SetClueFontCharSet); its letters were checked when it was
// chosen.
void SetClueProperties(TGrid &grid, const TCluePropRec &props);

// A spacing typed in centimetres, in hundredths of a millimetre; an exact
// half rounds to the even neighbour. Nothing for text that is no number or
// lies outside 0 to 2 cm.
std::optional<std::int32_t> ReadSpacing(const QString &text);

// What the dialog's OK finds wrong first, in the order the user is told.
enum class TCluePropProblem {
    None,
    NumberSpacing,
    ClueSpacing,
    Letters, // missing, longer than one letter, or the same for both
    NoAnswerSpace,
};

struct TCluePropCheck
{
    TCluePropProblem Problem = TCluePropProblem::None;
    std::int32_t NumberSpacing = 0;
    std::int32_t ClueSpacing = 0;
};

// The letters are in the puzzle's character set; one that the character set
// cannot hold comes as an empty one.
TCluePropCheck CheckClueProperties(const QString &numberSpacing, const QString &clueSpacing,
                                   const QByteArray &acrossLetter, const QByteArray &downLetter,
                                   const TCluePrintWidths &widths);

// The text the user is shown for problem (empty for None).
QString CluePropProblemText(TCluePropProblem problem);
QString CluePropProblemCaption(TCluePropProblem problem);

// The puzzle's clue font becomes font, its size kept between 4 and 36
// points; the puzzle is modified.
void SetClueFont(TGrid &grid, const QFont &font);

// The letters of the puzzle's texts that the character set charSet has no
// place for, each once, in the order met; texts holds further text the
// puzzle is about to take. The texts are those kept in the clue font's
// character set: plain clue texts with their formats, explanations and
// linked numbers, the headings, the direction letters, the linked-clue and
// fill-in texts and the information texts. Formatted clue text names the
// character sets of its fonts itself and is left out, and the alphabet holds
// grid letters.
QStringList ClueLettersLostIn(const TGrid &grid, std::int32_t charSet,
                              const QStringList &texts = {});

// The clue font's character set becomes charSet and those texts are written
// in it, each letter kept as the same letter; the puzzle is modified. A
// letter the set has no place for becomes '?'.
void SetClueFontCharSet(TGrid &grid, std::int32_t charSet);

// After a template's settings were laid over a puzzle whose clue font had
// the character set puzzleCharSet: the puzzle's own texts take the
// template's set, letter for letter. When that set has no place for some of
// their letters, the puzzle keeps its own set, the template's texts are
// written in it instead, and the user is told which letters they were.
void FitClueTextsToTemplate(TGrid &grid, std::int32_t puzzleCharSet);

// Saves the percentages as the defaults for later runs; throws
// platform::Error when the settings cannot be written.
void WriteCluePrintDefaults(platform::SettingsKey &key, const TCluePrintWidths &widths);
