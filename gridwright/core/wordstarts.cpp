/*
 * Keeps the word-start flags of squares current and reads, selects and writes words along them.
 * Direction folds across and down into one set of rules. UpdateWordStarts reworks the flags round
 * a square after its type changes, and WordStart and walkWord then go by letters and bars to find
 * the squares of a word. walkWord serves GetWord and SelectWord and can follow continuations and
 * links into further parts. PutWord writes along the slot, and AutoFind builds a pattern with its
 * crossings and hands it to the grid host for a word to be chosen.
 */
#include "grid.h"

#include "clue.h"
#include "gridhost.h"
#include "history.h"
#include "textutils.h"

#include "platform/codepage.h"
#include "platform/notice.h"

#include <QRandomGenerator>

#include <set>

namespace {

// The geometry of one direction, so that across and down share one rule.
struct Direction
{
    // True for across. Grid coordinates run from 1, so a coord of 1 is the first column or row,
    // and last gives the count of columns or rows.
    bool across;

    QPoint step() const { return across ? QPoint(1, 0) : QPoint(0, 1); }
    int coord(QPoint p) const { return across ? p.x() : p.y(); }
    int last(const TGrid &grid) const { return across ? grid.Cols : grid.Rows; }
    bool leadingBar(const TSquare &s) const { return across ? s.LeftBar : s.TopBar; }
    bool blocked(const TSquare &s) const { return across ? s.BlockedLeft() : s.BlockedAbove(); }
    void setStart(TSquare &s, bool value) const
    {
        across ? s.SetStartsAcross(value) : s.SetStartsDown(value);
    }
};

bool isLetter(const TSquare &s)
{
    return s.SquareType == sqLetter;
}

// One bit per arrow type, so that one mask can hold several arrows of a clue square.
constexpr std::uint16_t arrowBit(TArrowType type)
{
    return std::uint16_t(1u << type);
}

// Arrows of clue squares near a square that stopped being a letter square
// and that can no longer lead to a word.
struct ArrowClear
{
    // The clue square's offset from the changed square in columns and rows, and the mask of its
    // arrows to remove.
    int dc, dr;
    std::uint16_t arrows;
};
// For example, the clue square one column to the right (+1, 0) loses its left arrow, and so does
// the one two columns to the right (+2, 0).
constexpr ArrowClear arrowClears[] = {
    { +1, -1, arrowBit(atDownLeft) | arrowBit(atLeftDown) },
    { +1, 0, arrowBit(atLeft) },
    { +1, +1, arrowBit(atUpLeft) | arrowBit(atLeftUp) },
    { +2, 0, arrowBit(atLeft) },
    { +2, +1, arrowBit(atUpLeft) },
    { +2, -1, arrowBit(atDownLeft) },
    { -1, -1, arrowBit(atRightDown) | arrowBit(atDownRight) },
    { -1, 0, arrowBit(atRight) },
    { -1, +1, arrowBit(atUpRight) | arrowBit(atRightUp) },
    { -2, 0, arrowBit(atRight) },
    { -2, -1, arrowBit(atDownRight) },
    { -2, +1, arrowBit(atUpRight) },
    { 0, +1, arrowBit(atUp) },
    { 0, -1, arrowBit(atDown) },
    { -1, -2, arrowBit(atRightDown) },
    { 0, -2, arrowBit(atDown) },
    { +1, -2, arrowBit(atLeftDown) },
    { -1, +2, arrowBit(atRightUp) },
    { 0, +2, arrowBit(atUp) },
    { +1, +2, arrowBit(atLeftUp) },
};

// After s stops being a letter square, the square after it may now begin a word, and the one
// before it no longer starts one.
void updateNonLetterStarts(TGrid &grid, TSquare &s, Direction d)
{
    const QPoint pos(s.Col, s.Row);
    const int c = d.coord(pos);
    // c < last - 1 keeps pos + 2 steps inside the grid; the next square gets a start only when
    // neither it nor the square after it is blocked.
    if (c < d.last(grid) - 1) {
        TSquare &next = *grid.SquareAt(pos + d.step());
        if (!d.blocked(next) && !d.blocked(*grid.SquareAt(pos + 2 * d.step())))
            d.setStart(next, true);
    }
    // c > 1 keeps the previous square inside the grid.
    if (c > 1)
        d.setStart(*grid.SquareAt(pos - d.step()), false);
}

// After s becomes a letter square, s, its successor and its predecessor are rechecked in one
// direction, since each of them can gain or lose a start.
void updateLetterStarts(TGrid &grid, TSquare &s, Direction d)
{
    const QPoint pos(s.Col, s.Row);
    const int c = d.coord(pos);
    if (c < d.last(grid)) {
        TSquare &next = *grid.SquareAt(pos + d.step());
        // The next square now continues the run of s, so it loses its start unless a bar at its
        // leading edge cuts the run there.
        if (!d.leadingBar(next))
            d.setStart(next, false);
        // s opens a run in the first column or row, behind a bar or after a non-letter; it starts
        // a word only if the next square is not blocked.
        const bool opensRun
            = c == 1 || d.leadingBar(s) || !isLetter(*grid.SquareAt(pos - d.step()));
        d.setStart(s, opensRun && !d.blocked(next));
    }
    if (c > 1) {
        TSquare &prev = *grid.SquareAt(pos - d.step());
        // With a bar in front of s, the previous square cannot run into s and loses its start.
        // Otherwise a letter there starts a word if it opens its own run; c == 2 means it stands
        // first in the line.
        if (d.leadingBar(s)) {
            d.setStart(prev, false);
        } else if (isLetter(prev)) {
            d.setStart(prev,
                       c == 2 || d.leadingBar(prev)
                           || !isLetter(*grid.SquareAt(pos - 2 * d.step())));
        }
    }
}

// Visits the squares of the word through pos in reading order, along
// continuations and links when followLinks is set. A part already read ends
// the walk, so a chain of links that leads back on itself cannot loop.
template<typename Visit>
void walkWord(const TGrid &grid, QPoint pos, bool across, bool followLinks, Visit visit)
{
    // Each part is keyed by position and direction; x * 65536 + y keeps the positions apart while
    // rows stay below 65536.
    QPoint start = grid.WordStart(pos, across);
    std::set<std::pair<int, bool>> partsRead;
    for (;;) {
        // A link read from a file may name any position.
        if (!grid.Contains(start)
            || !partsRead.insert({ start.x() * 65536 + start.y(), across }).second)
            return;
        const Direction d { across };
        QPoint p = start;
        // The first square is visited even when it is not a letter, and the flag tells the visitor
        // so.
        visit(*grid.SquareAt(p), true);
        for (QPoint next = p + d.step(); grid.Contains(next); next += d.step()) {
            const TSquare &n = *grid.SquareAt(next);
            // A part ends at the grid edge, at a non-letter or at a bar in front of the next
            // square.
            if (!isLetter(n) || d.leadingBar(n))
                break;
            visit(*grid.SquareAt(next), false);
            p = next;
        }
        if (!followLinks)
            return;
        // A continuation at the last square of the part turns the word into the other direction at
        // the next square, unless that square lies outside the grid or is blocked.
        if (grid.SquareAt(p)->HasContinuation(!across)) {
            const Direction turn { !across };
            const QPoint next = p + turn.step();
            if (!grid.Contains(next) || turn.blocked(*grid.SquareAt(next)))
                return;
            across = !across;
            start = next;
            continue;
        }
        // Otherwise the clue of the part's first square may link to a further part; a NextCol of 0
        // ends the chain.
        const TClue *clue = grid.SquareAt(start)->Clue(across);
        if (!clue || !clue->Link || clue->Link->NextCol == 0)
            return;
        start = QPoint(clue->Link->NextCol, clue->Link->NextRow);
        across = clue->Link->NextAcross != 0;
    }
}

} // namespace

