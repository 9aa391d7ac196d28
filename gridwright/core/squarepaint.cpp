/*
 * Paints a square onto any QPainter in the grid's units, scaling vertical positions by the grid's
 * YScale. Draw paints over what is already on the canvas: for a letter square, the selection or
 * own background and then the letter; for other kinds, a fill for blocks, selected squares and
 * coloured squares; then, in every case, the square's own left and top bars. Redraw first fills
 * the square's rectangle with the background that suits the view, then calls Draw for letter,
 * block and clue squares. The bar, number, arrow and preview painters each draw a single mark.
 */
#include "grid.h"

#include "gridcanvas.h"
#include "gridhost.h"

#include <QPainter>
#include <QtMath>

using namespace gridcanvas;

namespace {

void fillSquareRect(QPainter &canvas, const TRect &rect, TColor color)
{
    fillRect(canvas, rect.Left, rect.Top, rect.Right, rect.Bottom, color);
}

void writeText(QPainter &canvas, int x, int top, const QString &text, TColor color,
               bool centred = true)
{
    // Saving and restoring the painter keeps the pen chosen for this text from reaching later
    // drawing on the canvas.
    canvas.save();
    canvas.setPen(toQColor(color));
    textOut(canvas, x, top, text, centred);
    canvas.restore();
}

} // namespace

void TSquare::Draw(int cellSize, int baseline, QPainter &canvas)
{
    const TGrid &grid = *Grid;
    const TGridHost &host = gridHost();
    const int a = cellSize;
    const int y = grid.YScale;
    // Covered squares draw nothing, and in the solution view a void draws nothing either unless
    // its format is kept there.
    if (SquareType == sqCovered || (SquareType == sqVoid && grid.SolutionView && !FormatInSolution))
        return;
    const bool ownFormat = (Flags & sfOwnFormat) && (!grid.SolutionView || FormatInSolution);

    // A square of another kind marked BlankInPuzzle is painted as a letter square in the puzzle
    // view, where its letter is then hidden.
    if (SquareType == sqLetter || (BlankInPuzzle && grid.PuzzleView)) {
        int x = (Col - 1) * a + a / 2;
        int top;
        if (grid.RoomForNumbers) {
            x += a / 6;
            // With room for numbers, the top fifth of the cell is kept for the number and the
            // letter is centred in the rest, shifted right by a sixth of a cell: a = 30, baseline
            // 15, row 1 gives top (6 + 4) * YScale.
            top = (a / 5 + (Row - 1) * a + (a - a / 5 - baseline) / 2) * y;
        } else {
            top = ((Row - 1) * a + (a - baseline) / 2) * y;
        }
        if (Selected)
            fillSquareRect(canvas, Rect, host.SelectedBackground());
        else if (ownFormat && BackgroundColor != clNone && SquareType != sqVoid)
            fillSquareRect(canvas, Rect, BackgroundColor);

        // A fill's tentative letters are for the screen only: a print or a
        // picture taken during a fill shows the puzzle's own letters.
        const char shown = PreviewLetter != 0 && grid.DrawingOnScreen ? PreviewLetter : Letter;
        const bool hidden = grid.PuzzleView && (BlankInPuzzle || !LetterVisible());
        if (shown != EmptyLetter && !hidden) {
            // A selected square shows the preview letter in the selection colour; otherwise only a
            // square with a letter of its own shows one, and that is always Letter, never the
            // preview.
            if (Selected) {
                writeText(canvas, x, top, letterText(shown), host.SelectedForeground());
            } else if (Letter != EmptyLetter) {
                canvas.save();
                TColor color = grid.GridFontColor;
                if (ownFormat) {
                    QFont font = canvas.font();
                    font.setBold(Bold);
                    font.setItalic(Italic);
                    canvas.setFont(font);
                    if (TextColor != clDefault)
                        color = TextColor;
                }
                writeText(canvas, x, top, letterText(Letter), color);
                canvas.restore();
            }
        }
    } else {
        TColor color;
        if (Selected) {
            color = SquareType == sqBlock ? host.SelectedForeground() : host.SelectedBackground();
        } else if (SquareType == sqBlock) {
            // A block's own colour is used only when it shows in its own format; otherwise the
            // grid's block colour applies.
            color = ownFormat && BlockColor != clDefault ? BlockColor : grid.BlockColor;
            // Hatching shows only on a colour lighter than black.
            if (grid.HashedBlocks && color == 0)
                color = 0x808080;
        } else {
            color = BackgroundColor != clNone ? BackgroundColor : host.WindowColor();
        }
        // Voids and clue squares that are unselected and have no background colour get no fill, so
        // what lies beneath them shows through.
        if (Selected || SquareType == sqBlock || BackgroundColor != clNone)
            fillSquareRect(canvas, Rect, color);
    }
    if (LeftBar)
        DrawLeftBar(a, canvas);
    if (TopBar)
        DrawTopBar(a, canvas);
}

