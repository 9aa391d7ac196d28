/*
 * Paints clue squares and the arrows that point from a square into its neighbours. Draw picks a
 * fill from selection and the square's own format, then writes its clue lines stacked about the
 * square's middle, drawing each "-" line as a rule. Redraw may first paint the background, using
 * the window colour when the colour found is none, then calls Draw. DrawArrows draws a head at the
 * near edge of each neighbour its bits name. For bent arrows it draws a short stroke along the
 * neighbour, ending in a head turned across it. Vertical coordinates are multiplied by the grid's
 * YScale throughout; horizontal ones never are.
 */
#include "cluearrows.h"

#include "grid.h"
#include "gridcanvas.h"
#include "gridhost.h"

#include "platform/codepage.h"

#include <QPainter>

using namespace gridcanvas;

void TClueSquare::Draw(int cellSize, int /*baseline*/, QPainter &canvas)
{
    const TGrid &grid = *Grid;
    // Nothing is drawn in the solution view, neither background nor text.
    if (grid.SolutionView)
        return;
    const TGridHost &host = gridHost();
    const int a = cellSize;
    const int y = grid.YScale;
    TColor textColor = grid.GridFontColor;
    TColor fill = clNone;
    // Selection wins. Without its own format, a square takes the grid's clue-square colour. With
    // it, the square's background is used unless it is the default, and on screen a fill of none
    // becomes the window colour.
    if (Selected) {
        fill = host.SelectedBackground();
        textColor = host.SelectedForeground();
    } else if (!(Flags & sfOwnFormat)) {
        fill = grid.ClueSquareColor;
    } else {
        fill = BackgroundColor == clDefault ? grid.ClueSquareColor : BackgroundColor;
        if (grid.DrawingOnScreen && fill == clNone)
            fill = host.WindowColor();
        if (TextColor != clDefault)
            textColor = TextColor;
    }
    if (fill != clNone)
        fillRect(canvas, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, fill);

    // Five lines fill the square; fewer are centred, more run over its edges.
    const int h = -(y * (Rect.Bottom - Rect.Top)) / 5;
    // For example, a 50-pixel square with YScale 1 gives h = -10. Three lines give v = 10, so they
    // are placed at Top+10, Top+20 and Top+30; five lines give v = 0.
    const int v = (int(AClueLines.size()) - 5) * h / 2;
    // In the puzzle view, a square marked BlankInPuzzle keeps its fill but shows no text.
    if (!(grid.PuzzleView && BlankInPuzzle)) {
        canvas.save();
        QFont font = canvas.font();
        font.setPixelSize(fontPixels(h));
        canvas.setFont(font);
        canvas.setPen(toQColor(textColor));
        for (int i = 1; i <= AClueLines.size(); ++i) {
            const QByteArray &line = AClueLines[i - 1];
            // A "-" line becomes a rule a/10 below that line's position, inset a/7 from each side
            // of the column. The text pen is set again afterwards for the lines that follow.
            if (line == "-") {
                const int ruleY = (y * Rect.Top + v + a / 10 - h * (i - 1)) * y;
                QPen pen(toQColor(textColor));
                pen.setWidth(a / 50);
                canvas.setPen(pen);
                canvas.drawLine((Col - 1) * a + a / 7, ruleY, Col * a - a / 7, ruleY);
                canvas.setPen(toQColor(textColor));
            } else {
                // x is the middle of the column; the stored bytes are turned into text with the
                // default code page.
                textOut(canvas, (Col - 1) * a + a / 2, (y * Rect.Top + v - h * (i - 1)) * y,
                        platform::defaultCodePage().toQString(line), true);
            }
        }
        // save and restore give the caller back its own font and pen.
        canvas.restore();
    }
    // Bars are drawn after the text so that they lie on top of it.
    if (LeftBar)
        DrawLeftBar(a, canvas);
    if (TopBar)
        DrawTopBar(a, canvas);
}

void TClueSquare::Redraw(int cellSize, QPainter &canvas)
{
    if (SquareType == sqCovered || Grid->SolutionView)
        return;
    // Only when Draw's own rule might leave the square unfilled (not selected, no own format, grid
    // not marked ClueSquareColored) is the background painted here first.
    if (!Selected && !(Flags & sfOwnFormat) && !Grid->ClueSquareColored) {
        TColor color = BackgroundColor == clDefault ? Grid->ClueSquareColor : BackgroundColor;
        if (color == clNone)
            color = gridHost().WindowColor();
        fillRect(canvas, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, color);
    }
    Draw(cellSize, 0, canvas);
}