// A letter square only needs its own flags and those of its neighbours redone. Any other square
// first strips the listed arrows from nearby clue squares, announcing each one that changed, then
// drops its own flags and updates its neighbours.
void TGrid::UpdateWordStarts(QPoint pos)
{
    TSquare &s = *SquareAt(pos);
    if (isLetter(s)) {
        updateLetterStarts(*this, s, Direction { true });
        updateLetterStarts(*this, s, Direction { false });
        return;
    }
    for (const ArrowClear &clear : arrowClears) {
        TSquare *near = CheckedSquareAt(pos.x() + clear.dc, pos.y() + clear.dr);
        if (near && near->SquareType == sqClue) {
            auto &clueSquare = static_cast<TClueSquare &>(*near);
            if (clueSquare.ArrowSet & clear.arrows) {
                clueSquare.ArrowSet &= ~clear.arrows;
                notifySquareChanged(clueSquare);
            }
        }
    }
    s.WordStarts = 0;
    updateNonLetterStarts(*this, s, Direction { true });
    updateNonLetterStarts(*this, s, Direction { false });
}

QPoint TGrid::WordStart(QPoint pos, bool across) const
{
    // Walks back until the square is a non-letter, which gives the square after it, or has a bar
    // in front, or is first in its line. A non-letter pos therefore gives the square after pos.
    const Direction d { across };
    for (QPoint p = pos;; p -= d.step()) {
        const TSquare &s = *SquareAt(p);
        if (!isLetter(s))
            return p + d.step();
        if (d.leadingBar(s) || d.coord(p) == 1)
            return p;
    }
}

