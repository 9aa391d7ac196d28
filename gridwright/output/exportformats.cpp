/*
 * Builds three export outputs from a grid: a rich-text document, plain text, and the applet's text
 * file. The rich-text builder appends the picture groups and then each chosen list section. The
 * plain-text builder reuses it one section at a time, converting each single-section document to
 * plain text and turning its tabs into the chosen separator. While plain text is built, the grid's
 * clue format is held at right-aligned numbers and put back afterwards, even when an exception
 * ends the build. The applet text is computed directly from the squares and clues.
 */
#include "exportformats.h"

#include "cluelistrtf.h"
#include "gridrender.h"
#include "outputkind.h"
#include "puzzlewords.h"

#include "gridwright/clues/cluetext.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/textutils.h"

#include "platform/error.h"

namespace {

// Two paragraph ends follow every list section, and the one after the last section is removed
// again, so only the gaps between sections remain.
const QByteArray SectionEnd = "\\par\\par";

// The right-aligned number layout, forced on while the plain text is built
// so that the lists put a tab before and after each number, and given back
// however the build ends.
class ForcedRightAligned
{
public:
    // Keeps the grid's own setting so the destructor can put it back, also when the solution grid
    // throws on a bar.
    explicit ForcedRightAligned(TGrid &grid) : m_grid(grid), m_kept(grid.ClueFormat.RightAligned)
    {
        grid.ClueFormat.RightAligned = 1;
    }
    ~ForcedRightAligned() { m_grid.ClueFormat.RightAligned = m_kept; }
    ForcedRightAligned(const ForcedRightAligned &) = delete;
    ForcedRightAligned &operator=(const ForcedRightAligned &) = delete;

private:
    TGrid &m_grid;
    std::uint8_t m_kept;
};

platform::CodePage letterCodePage(const TGrid &grid)
{
    return platform::CodePage(platform::CodePage::fromCharSet(grid.GridFontCharSet));
}

} // namespace

QByteArray HexEncode(const QByteArray &bytes)
{
    return bytes.toHex().toUpper();
}

// The size goes in twice: picw and pich carry the extents as stored, and picwgoal and pichgoal
// carry the same extents in twips. The trailing group adds the empty paragraph after the picture.
QByteArray RtfPictureGroup(const TGridPicture &picture)
{
    const TPictureDescription &d = picture.Description;
    return "{\\pict\\wmetafile8\\picw" + QByteArray::number(d.XExt) + "\\pich"
        + QByteArray::number(d.YExt) + "\\picwgoal" + QByteArray::number(TwipsFromHimetric(d.XExt))
        + "\\pichgoal" + QByteArray::number(TwipsFromHimetric(d.YExt)) + ' '
        + HexEncode(picture.Bits) + "}{\\par }";
}

QByteArray BuildRtf(TGrid &grid, const TRtfExportOptions &options, const QString &noClueText)
{
    const TRtfHeader header = GetRtfHeader(grid);
    QByteArray text = header.Header;
    // Numbering by letter marks a codeword puzzle; it gates the code grid pictures on and the clue
    // and explanation lists off.
    const bool codeword = grid.Numbering == nmByLetter;
    if (options.WithPictures) {
        const struct
        {
            bool chosen;
            TPictureItem item;
        } pictures[] = {
            { options.Puzzle, TPictureItem::Puzzle },
            { codeword && options.CodeGrid, TPictureItem::CodeGrid },
            { options.Solution, TPictureItem::Solution },
            { codeword && options.CodeSolution, TPictureItem::CodeSolution },
            { options.NumberedSolution, TPictureItem::NumberedSolution },
        };
        for (const auto &picture : pictures) {
            if (picture.chosen)
                text += RtfPictureGroup(RenderPictureItem(grid, picture.item));
        }
    }
    const struct
    {
        bool chosen;
        int kind;
    } sections[] = {
        { options.Clues && !codeword, OutputKind::Clues },
        { options.Answers, OutputKind::Answers },
        { options.Explanations && !codeword, OutputKind::Explanations },
        { options.FillIn, OutputKind::FillInWords },
    };
    bool anySection = false;
    for (const auto &section : sections) {
        if (!section.chosen)
            continue;
        text += ClueListRtf(grid, section.kind, header.FontIndex, options.OnePara, noClueText)
            + SectionEnd;
        anySection = true;
    }
    // Example: with Clues and Answers chosen, the text is header, clues, \par\par, answers, and
    // the trailing \par\par is chopped. Nothing is chopped when no section was chosen, since that
    // would cut into the header or the pictures.
    if (anySection)
        text.chop(SectionEnd.size());
    return QByteArray::fromStdString(EncodeRtfText((text + '}').toStdString()));
}