namespace {

enum class Heading { Up, Down, Left, Right };

// A filled head with its base centred on (x, y).
void drawHead(QPainter &canvas, const TGrid &grid, int x, int y, Heading heading)
{
    // w is half the base and h the length; for example, CellSize 30 gives w = 2 and h = 7. Up and
    // Down lengths follow YScale; Left and Right ones do not.
    const int w = grid.CellSize / 15;
    const int h = grid.CellSize / 4;
    const int ys = grid.YScale;
    QPolygon head;
    switch (heading) {
    case Heading::Up:
        head << QPoint(x - w, y) << QPoint(x + w, y) << QPoint(x, y - h * ys);
        break;
    case Heading::Down:
        head << QPoint(x - w, y) << QPoint(x + w, y) << QPoint(x, y + h * ys);
        break;
    case Heading::Left:
        head << QPoint(x, y - w) << QPoint(x, y + w) << QPoint(x - h, y);
        break;
    case Heading::Right:
        head << QPoint(x, y - w) << QPoint(x, y + w) << QPoint(x + h, y);
        break;
    }
    canvas.drawPolygon(head);
}

bool has(std::uint16_t arrowSet, TArrowType type)
{
    // Bit n of arrowSet stands for arrow type n.
    return arrowSet & (1u << type);
}

} // namespace

void DrawArrows(QPainter &canvas, const TSquare &square, std::uint16_t arrowSet, int rightOffset,
                int leftOffset)
{
    const TGrid &grid = *square.Grid;
    const int a = grid.CellSize;
    const int y = grid.YScale;
    const int c = square.Col;
    const int r = square.Row;
    const TRect &rect = square.Rect;
    // No arrow is drawn toward a neighbour for which CheckedSquareAt gives no square.
    const TSquare *above = grid.CheckedSquareAt(c, r - 1);
    const TSquare *below = grid.CheckedSquareAt(c, r + 1);
    const TSquare *left = grid.CheckedSquareAt(c - 1, r);
    const TSquare *right = grid.CheckedSquareAt(c + 1, r);
    const int middle = (c - 1) * a + a / 2;

    if (above && has(arrowSet, atUp))
        drawHead(canvas, grid, middle, above->Rect.Bottom, Heading::Up);
    // Side heads sit on the row's middle, moved by a quarter cell per unit of offset; for example,
    // a = 40 and rightOffset 1 lower the head by 10 (times y).
    if (right && has(arrowSet, atRight))
        drawHead(canvas, grid, right->Rect.Left, ((r - 1) * a + a / 2 + rightOffset * (a / 4)) * y,
                 Heading::Right);
    if (left && has(arrowSet, atLeft))
        drawHead(canvas, grid, left->Rect.Right, ((r - 1) * a + a / 2 + leftOffset * (a / 4)) * y,
                 Heading::Left);
    if (below && has(arrowSet, atDown))
        drawHead(canvas, grid, middle, below->Rect.Top, Heading::Down);

    // Of each bent pair only the first member set is drawn.
    auto vertical = [&](int x, int from, int to, Heading heading) {
        canvas.drawLine(x, from, x, to);
        drawHead(canvas, grid, x, to, heading);
    };
    auto horizontal = [&](int yLine, int from, int to, Heading heading) {
        canvas.drawLine(from, yLine, to, yLine);
        drawHead(canvas, grid, to, yLine, heading);
    };
    // A bent arrow leaves the shared edge and runs half a cell into the neighbour, an eighth of a
    // cell in from one side. For example, with r = 3, a = 40 and y = 1, it runs from 80 to 60, and
    // atUpLeft ends there with a head pointing left.
    if (above) {
        const int from = a * (r - 1) * y;
        const int to = ((r - 1) * a - a / 2) * y;
        if (has(arrowSet, atUpLeft))
            vertical(rect.Right - a / 8, from, to, Heading::Left);
        else if (has(arrowSet, atUpRight))
            vertical(rect.Left + a / 8, from, to, Heading::Right);
    }
    if (below) {
        const int from = a * r * y;
        const int to = (r * a + a / 2) * y;
        if (has(arrowSet, atDownLeft))
            vertical(rect.Right - a / 8, from, to, Heading::Left);
        else if (has(arrowSet, atDownRight))
            vertical(rect.Left + a / 8, from, to, Heading::Right);
    }
    // Horizontal strokes go from the square's left edge half a cell further left. An up head runs
    // an eighth of a cell above the bottom, a down head an eighth below the top.
    if (left) {
        const int from = (c - 1) * a;
        const int to = (c - 1) * a - a / 2;
        if (has(arrowSet, atLeftUp))
            horizontal(rect.Bottom - (a * y) / 8, from, to, Heading::Up);
        else if (has(arrowSet, atLeftDown))
            horizontal(rect.Top + (a * y) / 8, from, to, Heading::Down);
    }
    if (right) {
        const int from = c * a;
        const int to = c * a + a / 2;
        if (has(arrowSet, atRightUp))
            horizontal(rect.Bottom - (a * y) / 8, from, to, Heading::Up);
        else if (has(arrowSet, atRightDown))
            horizontal(rect.Top + (a * y) / 8, from, to, Heading::Down);
    }
}