void TSquare::Redraw(int cellSize, QPainter &canvas)
{
    const TGrid &grid = *Grid;
    const TGridHost &host = gridHost();
    if (SquareType == sqCovered)
        return;
    TColor color;
    if (Selected) {
        // Matches Draw: a selected letter or void takes the selection background, and a selected
        // block or clue square the selection foreground.
        color = SquareType == sqLetter || SquareType == sqVoid ? host.SelectedBackground()
                                                               : host.SelectedForeground();
    } else if (BackgroundColor == clNone || (grid.SolutionView && !FormatInSolution)) {
        color = host.WindowColor();
    } else {
        color = BackgroundColor;
    }
    fillSquareRect(canvas, Rect, color);
    if (SquareType == sqLetter) {
        // In the puzzle view a letter square whose letter is hidden keeps only the background just
        // filled.
        if (!grid.PuzzleView || LetterVisible())
            Draw(cellSize, canvas.fontMetrics().height(), canvas);
    } else if (SquareType == sqBlock || SquareType == sqClue) {
        // A baseline of 0 is passed because TSquare::Draw uses the baseline only when placing a
        // letter.
        Draw(cellSize, 0, canvas);
    }
}

void TSquare::DrawLeftBar(int cellSize, QPainter &canvas) const
{
    const int a = cellSize;
    const int half = Grid->BarWidth / 2;
    const int y = Grid->YScale;
    // The bar straddles the column's left edge by half the bar width on each side and spans the
    // row's full height; only the vertical coordinates are scaled by YScale.
    fillRect(canvas, (Col - 1) * a - half, a * y * (Row - 1), (Col - 1) * a + half, a * y * Row,
             Grid->LineColor);
}

void TSquare::DrawTopBar(int cellSize, QPainter &canvas) const
{
    const int a = cellSize;
    const int half = Grid->BarWidth / 2;
    const int y = Grid->YScale;
    // The bar straddles the row's top edge, and here its half width is scaled by YScale together
    // with the row position.
    fillRect(canvas, (Col - 1) * a, ((Row - 1) * a - half) * y, Col * a, ((Row - 1) * a + half) * y,
             Grid->LineColor);
}

void TSquare::DrawNumber(QPainter &canvas, const QByteArray &text) const
{
    const TColor color
        = (Flags & sfOwnFormat) && TextColor != clDefault ? TextColor : Grid->GridFontColor;
    // The number sits a fifteenth of a cell in from the square's left edge at its top and is not
    // centred; unlike Draw, the own text colour applies here in every view.
    writeText(canvas, Rect.Left + Grid->CellSize / 15, Rect.Top, QString::fromLatin1(text), color,
              false);
}

