/*
 * Places pictures over rectangles of squares, moves and removes them, and keeps the squares under
 * them in step. A square under a picture becomes covered, and its Letter counts how many further
 * pictures overlap it. PlaceImage raises that count and UncoverImageSquares lowers it, reopening
 * the square as an empty letter square only when its last picture goes. A placement is checked by
 * CheckImagePlacement before anything changes. ArrowCount follows the pictures that carry an
 * arrow, and the undo history is off while squares change.
 */
#include "grid.h"

#include "history.h"
#include "pasteimage.h"

#include "platform/error.h"

#include <algorithm>

namespace {

// Pictures are not part of the undo history: what they do to squares is
// never recorded.
class RecordingOff
{
public:
    // Keeps the previous Recording flag and restores it in the destructor, so nested uses and
    // exceptions leave the history as they found it.
    explicit RecordingOff(THistList &history) : m_history(history), m_was(history.Recording)
    {
        m_history.Recording = false;
    }
    ~RecordingOff() { m_history.Recording = m_was; }
    // Copying is barred, since a copy would restore the flag a second time.
    RecordingOff(const RecordingOff &) = delete;
    RecordingOff &operator=(const RecordingOff &) = delete;

private:
    THistList &m_history;
    bool m_was;
};

} // namespace

TImagePlacement TGrid::NewImagePlacement(const TPasteImage &image, int pixelsPerInch) const
{
    TImagePlacement p;
    p.LeftMax = Cols;
    p.TopMax = Rows;
    // A new picture starts at the cursor and can reach only as far as the right and bottom edges:
    // cursor column 4 in a 15-column grid allows 12 columns.
    p.WidthMax = Cols - CursorPos.x() + 1;
    p.HeightMax = Rows - CursorPos.y() + 1;
    const QSize size = image.PictureSize(pixelsPerInch);
    p.WidthSq = SuggestedSpan(size.width(), CellSize, Zoom, p.WidthMax);
    p.HeightSq = SuggestedSpan(size.height(), CellSize, Zoom, p.HeightMax);
    // The arrow position starts on the picture's top-left square.
    p.LeftSq = p.GridX = CursorPos.x();
    p.TopSq = p.GridY = CursorPos.y();
    return p;
}

TImagePlacement TGrid::ImagePlacementOf(const TPasteImage &image) const
{
    TImagePlacement p;
    p.LeftMax = Cols;
    p.TopMax = Rows;
    p.WidthMax = Cols - image.LeftCol + 1;
    p.HeightMax = Rows - image.TopRow + 1;
    p.LeftSq = image.LeftCol;
    p.TopSq = image.TopRow;
    p.WidthSq = image.ColSpan;
    p.HeightSq = image.RowSpan;
    p.PasteMode = image.PasteChoice();
    p.Frame = image.HasBorder;
    p.ArrowType = image.ArrowType;
    // Without an arrow, the arrow position is the picture's top-left square.
    p.GridX = image.ArrowType != atNone ? image.ArrowCol : image.LeftCol;
    p.GridY = image.ArrowType != atNone ? image.ArrowRow : image.TopRow;
    return p;
}

TPasteImage &TGrid::AddImage(std::unique_ptr<TPasteImage> image)
{
    Images.push_back(std::move(image));
    return *Images.back();
}

void TGrid::CheckImagePlacement(const TImagePlacement &p) const
{
    // The range first .. first + span - 1 must lie within 1 .. count; qint64 keeps first + span
    // from overflowing.
    auto fits = [](qint64 first, qint64 span, int count) {
        return first >= 1 && span >= 1 && first + span - 1 <= count;
    };
    if (!fits(p.LeftSq, p.WidthSq, Cols) || !fits(p.TopSq, p.HeightSq, Rows))
        throw platform::Error(QStringLiteral("The picture must lie inside the grid"),
                              QStringLiteral("Image"));
    if (p.ArrowType >= ArrowTypeCount || p.PasteMode < pcStretch || p.PasteMode > pcTopLeft)
        throw platform::Error(QStringLiteral("Unknown picture settings"), QStringLiteral("Image"));
    // An arrow's square must lie inside the picture's rectangle, and ArrowOnEdge must accept it.
    if (p.ArrowType != atNone
        && (p.GridX < p.LeftSq || p.GridX >= p.LeftSq + p.WidthSq || p.GridY < p.TopSq
            || p.GridY >= p.TopSq + p.HeightSq || !p.ArrowOnEdge()))
        throw platform::Error(
            QStringLiteral(
                "The position selected for the arrow must be on the edge of the picture"),
            QStringLiteral("Image"));
}

