#pragma once

// The export formats of a puzzle for other programs: a rich-text document
// with grid pictures and lists, plain text, and the text file of the web
// crossword applet. Refusals throw platform::Error with the message and
// caption the user sees, and nothing is written.

#include <QByteArray>
#include <QString>

class TGrid;
struct TGridPicture;

// What a rich-text document holds. The code grids are a codeword puzzle's
// pictures; its clue and explanation lists are never exported.
struct TRtfExportOptions
{
    bool WithPictures = true;
    bool Puzzle = true;
    bool CodeGrid = false;
    bool Solution = false;
    bool CodeSolution = false;
    bool NumberedSolution = false;
    bool Clues = true;
    bool Answers = false;
    bool Explanations = false;
    bool FillIn = false;
    bool OnePara = false;
};

// The picture as a rich-text group: its metafile bits in hexadecimal, sized
// as printed, followed by an empty paragraph.
QByteArray RtfPictureGroup(const TGridPicture &picture);

// Two upper-case hexadecimal digits per byte, nothing between them.
QByteArray HexEncode(const QByteArray &bytes);

// The whole document, encoded and closed.
QByteArray BuildRtf(TGrid &grid, const TRtfExportOptions &options, const QString &noClueText);

struct TPlainTextOptions
{
    bool Solution = true;
    bool Clues = true;
    bool Answers = false;
    bool Explanations = false;
    bool FillIn = false;
    // The blocks' character ("#" when empty) and what goes between a
    // number and its clue ("TB" in any case for a tab).
    QString BlockChar = QStringLiteral(".");
    QString ClueNum = QStringLiteral(" ");
};

// The solution grid as characters and the chosen lists as plain text,
// lines ended by CR LF. Refuses a solution grid with bars.
QString BuildPlainText(TGrid &grid, const TPlainTextOptions &options, const QString &noClueText);

// A tabbed list as text: each tab becomes the separator, except one at the
// start of a line (dropped) and one right after a replaced one (dropped).
QString ConvertTabs(const QString &text, const QString &separator);

// The applet's text file in the clue font's code page, lines ended by
// CR LF. Refuses sequential and missing numbering, and rich clues.
QByteArray AppletText(const TGrid &grid);
