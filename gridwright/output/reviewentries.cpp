/*
 * Builds the review page's across and down entry lists for a grid. ReviewEntries picks a builder
 * by the grid's clue numbering. Each builder walks the squares and hands every word start to
 * TEntryBuilder::add, which appends an entry holding its label and either its answer or a pointer
 * text for a linked part, and reports whether the entry can be edited. ReviewEntryClue then gives
 * the clue an edited entry writes to, creating it if the square has none.
 */
#include "reviewentries.h"

#include "gridrender.h"

#include "gridwright/clues/clueediting.h"
#include "gridwright/clues/cluetext.h"
#include "gridwright/clues/links.h"
#include "gridwright/core/clue.h"
#include "gridwright/core/grid.h"
#include "gridwright/core/textutils.h"

namespace {

// Keeps m_lastPoint, the start of the last entry that had a clue, so that the linked parts
// straight after it can be left out.
class TEntryBuilder
{
public:
    // The grid's code page turns its byte strings into text, and the period is added to labels
    // only when ClueFormat.WithPeriod is set.
    TEntryBuilder(const TGrid &grid, bool across, std::vector<TReviewEntry> &entries)
        : m_grid(grid), m_across(across), m_entries(entries), m_cp(clueCodePage(grid)),
          m_period(grid.ClueFormat.WithPeriod ? QStringLiteral(".") : QString())
    {
    }

    // Returns whether the entry can be edited.
    bool add(const TSquare &square, const QString &label)
    {
        const QPoint pos(square.Col, square.Row);
        const TClue *clue = square.Clue(m_across);
        // Here a part counts as secondary only when its link's PrevCol is nonzero.
        const bool secondary = clue && clue->Link && clue->Link->PrevCol != 0;
        // A part that follows its chain's earlier part is shown by that part.
        if (secondary && m_lastPoint != QPoint(0, 0)
            && LinkChainContains(m_grid, m_across, *clue->Link, m_lastPoint))
            return false;

        TReviewEntry entry;
        entry.Pos = pos;
        entry.Across = m_across;
        // A chain's first part with its own NumberText uses that text as its label; otherwise the
        // caller's label is used; with neither, the entry has no label and no period.
        if (clue && clue->Link && !secondary && !clue->Link->NumberText.isEmpty())
            entry.Label = m_cp.toQString(clue->Link->NumberText) + m_period;
        else if (!label.isEmpty())
            entry.Label = label + m_period;

        // A part that is shown here gets the pointer text and no answer, and clearing m_lastPoint
        // makes the next secondary part skip the chain check and be listed too.
        if (secondary) {
            entry.LinkedPart = true;
            entry.LinkedText = linkedText(*clue);
            m_lastPoint = QPoint(0, 0);
        } else {
            const QByteArray word = m_grid.GetWord(pos, m_across, true);
            // Only a word with no blank squares can be edited.
            entry.Editable = CountBlanks(word.toStdString()) == 0;
            const std::string format = clue ? clue->Format.toStdString() : std::string();
            entry.Answer = m_cp.toQString(QByteArray::fromStdString(
                format.empty() ? ShowBlanks(word.toStdString())
                               : ApplyWordFormat(word.toStdString(), format)));
            // With no clue, the point is cleared, so a following secondary part is always listed.
            m_lastPoint = clue ? pos : QPoint(0, 0);
        }
        m_entries.push_back(entry);
        return entry.Editable;
    }

private:
    // "See 12", with the direction when the chain starts the other way.
    QString linkedText(const TClue &clue) const
    {
        bool startAcross = m_across;
        QPoint start;
        // LinkChainStart fills start and startAcross with the chain's first square and direction.
        LinkChainStart(m_grid, *clue.Link, startAcross, start);
        QString text = m_cp.toQString(m_grid.LinkedClueText);
        if (m_grid.Contains(start)) {
            text += QLatin1Char(' ')
                + m_cp.toQString(
                    m_grid.ClueNumberText((start.x() - 1) + (start.y() - 1) * m_grid.Cols));
            if (startAcross != m_across)
                text += QLatin1Char(' ')
                    + m_cp.toQString(startAcross ? m_grid.AcrossHeading : m_grid.DownHeading);
        }
        return text;
    }