QString ConvertTabs(const QString &text, const QString &separator)
{
    QString out;
    out.reserve(text.size());
    // Set after a separator is written, so a run of tabs yields one separator; any other character
    // clears it.
    bool afterReplaced = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\t')) {
            out += c;
            afterReplaced = false;
            continue;
        }
        // The start of the text is the start of a line.
        const bool lineStart
            = i == 0 || text[i - 1] == QLatin1Char('\r') || text[i - 1] == QLatin1Char('\n');
        // Example with separator ". ": "\t12\tSun\t\tx" becomes "12. Sun. x". The leading tab is
        // dropped, and the doubled tab gives one separator.
        if (!lineStart && !afterReplaced) {
            out += separator;
            afterReplaced = true;
        }
    }
    return out;
}

QString BuildPlainText(TGrid &grid, const TPlainTextOptions &options, const QString &noClueText)
{
    const QString crlf = QStringLiteral("\r\n");
    // An empty BlockChar falls back to '#'; otherwise only its first character is used.
    const QChar block = options.BlockChar.isEmpty() ? QLatin1Char('#') : options.BlockChar[0];
    const QString separator = options.ClueNum.compare(QLatin1String("TB"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("\t")
        : options.ClueNum;
    // Must stay alive through every BuildRtf call below, because the lists rely on the tabs that
    // the right-aligned layout puts round each number.
    ForcedRightAligned tabbed(grid);
    QString text;
    if (options.Solution) {
        const platform::CodePage cp = letterCodePage(grid);
        for (int r = 1; r <= grid.Rows; ++r) {
            for (int c = 1; c <= grid.Cols; ++c) {
                const TSquare &s = *grid.SquareAt(c, r);
                if (s.LeftBar || s.TopBar)
                    throw platform::Error(
                        QStringLiteral("Grid contains bars which can't be exported to text"),
                        QStringLiteral("Error"));
                if (s.SquareType != sqLetter)
                    text += block;
                else if (s.Letter == EmptyLetter)
                    text += QLatin1Char(' ');
                else
                    text += QChar(cp.toUnicode(static_cast<unsigned char>(s.Letter)));
            }
            text += crlf;
        }
    }
    const bool codeword = grid.Numbering == nmByLetter;
    const struct
    {
        bool chosen;
        bool empty; // a codeword puzzle has no clues nor explanations
        bool TRtfExportOptions::*section;
    } sections[] = {
        { options.Clues, codeword, &TRtfExportOptions::Clues },
        { options.Answers, false, &TRtfExportOptions::Answers },
        { options.Explanations, codeword, &TRtfExportOptions::Explanations },
        { options.FillIn, false, &TRtfExportOptions::FillIn },
    };
    for (const auto &section : sections) {
        if (!section.chosen)
            continue;
        if (!section.empty) {
            // A default options object has Clues and pictures on, so both are cleared before the
            // single chosen list is set; Puzzle stays on but is ignored without pictures.
            TRtfExportOptions only;
            only.WithPictures = false;
            only.Clues = false;
            only.*section.section = true;
            QString list = ConvertTabs(RtfToPlainText(BuildRtf(grid, only, noClueText)), separator);
            list.replace(QLatin1Char('\n'), crlf);
            text += list;
        }
        // Every chosen section ends with a blank line, even an empty codeword one, so an empty
        // section still shows as a gap.
        text += crlf;
    }
    return text;
}

QByteArray AppletText(const TGrid &grid)
{
    if (grid.Numbering == nmSequential)
        throw platform::Error(
            QStringLiteral("Cannot save Sequentially numbered puzzles in this format"),
            QStringLiteral("Export"));
    if (grid.Numbering == nmNone)
        throw platform::Error(QStringLiteral("Cannot save un-numbered puzzles in this format"),
                              QStringLiteral("Export"));
    const QByteArray crlf = "\r\n";
    const bool codeword = grid.Numbering == nmByLetter;
    QByteArray text = QByteArray::number(grid.Cols) + crlf + QByteArray::number(grid.Rows) + crlf;
    // -1 marks squares that are not letter squares. A letter square gets a code, a clue number, or
    // 0 when nothing shows.
    std::vector<int> values(grid.Squares.size(), -1);
    int number = 0;
    for (std::size_t i = 0; i < grid.Squares.size(); ++i) {
        const TSquare &s = *grid.Squares[i];
        if (s.SquareType != sqLetter)
            continue;
        if (codeword) {
            const qsizetype code = grid.CodeTable.indexOf(s.Letter);
            const bool shown = s.Letter != EmptyLetter && !s.NoNumber && !s.BlankInPuzzle;
            // In a codeword puzzle the value is the letter's 1-based position in the code table. A
            // letter missing from the table, an empty letter, or a square whose number is hidden
            // or blanked gets 0.
            values[i] = shown && code >= 0 ? int(code) + 1 : 0;
        } else if (s.WordStarts != 0 && !s.NoNumber) {
            ++number;
            // A blanked square still uses up its number, so later numbers keep their places; only
            // its shown value becomes 0.
            values[i] = s.BlankInPuzzle ? 0 : number;
        } else {
            values[i] = 0;
        }
    }
    for (int r = 0; r < grid.Rows; ++r) {
        for (int c = 0; c < grid.Cols; ++c) {
            if (c > 0)
                text += '|';
            // Squares are read row by row: row r, column c sits at index r * Cols + c. A 3-column
            // row holding a block, a 1 and an unnumbered letter is written "-1|1|0".
            text += QByteArray::number(values[std::size_t(r * grid.Cols + c)]);
        }
        text += crlf;
    }
    if (codeword)
        return text + "0" + crlf + "0" + crlf;
    for (const bool across : { true, false }) {
        text += QByteArray::number(grid.ClueCount(across)) + crlf;
        for (std::size_t i = 0; i < grid.Squares.size(); ++i) {
            const TSquare &s = *grid.Squares[i];
            // Only squares that start a word in this direction and show their number get a line,
            // written as value, bar, clue text.
            if (!(across ? s.StartsAcross() : s.StartsDown()) || s.NoNumber)
                continue;
            QByteArray clueText;
            // A later part of a linked clue still holds the text it had before
            // linking: its line stays, as the numbering needs it, but empty.
            if (const TClue *clue = s.Clue(across); clue && !isSecondaryLight(clue)) {
                if (!clue->PlainText && !clue->Text.isEmpty())
                    throw platform::Error(
                        QStringLiteral("Cannot export puzzle as clues contain formatted text not "
                                       "supported by the Java applet"),
                        QStringLiteral("Export"));
                clueText = clue->Text;
                // The applet reads a clue from one line.
                clueText.replace("\r\n", " ");
                clueText.replace('\r', ' ');
                clueText.replace('\n', ' ');
            }
            text += QByteArray::number(values[i]) + '|' + clueText + crlf;
        }
    }
    return text;
}