QByteArray TGrid::GetWord(QPoint pos, bool across, bool followLinks) const
{
    QByteArray word;
    // Appends the Letter of every square that walkWord visits, in reading order.
    walkWord(*this, pos, across, followLinks, [&](const TSquare &s, bool) { word += s.Letter; });
    return word;
}

void TGrid::SelectWord(bool across, bool followLinks)
{
    ClearSelection();
    Selecting = true;
    // Later squares are letters by the walk's own rule; the first square is selected only when it
    // is a letter too.
    walkWord(*this, CursorPos, across, followLinks, [](TSquare &s, bool first) {
        if (!first || isLetter(s))
            s.SetSelected(true);
    });
}

void TGrid::PutWord(bool across, const QByteArray &word, bool redraw)
{
    // A running fill owns the letters of its region until it is committed.
    if (Busy)
        return;
    // Ending the operation on both sides keeps these writes apart from earlier and later edits in
    // the history.
    History->SetEndOp(true);
    const Direction d { across };
    QPoint p = WordStart(CursorPos, across);
    // Letters go from the start of the word until the word runs out, the grid ends or a non-letter
    // square comes; bars do not stop them, and any letters left over are dropped.
    for (char letter : word) {
        if (!Contains(p) || !isLetter(*SquareAt(p)))
            break;
        TSquare &s = *SquareAt(p);
        // Only squares whose letter differs are recorded and redrawn.
        if (s.Letter != letter) {
            RecordState(s);
            s.Letter = letter;
            if (redraw)
                notifySquareChanged(s);
        }
        p += d.step();
    }
    History->SetEndOp(true);
    if (redraw)
        notifyCursorMoved();
}

