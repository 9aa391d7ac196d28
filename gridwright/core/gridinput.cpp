/*
 * Turns keyboard and mouse input into grid edits, cursor moves and selections. The key and mouse
 * handlers do nothing while Busy or in the puzzle or solution view. They move the cursor with
 * MoveCursor, apply the primary or secondary block action chosen by SetDefaultBlockType, and
 * bracket edits with History->SetEndOp(true). A selection is each square's Selected flag plus
 * SelAnchor, which the code treats as unset while its x is 0. SelectRange is called in pairs to go
 * from an old rectangle to a new one. MouseDown records the modifiers and the click position for
 * GridDblClick.
 */
#include "grid.h"

#include "gridhost.h"
#include "history.h"

#include "platform/codepage.h"
#include "platform/notice.h"

#include <QLocale>
#include <QRect>

#include <algorithm>

namespace {

// Bits of TGrid::MouseShift.
enum : std::uint8_t { msShift = 1, msAlt = 2, msCtrl = 4 };

// One step along the typing direction: a column across, a row down.
QPoint step(bool across)
{
    return across ? QPoint(1, 0) : QPoint(0, 1);
}

bool isLetter(const TSquare &s)
{
    return s.SquareType == sqLetter;
}

bool continuesTo(const TSquare &next, bool across)
{
    // The next square carries the word on unless the edge before it, in that direction, is
    // blocked.
    return !(across ? next.BlockedLeft() : next.BlockedAbove());
}

// The squares of the straight word through pos, from its first square.
QList<QPoint> wordSquares(const TGrid &grid, QPoint pos, bool across)
{
    QList<QPoint> squares;
    QPoint p = grid.WordStart(pos, across);
    // Empty when the start is off the grid or not a letter square; after the first square, squares
    // are added while the edge before each one is open.
    if (!grid.Contains(p) || !isLetter(*grid.SquareAt(p)))
        return squares;
    squares << p;
    for (QPoint n = p + step(across); grid.Contains(n) && continuesTo(*grid.SquareAt(n), across);
         n += step(across))
        squares << n;
    return squares;
}

} // namespace

bool TGrid::KeyDown(int key, Qt::KeyboardModifiers shift)
{
    // A cursor under a picture (pictures cover every square) edits nothing.
    if (Busy || PuzzleView || SolutionView || CursorSquare()->SquareType == sqCovered)
        return false;
    const bool ctrl = shift & Qt::ControlModifier;
    const bool alt = shift & Qt::AltModifier;
    const QPoint p = CursorPos;
    TSquare &square = *CursorSquare();
    // Only a letter square is emptied and redrawn here; any other kind is cleared through
    // ApplySymmetric.
    auto clearCursorSquare = [this, &square] {
        if (isLetter(square)) {
            SetSquareContent(EmptyLetter, square);
            notifySquareChanged(square);
        } else {
            ApplySymmetric(square, &TGrid::ClearSquare);
        }
    };

    switch (key) {
    case Qt::Key_Backspace:
        // Alt+Backspace is the Undo key: the window's Undo command takes it
        // while it is on. It comes here when there is nothing to undo, where
        // erasing would be a change nobody asked for, or before the command
        // has caught up with the edit just made.
        if (alt) {
            if (History->Count() > 0)
                Undo();
            return true;
        }
        clearCursorSquare();
        // The square is cleared before the cursor steps back; in the first column the point handed
        // to MoveCursor has x = 0.
        MoveCursor(p - step(Across));
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        ToggleDirection();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter goes to the first square of the next row or column, wrapping from the last: across
        // in row 15 of 15 leads to (1, 1).
        if (Across)
            MoveCursor(QPoint(1, p.y() < Rows ? p.y() + 1 : 1));
        else
            MoveCursor(QPoint(p.x() < Cols ? p.x() + 1 : 1, 1));
        return true;
    case Qt::Key_Space:
        // Ctrl+Space applies the secondary action and plain Space the primary one, then the cursor
        // advances.
        ApplySymmetric(square, ctrl ? SecondaryAction : PrimaryAction);
        Advance();
        ClearSelection();
        return true;
    case Qt::Key_Delete: {
        // A SetEndOp before and after keeps the whole deletion, however many squares, a single
        // undo step.
        History->SetEndOp(true);
        QList<QPoint> selected;
        // Positions are collected first and each square is fetched again by position, since
        // MakeVoid may replace the square held at a place.
        for (const auto &s : Squares) {
            if (s->Selected)
                selected << QPoint(s->Col, s->Row);
        }
        if (!selected.isEmpty()) {
            for (QPoint pos : selected) {
                if (ctrl)
                    MakeVoid(*SquareAt(pos));
                else
                    ClearSquare(*SquareAt(pos));
            }
        } else if (ctrl) {
            ApplySymmetric(square, &TGrid::MakeVoid);
        } else {
            clearCursorSquare();
        }
        History->SetEndOp(true);
        notifyCursorMoved();
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
        const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
        if (ctrl) {
            JumpToWordStart(across, forward);
        } else if (alt) {
            // Bars lie only on inner edges: never before the first square.
            const QPoint target = forward ? p + step(across) : p;
            // Alt+Left in the first column, or Alt+Right in the last, where the target is off the
            // grid, toggles nothing.
            if (Contains(target) && (across ? target.x() : target.y()) > 1) {
                TSquare &s = *SquareAt(target);
                if (across)
                    ToggleLeftBarSymmetric(s);
                else
                    ToggleTopBarSymmetric(s);
            }
            notifyCursorMoved();
        } else {
            MoveCursor(forward ? p + step(across) : p - step(across));
        }
        History->SetEndOp(true);
        // The first shifted move anchors the selection at the square it left; later ones first
        // deselect the part of the old rectangle outside the new one, then select the rectangle
        // from the anchor to the new cursor.
        if (shift & Qt::ShiftModifier) {
            if (SelAnchor.x() != 0)
                SelectRange(false, p, CursorPos);
            else
                SelAnchor = p;
            Selecting = true;
            SelectRange(true, CursorPos, p);
        } else {
            ClearSelection();
        }
        return true;
    }
    default:
        return false;
    }
}