void TSquare::DrawContinuationArrow(int cellSize, QPainter &canvas, bool across) const
{
    const int a = cellSize;
    // d is the cell height in the canvas's vertical units and turns negative with a negative
    // YScale, so every vertical offset flips with it.
    const int d = a * Grid->YScale;
    const int L = Rect.Left;
    const int T = Rect.Top;
    QRect box;
    QPoint from, to;
    QPolygon head;
    if (across) {
        box = QRect(QPoint(L + a / 2, T - d), QPoint(L + 2 * a, T + d / 2));
        from = QPoint(L + a / 2, T - d / 3);
        to = QPoint(L + a + a / 3, T + d / 2);
        // The tip lies 4a/9 beyond one cell, half a row down, to the right of the triangle's base,
        // so the head points right.
        head << QPoint(L + a + a / 5, T + d / 3) << QPoint(L + a + a / 5, T + 2 * d / 3)
             << QPoint(L + a + 4 * a / 9, T + d / 2);
    } else {
        box = QRect(QPoint(L - a, T + d / 2), QPoint(L + a / 2, T + 2 * d));
        from = QPoint(L + a / 2, T + d + d / 3);
        to = QPoint(L - a / 3, T + d / 2);
        // The tip lies 4d/9 beyond one row, half a cell across, below the triangle's base, so the
        // head points down.
        head << QPoint(L + a / 3, T + d + d / 5) << QPoint(L + 2 * a / 3, T + d + d / 5)
             << QPoint(L + a / 2, T + d + 4 * d / 9);
    }
    // normalized swaps the corners when d is negative, so the box has a positive width and height
    // for the ellipse maths.
    box = box.normalized();
    // The arc runs counter-clockwise on the page from the direction of one
    // point to the direction of the other; Qt takes ellipse angles as the
    // parameter of the ellipse, not the direction of the point.
    const QPointF centre = QRectF(box).center();
    const qreal rx = std::max(box.width() / 2.0, 1.0);
    const qreal ry = std::max(box.height() / 2.0, 1.0);
    auto angle = [&](QPoint p) {
        // Dividing by the radii gives the ellipse parameter rather than the direction, and y is
        // negated because Qt's angles grow counter-clockwise while canvas y grows downwards: the
        // middle of the box's right edge gives 0 and the middle of its top edge 90.
        return qRadiansToDegrees(std::atan2(-(p.y() - centre.y()) / ry, (p.x() - centre.x()) / rx));
    };
    qreal start = angle(from);
    qreal span = angle(to) - start;
    // The span is forced positive for a positive YScale and negative otherwise, so the arc turns
    // the same way on the page when the vertical axis is flipped; equal start and end angles give
    // a full turn.
    if (Grid->YScale > 0) {
        while (span <= 0)
            span += 360;
    } else {
        while (span >= 0)
            span -= 360;
    }
    // Qt takes arc angles in sixteenths of a degree.
    canvas.drawArc(box, qRound(start * 16), qRound(span * 16));
    canvas.drawPolygon(head);
}

void TSquare::DrawPreviewLetter(int cellSize, int baseline, QPainter &canvas, char letter)
{
    // Nothing is painted unless a preview is already under way and the letter differs from the one
    // shown; PreviewLetter is still updated when the clip below leaves nothing to paint.
    if (PreviewLetter == 0 || PreviewLetter == letter)
        return;
    PreviewLetter = letter;
    if (canvas.hasClipping() && canvas.clipBoundingRect().isEmpty())
        return;
    // The caller chose the brush and the pen, as the fill draws its own way.
    const int a = cellSize;
    // Corners given this way make the fill end just before Right and Bottom, so the rectangle
    // covers exactly the square's area.
    canvas.fillRect(QRect(QPoint(Rect.Left, Rect.Top), QPoint(Rect.Right - 1, Rect.Bottom - 1)),
                    canvas.brush());
    // The letter is centred in the cell without room for numbers and without YScale applied.
    if (letter != EmptyLetter)
        textOut(canvas, (Col - 1) * a + a / 2, (Row - 1) * a + (a - baseline) / 2,
                letterText(letter), true);
}