void TGrid::AutoFind(bool across, bool prefixSearch)
{
    if (EditLocked() || !Contains(CursorPos))
        return;
    QByteArray pattern = GetWord(CursorPos, across, false);
    // A word shorter than 2 letters in the asked direction falls back to the other direction; if
    // both are short, there is nothing to find.
    if (pattern.size() < 2) {
        across = !across;
        pattern = GetWord(CursorPos, across, false);
    }
    if (pattern.size() < 2)
        return;
    if (pattern.size() > MaxWordLength) {
        platform::notify(QStringLiteral("Word is too long for Autofind"),
                         QStringLiteral("AutoFind"), platform::NoticeIcon::Critical);
        return;
    }
    TGridHost &host = gridHost();
    const Direction d { across };
    const QPoint start = WordStart(CursorPos, across);
    auto crossingAt = [&](int i) { return GetWord(start + i * d.step(), !across, false); };

    // Offer alternatives to a complete word that keep its complete crossings.
    if (host.AutofindAlternatives() && !pattern.contains(EmptyLetter)) {
        // Each letter whose crossing is shorter than 2 or incomplete becomes empty. With complete
        // crossings for C and T but not for A, CAT becomes C, empty, T.
        for (int i = 0; i < pattern.size(); ++i) {
            const QByteArray crossing = crossingAt(i);
            if (crossing.size() < 2 || crossing.contains(EmptyLetter))
                pattern[i] = EmptyLetter;
        }
    }

    // Trailing empties are dropped and '*' is added; a 4-square slot holding CA and two empties is
    // searched as CA* with length 4.
    if (prefixSearch && pattern.endsWith(EmptyLetter)) {
        int known = pattern.size();
        while (known > 0 && pattern[known - 1] == EmptyLetter)
            --known;
        const QByteArray prefix = pattern.left(known) + '*';
        const std::string shown = ShowBlanks(std::string_view(prefix.constData(), prefix.size()));
        host.ShowFindWords(*this, int(pattern.size()),
                           QString::fromLatin1(shown.data(), qsizetype(shown.size())));
        return;
    }

    // The slot stays selected while the host offers words.
    SelectWord(across, false);
    if (UseAllLists)
        ResetPuzzleLists();
    TAutoFindRequest request;
    request.WordLists = PuzzleLists;
    // ListIndex marks the default list among the puzzle's lists when that list is present.
    for (int i = 0; i < PuzzleLists.size(); ++i) {
        if (PuzzleLists[i].first == platform::defaultCodePage().toQString(DefaultList)) {
            request.ListIndex = i;
            break;
        }
    }
    request.Pattern = pattern;
    for (int i = 0; i < pattern.size(); ++i) {
        const QPoint square = start + i * d.step();
        const QByteArray crossing = crossingAt(i);
        // A square with no real crossing gets an empty word and position 0.
        if (crossing.size() < 2) {
            request.Crossings.append({ QByteArray(), 0 });
        } else {
            const Direction cross { !across };
            // The place of the square in the crossing word, counting from 1; a square three below
            // the start of the crossing is position 4.
            const int position = cross.coord(square) - cross.coord(WordStart(square, !across)) + 1;
            request.Crossings.append({ crossing, position });
        }
    }
    request.CheckIntersects = host.CheckIntersects();
    const QByteArray chosen = host.ChooseWord(*this, request);
    // An empty choice writes nothing; a chosen word is written without redraw.
    if (!chosen.isEmpty())
        PutWord(across, chosen, false);
    ClearSelection();
}

void TGrid::ResetPuzzleLists()
{
    // At most the first 15 of the host's word lists.
    PuzzleLists = gridHost().WordLists().mid(0, 15);
}

QByteArray TGrid::ClueNumberText(int index) const
{
    // Counts the numbered starts among the squares from index 0 up to and including index. A
    // square that starts no word gets the number of the last start before it, or 0 if there is
    // none.
    int number = 0;
    for (int i = 0; i <= index && i < int(Squares.size()); ++i) {
        const TSquare &s = *Squares[std::size_t(i)];
        if (s.WordStarts != 0 && !s.NoNumber)
            ++number;
    }
    return QByteArray::number(number);
}

TSquare *TGrid::NumberedSquare(int n) const
{
    // The n-th square, counting from 1, that has any start flag; an n of 0 or beyond the last
    // start gives null.
    int count = 0;
    for (const auto &s : Squares) {
        if (s->WordStarts != 0 && ++count == n)
            return s.get();
    }
    return nullptr;
}

int TGrid::ClueCount(bool across) const
{
    const std::uint8_t flag = across ? wsAcross : wsDown;
    int count = 0;
    for (const auto &s : Squares) {
        if ((s->WordStarts & flag) && !s->NoNumber)
            ++count;
    }
    return count;
}

int TGrid::BlockCount() const
{
    // Clue squares count as blocks.
    int count = 0;
    for (const auto &s : Squares) {
        if (s->SquareType == sqBlock || s->SquareType == sqClue)
            ++count;
    }
    return count;
}

void TGrid::NewCode()
{
    // The code table is a short string of at most 255 letters.
    QByteArray pool = Alphabet.left(255);
    CodeTable.resize(pool.size());
    // Draws without replacement, so CodeTable becomes a random permutation of the bytes in the
    // pool.
    for (int i = 0; i < CodeTable.size(); ++i) {
        const int k = int(QRandomGenerator::global()->bounded(pool.size()));
        CodeTable[i] = pool[k];
        pool.remove(k, 1);
    }
}