void TGrid::GridKeyPress(const QString &text)
{
    // A space is left to KeyDown, which handles it as the Space key.
    if (Busy || PuzzleView || SolutionView || text.isEmpty() || text == QStringLiteral(" "))
        return;
    TSquare &square = *CursorSquare();
    if (square.SquareType != sqLetter && square.SquareType != sqVoid)
        return;
    // Control characters, Escape and DEL share their codes with the
    // history's square states, so only printable characters become letters.
    const QChar ch = text.front();
    unsigned char letter = 0;
    // The character is uppercased in the user's locale and converted to the default code page; one
    // with no byte there, or whose byte is not above a space, is ignored.
    if (ch.isPrint() && !ch.isSpace()
        && platform::defaultCodePage().fromUnicode(QLocale().toUpper(QString(ch)).front().unicode(),
                                                   letter)
        && letter > ' ') {
        const QPoint pos = CursorPos;
        SetSquareContent(char(letter), square);
        RedrawSquareOrNeighbours(pos);
        Advance();
    }
    // The selection is dropped even when the character was refused.
    ClearSelection();
}

void TGrid::Advance()
{
    const QPoint next = CursorPos + step(Across);
    // The cursor stops at the grid's edge and before a covered square; observers are notified
    // either way.
    if (Contains(next) && SquareAt(next)->SquareType != sqCovered)
        MoveCursor(next);
    else
        notifyCursorMoved();
}

void TGrid::SetDirection(bool across)
{
    if (Across == across)
        return;
    Across = across;
    notifyCursorMoved();
}

void TGrid::JumpToWordStart(bool across, bool forward)
{
    const int last = across ? Cols : Rows;
    const int from = across ? CursorPos.x() : CursorPos.y();
    auto at = [&](int i) { return across ? QPoint(i, CursorPos.y()) : QPoint(CursorPos.x(), i); };
    auto starts = [&](int i) {
        const TSquare &s = *SquareAt(at(i));
        return across ? s.StartsAcross() : s.StartsDown();
    };
    // With no word start ahead the cursor goes to the line's last square, and with none behind to
    // its first: forward from column 3 with starts in columns 1 and 8, it goes to 8.
    int target = forward ? last : 1;
    if (forward) {
        for (int i = from + 1; i <= last; ++i) {
            if (starts(i)) {
                target = i;
                break;
            }
        }
    } else {
        for (int i = from - 1; i >= 1; --i) {
            if (starts(i)) {
                target = i;
                break;
            }
        }
    }
    MoveCursor(at(target));
}

QPoint TGrid::CellAt(int x, int y) const
{
    // CellSize is at least 1 here, so the division is defined: x = 65 with 30-pixel squares gives
    // column 65 / 30 + 1 = 3, and positions beyond either end clamp to the first or last column.
    const int a = std::max(CellSize, 1);
    const int col = x < 0 ? 1 : std::clamp(x / a + 1, 1, Cols);
    const int row = y < 0 ? 1 : std::clamp(y / a + 1, 1, Rows);
    return QPoint(col, row);
}