    const TGrid &m_grid;
    bool m_across;
    std::vector<TReviewEntry> &m_entries;
    platform::CodePage m_cp;
    QString m_period;
    QPoint m_lastPoint { 0, 0 };
};

bool startsWord(const TSquare &square, bool across)
{
    return across ? square.StartsAcross() : square.StartsDown();
}

bool buildNormal(const TGrid &grid, bool across, std::vector<TReviewEntry> &entries)
{
    TEntryBuilder builder(grid, across, entries);
    bool anyEditable = false;
    // Counts every numbered square that starts a word in either direction, so a square starting
    // only a down word still advances the across numbers.
    int count = 0;
    for (const auto &s : grid.Squares) {
        // NoNumber squares are neither counted nor listed.
        if (s->NoNumber || !(s->StartsAcross() || s->StartsDown()))
            continue;
        ++count;
        if (startsWord(*s, across) && builder.add(*s, QString::number(count)))
            anyEditable = true;
    }
    return anyEditable;
}

// Rows top to bottom for across clues, columns left to right for down
// clues; each row's label goes on its first clue only.
bool buildByPosition(const TGrid &grid, bool across, std::vector<TReviewEntry> &entries)
{
    TEntryBuilder builder(grid, across, entries);
    bool anyEditable = false;
    const int lines = across ? grid.Rows : grid.Cols;
    const int along = across ? grid.Cols : grid.Rows;
    for (int line = 1; line <= lines; ++line) {
        bool first = true;
        for (int k = 1; k <= along; ++k) {
            // SquareAt takes column then row, both from 1, so across walks row line and down walks
            // column line.
            const TSquare &s = across ? *grid.SquareAt(k, line) : *grid.SquareAt(line, k);
            if (s.NoNumber || !startsWord(s, across))
                continue;
            // Only the line's first word start gets the side label; later ones get an empty label,
            // so add gives them none unless their chain has NumberText.
            const QString label = first ? SideLabel(grid, !across, line) : QString();
            first = false;
            if (builder.add(s, label))
                anyEditable = true;
        }
    }
    return anyEditable;
}

} // namespace

TReviewPage ReviewEntries(const TGrid &grid)
{
    TReviewPage page;
    for (const bool across : { true, false }) {
        std::vector<TReviewEntry> &entries = across ? page.Across : page.Down;
        bool editable = false;
        // First-letter and random numbering leave both lists empty and add nothing to AnyEditable.
        switch (grid.ClueNumbering) {
        case cnNormal:
            editable = buildNormal(grid, across, entries);
            break;
        case cnPosition:
            editable = buildByPosition(grid, across, entries);
            break;
        case cnFirstLetter:
        case cnRandom:
            break;
        }
        // The page can be edited when either direction has an editable entry.
        page.AnyEditable = page.AnyEditable || editable;
    }
    return page;
}

QString ReviewNumberSample(const TGrid &grid)
{
    // Roman sample only when position numbering uses Roman labels on rows or columns.
    const bool roman = grid.ClueNumbering == cnPosition
        && (grid.RowLabelStyle == lsRoman || grid.ColLabelStyle == lsRoman);
    return roman ? QStringLiteral("XVII.") : QStringLiteral("100.");
}

TClue &ReviewEntryClue(TGrid &grid, QPoint pos, bool across)
{
    // The position must be in the grid: the square is dereferenced unchecked.
    TSquare &square = *grid.SquareAt(pos);
    std::unique_ptr<TClue> &slot = across ? square.AcrossClue : square.DownClue;
    if (!slot) {
        slot = std::make_unique<TClue>();
        // A new clue starts with the length format of the word at that position.
        slot->Format = LengthFormat(grid.GetWord(pos, across, false));
    }
    // The flag is set on every call, whether the clue was just made or already there.
    square.Flags |= across ? sfAcrossClue : sfDownClue;
    return *slot;
}