void TGrid::PlaceImage(const TImagePlacement &p, TPasteImage &image)
{
    // A refused placement throws here, before anything changes.
    CheckImagePlacement(p);
    ClearSelection();
    image.AutoSize = false;
    if (p.ArrowType != image.ArrowType) {
        // ArrowCount goes up by 1 when an arrow is added and down by 1 when one is taken away; a
        // change between arrow kinds leaves it as it is.
        ArrowCount += (p.ArrowType != atNone ? 1 : 0) - (image.ArrowType != atNone ? 1 : 0);
        image.ArrowType = p.ArrowType;
    }
    image.ArrowCol = p.GridX;
    image.ArrowRow = p.GridY;
    image.SetPasteChoice(p.PasteMode);
    image.HasBorder = p.Frame;
    image.LeftCol = p.LeftSq;
    image.TopRow = p.TopSq;
    image.ColSpan = p.WidthSq;
    image.RowSpan = p.HeightSq;
    {
        RecordingOff off(*History);
        for (int r = image.TopRow; r < image.TopRow + image.RowSpan; ++r) {
            for (int c = image.LeftCol; c < image.LeftCol + image.ColSpan; ++c) {
                TSquare *s = SquareAt(c, r);
                if (s->SquareType == sqCovered) {
                    // Another picture already covers this square, so its overlap count in Letter
                    // grows by one.
                    s->Letter = char(std::uint8_t(s->Letter) + 1);
                } else {
                    // Its letter and type are lost; a clue square is replaced.
                    MakeVoid(*s);
                    // After MakeVoid, s may no longer be the square held at this place, so it is
                    // fetched again.
                    s = SquareAt(c, r);
                    s->SquareType = sqCovered;
                    // 0 means this picture is the only one over the square.
                    s->Letter = 0;
                }
                notifySquareChanged(*s);
            }
        }
    }
    // Arrow drawing may reach into the squares around the arrow's square, so they are redrawn too.
    if (image.ArrowType != atNone)
        RedrawNeighbours(image.ArrowCol, image.ArrowRow);
    const QPoint beside(image.LeftCol - 1, image.TopRow);
    // The cursor moves to the square left of the picture when that square is not covered;
    // otherwise HomeCursor places it.
    if (image.LeftCol == 1 || SquareAt(beside)->SquareType == sqCovered)
        HomeCursor();
    else
        MoveCursor(beside);
}

void TGrid::UncoverImageSquares(const TPasteImage &image)
{
    RecordingOff off(*History);
    for (int r = image.TopRow; r < image.TopRow + image.RowSpan; ++r) {
        for (int c = image.LeftCol; c < image.LeftCol + image.ColSpan; ++c) {
            // CheckedSquareAt keeps a stored range that runs off the grid from reading outside it.
            TSquare *s = CheckedSquareAt(c, r);
            // A square a damaged file left uncovered under the picture keeps
            // what it is: only a covered square counts pictures in Letter.
            if (!s || s->SquareType != sqCovered)
                continue;
            // Another picture still covers the square, so only the count drops.
            if (std::uint8_t(s->Letter) > 0) {
                s->Letter = char(std::uint8_t(s->Letter) - 1);
            } else {
                // The last picture has gone: the square reopens as an empty letter square, its
                // lines return and the word starts around it are recomputed.
                s->SquareType = sqLetter;
                s->Letter = EmptyLetter;
                AdjustSquareRect(*s);
                UpdateWordStarts(QPoint(c, r));
            }
            // The neighbours are redrawn as well, since AdjustSquareRect may have moved their
            // edges.
            RedrawNeighbours(c, r);
        }
    }
    // Contains skips an arrow position that lies outside the grid.
    if (image.ArrowType != atNone && Contains(image.ArrowCol, image.ArrowRow))
        RedrawNeighbours(image.ArrowCol, image.ArrowRow);
}

void TGrid::ChangeImage(const TImagePlacement &p, TPasteImage &image)
{
    // Checked before the old squares are uncovered, so a refusal changes
    // nothing.
    CheckImagePlacement(p);
    Modified = true;
    UncoverImageSquares(image);
    // The old squares each lose one count before the new ones gain one; PlaceImage checks the
    // placement once more.
    PlaceImage(p, image);
}

void TGrid::RemoveImage(TPasteImage &image)
{
    // The picture is found by address; one not held by this grid is ignored.
    const auto it = std::find_if(Images.begin(), Images.end(),
                                 [&image](const auto &held) { return held.get() == &image; });
    if (it == Images.end())
        return;
    if (image.ArrowType != atNone)
        --ArrowCount;
    // Squares are uncovered before erase, because erase destroys the picture that image refers to.
    UncoverImageSquares(image);
    Images.erase(it);
    Modified = true;
}

TPasteImage *TGrid::ImageAt(int x, int y) const
{
    // The last picture is drawn on top.
    for (auto it = Images.rbegin(); it != Images.rend(); ++it) {
        const QRect r = (*it)->GetCellRect(CellSize, *this);
        if (r.contains(x, y))
            return it->get();
    }
    return nullptr;
}