// Used in pairs: the squares of the old rectangle outside the new one are
// deselected, then the new rectangle from the anchor is selected. Only the
// squares whose state changes are redrawn.
void TGrid::SelectRange(bool value, QPoint p1, QPoint p2)
{
    // The rectangle between the anchor and p, with its corners in either order.
    auto span = [this](QPoint p) {
        return QRect(QPoint(std::min(p.x(), SelAnchor.x()), std::min(p.y(), SelAnchor.y())),
                     QPoint(std::max(p.x(), SelAnchor.x()), std::max(p.y(), SelAnchor.y())));
    };
    const QRect a = span(p1);
    const QRect b = span(p2);
    for (int r = a.top(); r <= a.bottom(); ++r) {
        for (int c = a.left(); c <= a.right(); ++c) {
            // When deselecting, squares inside the new rectangle b keep their selection.
            if (!Contains(c, r) || (!value && b.contains(c, r)))
                continue;
            TSquare &s = *SquareAt(c, r);
            if (s.Selected != value) {
                s.SetSelected(value);
                notifySquareChanged(s);
            }
        }
    }
}

void TGrid::SetDefaultBlockType(TBlockType value)
{
    DefaultBlockType = value;
    // A clue-block default makes clue squares the primary action and blocks the secondary one; any
    // other default makes blocks primary.
    const bool clue = value == btClueBlock;
    PrimaryAction = clue ? &TGrid::MakeClueSquare : &TGrid::MakeBlock;
    SecondaryAction = clue ? &TGrid::MakeBlock : &TGrid::MakeClueSquare;
}

void TGrid::DeleteWord()
{
    if (!isLetter(*CursorSquare()))
        return;
    bool across = Across;
    QList<QPoint> word = wordSquares(*this, CursorPos, across);
    // Fewer than two squares in the typing direction is no word, so the other direction is tried.
    if (word.size() < 2) {
        across = !across;
        word = wordSquares(*this, CursorPos, across);
    }
    if (word.isEmpty())
        return;
    History->SetEndOp(true);
    for (QPoint pos : word) {
        // A square is cleared only when its crossing word is shorter than two letters or has an
        // empty square; letters of complete crossings stay.
        const QByteArray crossing = GetWord(pos, !across, false);
        if (crossing.size() < 2 || crossing.contains(EmptyLetter))
            ClearSquare(*SquareAt(pos));
    }
    History->SetEndOp(true);
    // The cursor ends on the word's first square.
    MoveCursor(word.first());
}

void TGrid::ContinueWord(bool across)
{
    TSquare &cursor = *CursorSquare();
    TSquare *target = &cursor;
    // Without the flag on the cursor square, the target is the last square of the crossing word
    // from the cursor on, reached by walking while the edge ahead is open.
    if (!cursor.HasContinuation(across)) {
        // A crossing shorter than two letters has nothing to continue, so a notice is shown and
        // nothing changes.
        if (GetWord(CursorPos, !across, false).size() < 2) {
            platform::notify(QStringLiteral("You don't need to continue a one-letter word"),
                             QStringLiteral("Error"), platform::NoticeIcon::Critical);
            return;
        }
        QPoint last = CursorPos;
        for (QPoint n = last + step(!across); Contains(n) && continuesTo(*SquareAt(n), !across);
             n += step(!across))
            last = n;
        target = SquareAt(last);
    }
    // One undo step of its own; undoing it toggles the flag back.
    History->SetEndOp(true);
    // The flag is flipped after the history entry, so on a square that already has it the call
    // turns it off.
    History->AddEntry(target->Col, target->Row, across ? hcAcrossContinues : hcDownContinues);
    History->SetEndOp(true);
    target->SetContinuation(across, !target->HasContinuation(across));
    Modified = true;
    notifySquareChanged(*target);
    RedrawNeighbours(target->Col, target->Row);
}

void TGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (Busy || PuzzleView || SolutionView)
        return;
    History->SetEndOp(true);
    // The modifiers are kept as msShift, msAlt and msCtrl bits; GridDblClick reads msAlt later.
    MouseShift = ((shift & Qt::ShiftModifier) ? msShift : 0)
        | ((shift & Qt::AltModifier) ? msAlt : 0) | ((shift & Qt::ControlModifier) ? msCtrl : 0);
    // While WarpMouse is set, MouseMove ignores movement.
    WarpMouse = true;
    // A button other than the left one moves the cursor and, on a letter square, opens Autofind in
    // the typing direction (Alt gives the other one); on any other square it opens the square
    // properties.
    if (button != Qt::LeftButton) {
        MoveCursor(CellAt(x, y));
        if (isLetter(*CursorSquare()))
            AutoFind(bool(MouseShift & msAlt) != Across, MouseShift & msCtrl);
        else
            gridHost().EditSquareProperties(*this);
        return;
    }
    MouseX = x;
    MouseY = y;
    MouseIsDown = true;
    const QPoint old = CursorPos;
    MoveCursor(CellAt(x, y));
    TSquare &cursor = *CursorSquare();
    // Ctrl+click toggles the clicked square, and without an anchor the square the cursor came from
    // is selected as well.
    if (MouseShift & msCtrl) {
        if (SelAnchor.x() == 0) {
            TSquare &o = *SquareAt(old);
            o.SetSelected(true);
            notifySquareChanged(o);
        }
        cursor.SetSelected(!cursor.Selected);
        notifySquareChanged(cursor);
        Selecting = true;
        SelAnchor = CursorPos;
    } else if (MouseShift & msShift) {
        if (SelAnchor.x() != 0)
            SelectRange(false, old, CursorPos);
        else
            SelAnchor = old;
        Selecting = true;
        SelectRange(true, CursorPos, old);
    } else {
        ClearSelection();
    }
}

void TGrid::MouseMove(int x, int y)
{
    if (!MouseIsDown || WarpMouse || Busy || PuzzleView || SolutionView)
        return;
    const QPoint cell = CellAt(x, y);
    // Dragging within the cursor's square or onto a covered one changes nothing.
    if (cell == CursorPos || SquareAt(cell)->SquareType == sqCovered)
        return;
    if (SelAnchor.x() == 0)
        SelAnchor = CursorPos;
    Selecting = true;
    const QPoint old = CursorPos;
    MoveCursor(cell);
    SelectRange(false, old, cell);
    SelectRange(true, cell, old);
    notifyCursorMoved();
}

void TGrid::MouseUp()
{
    MouseIsDown = false;
}

void TGrid::GridDblClick()
{
    // CellSize above zero keeps the divisions and remainders below defined.
    if (Busy || PuzzleView || SolutionView || CellSize <= 0
        || CursorSquare()->SquareType == sqCovered)
        return;
    const int a = CellSize;
    const int x = MouseX;
    const int y = MouseY;
    // Outer edges have no bars.
    auto toggleVertical = [&] {
        // Within half a square of the grid's left or right side nothing is toggled: with 30-pixel
        // squares and 15 columns, x below 15 or above 435 is ignored.
        if (x < a / 2 || x > a * Cols - a / 2)
            return;
        // Past the middle of the square the right edge is meant, that is the next column's left
        // bar: x = 50 with a = 30 gives 20 > 15.
        const QPoint pos = x % a > a / 2 ? CursorPos + QPoint(1, 0) : CursorPos;
        if (Contains(pos) && pos.x() > 1)
            ToggleLeftBarSymmetric(*SquareAt(pos));
    };
    auto toggleHorizontal = [&] {
        if (y < a / 2 || y > a * Rows - a / 2)
            return;
        const QPoint pos = y % a > a / 2 ? CursorPos + QPoint(0, 1) : CursorPos;
        if (Contains(pos) && pos.y() > 1)
            ToggleTopBarSymmetric(*SquareAt(pos));
    };
    // Without blocks a double click always toggles a bar, on the nearer edge: x = 32 and y = 44
    // with a = 30 give dx = 2 and dy = 14, so a vertical bar.
    if (NoBlocks) {
        const int dx = std::min(x % a, a - x % a);
        const int dy = std::min(y % a, a - y % a);
        if (dx < dy)
            toggleVertical();
        else
            toggleHorizontal();
    } else {
        // Otherwise a bar is toggled only within t = BarWidth / 2 + 1 pixels of an inner grid
        // line; elsewhere the square changes: the secondary action with Alt, else a clear for a
        // square that is not a letter, else the primary action.
        const int t = BarWidth / 2 + 1;
        const bool nearVertical
            = !NoBars && (x % a < t || a - x % a < t) && t < x && x < a * Cols - t;
        const bool nearHorizontal
            = !NoBars && (y % a < t || a - y % a < t) && t < y && y < a * Rows - t;
        if (nearVertical) {
            toggleVertical();
        } else if (nearHorizontal) {
            toggleHorizontal();
        } else {
            TSquare &cursor = *CursorSquare();
            const TSquareAction action = (MouseShift & msAlt) ? SecondaryAction
                : !isLetter(cursor)                           ? &TGrid::ClearSquare
                                                              : PrimaryAction;
            ApplySymmetric(cursor, action);
        }
    }
    History->SetEndOp(true);
}
