#include "gridfixture.h"
#include "heapfill.h"
#include "indexedbitmap.h"
#include "puzzlefixture.h"
#include "unsetpixels.h"

#include "gridwright/core/history.h"
#include "gridwright/core/pasteimage.h"

#include "platform/error.h"
#include "platform/metafileplayer.h"
#include "platform/regularfile.h"
#include "testutil.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <set>

namespace {

TPasteImage &placeBitmap(TGrid &grid, int left, int top, int cols, int rows,
                         TArrowType arrow = atNone, QPoint arrowAt = {})
{
    auto image = std::make_unique<TPasteImage>();
    image->Data = bitmapBytes();
    TPasteImage &held = grid.AddImage(std::move(image));
    TImagePlacement p;
    p.LeftSq = left;
    p.TopSq = top;
    p.WidthSq = cols;
    p.HeightSq = rows;
    p.ArrowType = arrow;
    p.GridX = arrow != atNone ? arrowAt.x() : left;
    p.GridY = arrow != atNone ? arrowAt.y() : top;
    grid.PlaceImage(p, held);
    return held;
}

QByteArray pngBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The picture over a grid of 2 x 2 squares of 20 pixels, on white.
QImage shownOnGrid(const TPasteImage &image)
{
    auto grid = gridFromRows({ "..", ".." });
    grid->SetMetrics(20);
    TPasteImage &held = grid->AddImage(std::make_unique<TPasteImage>(image));
    TImagePlacement whole;
    whole.WidthSq = whole.HeightSq = 2;
    grid->PlaceImage(whole, held);
    QImage shown(40, 40, QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        grid->DrawImages(painter);
    }
    return shown;
}

} // namespace

// The dialog lists Stretch, Centre, Top Left; files store Top Left 0,
// Stretch 1, Centre 2.
TEST(PasteImageModes, DialogChoicesAndStoredModesMapBothWays)
{
    const struct
    {
        int choice;
        TDisplayMode stored;
        bool stretch, center;
    } cases[] = {
        { pcStretch, dmStretch, true, false },
        { pcCentre, dmCentre, false, true },
        { pcTopLeft, dmTopLeft, false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(DisplayModeOfChoice(c.choice), c.stored);
        EXPECT_EQ(ChoiceOfDisplayMode(c.stored), c.choice);
        TPasteImage image;
        image.SetPasteChoice(c.choice);
        EXPECT_EQ(image.Stretch, c.stretch);
        EXPECT_EQ(image.Center, c.center);
        EXPECT_EQ(image.PasteChoice(), c.choice);

        // The stored number is the record's display-mode field.
        image.Data = bitmapBytes();
        QByteArray bytes;
        TStreamWriter out(bytes);
        image.WriteToStream(out);
        EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData() + 26), std::int32_t(c.stored));
        TStreamReader in(bytes);
        TPasteImage back;
        back.ReadFromStream(in, 15, 15);
        EXPECT_EQ(back.PasteChoice(), c.choice);
    }
}

TEST(PasteImageSize, SuggestedSpans)
{
    const struct
    {
        int pixels, cellSize, zoom, maximum, expected;
    } cases[] = {
        { 100, 25, 100, 15, 4 }, // 100 x 50 pixels on 25-pixel cells: 4 wide
        { 50, 25, 100, 15, 2 }, // ... and 2 high
        { 101, 25, 100, 15, 5 }, { 100, 50, 200, 15, 4 }, // zoomed in: the unzoomed cell counts
        { 1000, 25, 100, 6, 6 }, // kept to the room right of the cursor
        { 1, 25, 100, 15, 1 },   { 0, 25, 100, 15, 1 }, // an empty picture still takes a square
        { 30, 0, 100, 15, 15 }, // no cell size: a pixel a square, no division by zero
        { 30, 1, 400, 15, 15 }, // cell size x 100 smaller than the zoom
        { 30, 3, 0, 15, 1 }, // zoom 0 from a damaged file
        { 5, 25, 100, 0, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 px, cell %2, zoom %3")
                         .arg(c.pixels)
                         .arg(c.cellSize)
                         .arg(c.zoom)
                         .toStdString());
        EXPECT_EQ(SuggestedSpan(c.pixels, c.cellSize, c.zoom, c.maximum), c.expected);
    }
}

TEST(PasteImageSize, NewPlacementStartsAtTheCursorWithTheNaturalSize)
{
    TGrid grid(15, 15, QString());
    grid.SetCellSize(25);
    grid.MoveCursor(QPoint(13, 2));
    auto image = TPasteImage::FromBytes(pngBytes(100, 50), QStringLiteral("a.png"));
    const TImagePlacement p = grid.NewImagePlacement(*image, 96);
    EXPECT_EQ(p.LeftSq, 13);
    EXPECT_EQ(p.TopSq, 2);
    EXPECT_EQ(p.GridX, 13);
    EXPECT_EQ(p.GridY, 2);
    EXPECT_EQ(p.WidthMax, 3);
    EXPECT_EQ(p.HeightMax, 14);
    EXPECT_EQ(p.WidthSq, 3); // 4 wanted, 3 room
    EXPECT_EQ(p.HeightSq, 2);
    EXPECT_EQ(p.ArrowType, atNone);
    EXPECT_TRUE(p.Frame);
}

TEST(PasteImageSquares, PlacingCoversAndRemovingUncovers)
{
    auto grid = gridFromRows({ "ABC#.", "DEF..", ".....", "....." });
    TPasteImage &first = placeBitmap(*grid, 2, 1, 2, 2);
    EXPECT_EQ(rowsOf(*grid), QStringList({ "Acc#.", "Dcc..", ".....", "....." }));
    // Covered squares end words.
    EXPECT_EQ(grid->GetWord(QPoint(1, 1), true, false), QByteArray("A"));
    TPasteImage &second = placeBitmap(*grid, 3, 2, 2, 2);
    EXPECT_EQ(rowsOf(*grid), QStringList({ "Acc#.", "Dc2c.", "..cc.", "....." }));

    grid->RemoveImage(first);
    EXPECT_EQ(rowsOf(*grid), QStringList({ "A..#.", "D.cc.", "..cc.", "....." }));
    grid->RemoveImage(second);
    EXPECT_EQ(rowsOf(*grid), QStringList({ "A..#.", "D....", ".....", "....." }));
    EXPECT_TRUE(grid->Images.empty());
    // The uncovered squares take part in words again, their starts recomputed.
    for (int r = 1; r <= grid->Rows; ++r) {
        for (int c = 1; c <= grid->Cols; ++c)
            EXPECT_EQ(grid->SquareAt(c, r)->WordStarts, expectedWordStarts(*grid, c, r))
                << c << "," << r;
    }
    EXPECT_TRUE(grid->Modified);
}

TEST(PasteImageSquares, AClueSquareUnderAPictureIsReplaced)
{
    auto grid = gridFromRows({ "*....", "....." });
    const int arrowsBefore = grid->ArrowCount;
    placeBitmap(*grid, 1, 1, 2, 2);
    EXPECT_EQ(grid->SquareAt(1, 1)->SquareType, sqCovered);
    EXPECT_EQ(dynamic_cast<TClueSquare *>(grid->SquareAt(1, 1)), nullptr);
    EXPECT_EQ(grid->ArrowCount, arrowsBefore - 1);
}

TEST(PasteImageSquares, ArrowsAreCountedAndMustStartOnTheEdge)
{
    TGrid grid(6, 6, QString());
    TPasteImage &image = placeBitmap(grid, 2, 2, 3, 3, atRight, QPoint(4, 3));
    EXPECT_EQ(grid.ArrowCount, 1);
    EXPECT_EQ(image.ArrowCol, 4);

    const QStringList before = rowsOf(grid);
    const struct
    {
        const char *name;
        int left, top, width, height;
        TArrowType arrow;
        int x, y;
    } refused[] = {
        { "arrow inside, not on the edge", 1, 1, 3, 3, atDown, 2, 2 },
        { "arrow outside the picture", 1, 1, 2, 2, atDown, 5, 5 },
        { "picture off the right edge", 5, 1, 3, 1, atNone, 5, 1 },
        { "picture above the grid", 1, 0, 1, 1, atNone, 1, 0 },
        { "no squares", 1, 1, 0, 1, atNone, 1, 1 },
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        TImagePlacement p;
        p.LeftSq = c.left;
        p.TopSq = c.top;
        p.WidthSq = c.width;
        p.HeightSq = c.height;
        p.ArrowType = c.arrow;
        p.GridX = c.x;
        p.GridY = c.y;
        EXPECT_THROW(grid.ChangeImage(p, image), platform::Error);
        EXPECT_EQ(rowsOf(grid), before);
        EXPECT_EQ(image.LeftCol, 2);
        EXPECT_EQ(grid.ArrowCount, 1);
    }
    try {
        TImagePlacement p = grid.ImagePlacementOf(image);
        p.GridX = 3;
        grid.ChangeImage(p, image);
        FAIL();
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral(
                      "The position selected for the arrow must be on the edge of the picture"));
        EXPECT_EQ(e.caption(), QStringLiteral("Image"));
    }

    TImagePlacement moved = grid.ImagePlacementOf(image);
    moved.LeftSq = 4;
    moved.GridX = 6;
    moved.ArrowType = atNone;
    grid.ChangeImage(moved, image);
    EXPECT_EQ(grid.ArrowCount, 0);
    EXPECT_EQ(rowsOf(grid),
              QStringList({ "......", "...ccc", "...ccc", "...ccc", "......", "......" }));
    grid.RemoveImage(image);
    EXPECT_EQ(grid.ArrowCount, 0);
}

TEST(PasteImageCursor, TheCursorSkipsCoveredSquares)
{
    TGrid grid(5, 3, QString());
    grid.MoveCursor(QPoint(4, 2));
    placeBitmap(grid, 3, 1, 2, 2);
    // The square left of the picture's top left square.
    EXPECT_EQ(grid.CursorPos, QPoint(2, 1));
    grid.Advance();
    EXPECT_EQ(grid.CursorPos, QPoint(2, 1));
    grid.MoveCursor(QPoint(3, 2));
    EXPECT_EQ(grid.CursorPos, QPoint(2, 1));
    grid.KeyDown(Qt::Key_Down, {});
    EXPECT_EQ(grid.CursorPos, QPoint(2, 2));

    // A picture in column 1 sends the cursor home, the first free square.
    placeBitmap(grid, 1, 1, 2, 1);
    EXPECT_EQ(grid.CursorPos, QPoint(5, 1));
}

// The status bar showed the square the cursor had left when a picture in
// column 1 sent it home.
TEST(PasteImageCursor, TheStatusBarFollowsTheCursorAPictureMoves)
{
    struct StatusObserver : TGridObserver
    {
        QString text;
        void statusText(const QString &shown) override { text = shown; }
    };
    struct Case
    {
        int left;
        QString status;
    };
    for (const Case &c :
         { Case { 3, QStringLiteral("2 : 1") }, Case { 1, QStringLiteral("3 : 1") } }) {
        SCOPED_TRACE(c.left);
        TGrid grid(5, 3, QString());
        StatusObserver observer;
        grid.Observer = &observer;
        grid.MoveCursor(QPoint(4, 2));
        placeBitmap(grid, c.left, 1, 2, 2);
        EXPECT_EQ(observer.text.toStdString(), c.status.toStdString());
        EXPECT_EQ(observer.text.toStdString(),
                  QStringLiteral("%1 : %2")
                      .arg(grid.CursorPos.x())
                      .arg(grid.CursorPos.y())
                      .toStdString());
        grid.Observer = nullptr;
    }
}

TEST(PasteImageCursor, WithEverySquareCoveredTheCursorStaysAndEditsNothing)
{
    TGrid grid(3, 2, QString());
    grid.MoveCursor(QPoint(2, 2));
    placeBitmap(grid, 1, 1, 3, 2);
    EXPECT_EQ(grid.CursorPos, QPoint(2, 2));
    const QStringList covered = rowsOf(grid);
    grid.KeyDown(Qt::Key_Space, {});
    grid.KeyDown(Qt::Key_Delete, Qt::ControlModifier);
    grid.KeyDown(Qt::Key_Backspace, {});
    grid.GridKeyPress(QStringLiteral("A"));
    grid.SetCellSize(20);
    grid.MouseX = 30;
    grid.MouseY = 30;
    grid.GridDblClick();
    EXPECT_EQ(rowsOf(grid), covered);
    EXPECT_EQ(grid.History->Count(), 0);
}

TEST(PasteImageUndo, PicturesAreNotUndoneAndUndoSkipsWhatTheyCover)
{
    auto grid = gridFromRows({ "....", "...." });
    grid->MoveCursor(QPoint(1, 1));
    grid->GridKeyPress(QStringLiteral("A"));
    grid->GridKeyPress(QStringLiteral("B"));
    grid->GridKeyPress(QStringLiteral("C"));
    const int recorded = grid->History->Count();
    placeBitmap(*grid, 2, 1, 1, 2);
    EXPECT_EQ(grid->History->Count(), recorded);
    grid->MoveCursor(QPoint(4, 1));
    grid->Undo();
    // A and C go; B's square stays under the picture.
    EXPECT_EQ(rowsOf(*grid), QStringList({ ".c..", ".c.." }));
    EXPECT_EQ(grid->Images.size(), 1u);
    grid->Undo();
    EXPECT_EQ(grid->Images.size(), 1u);
    EXPECT_EQ(rowsOf(*grid), QStringList({ ".c..", ".c.." }));
}

TEST(PasteImageFlip, PicturesAndTheirArrowsFollowFlipPattern)
{
    TGrid grid(10, 6, QString());
    TPasteImage &image = placeBitmap(grid, 7, 2, 4, 2, atRight, QPoint(10, 3));
    grid.FlipPattern();
    ASSERT_EQ(grid.Cols, 6);
    EXPECT_EQ(image.LeftCol, 2);
    EXPECT_EQ(image.TopRow, 7);
    EXPECT_EQ(image.ColSpan, 2);
    EXPECT_EQ(image.RowSpan, 4);
    EXPECT_EQ(image.ArrowCol, 3);
    EXPECT_EQ(image.ArrowRow, 10);
    EXPECT_EQ(image.ArrowType, atDown);
    for (int r = 1; r <= grid.Rows; ++r) {
        for (int c = 1; c <= grid.Cols; ++c)
            EXPECT_EQ(grid.SquareAt(c, r)->SquareType == sqCovered, image.Covers(c, r))
                << c << "," << r;
    }
    // Transposing twice gives every arrow back.
    for (int t = 0; t < ArrowTypeCount; ++t)
        EXPECT_EQ(TransposedArrow(TransposedArrow(TArrowType(t))), t);
}

TEST(PasteImageFiles, KindsKeptOrConverted)
{
    const QByteArray png = pngBytes(3, 2);
    const QByteArray raw = placeableMetafileBytes().mid(22);
    const struct
    {
        const char *name;
        QByteArray bytes;
        TPictureKind kind;
        bool keptAsIs;
    } cases[] = {
        { "bitmap", bitmapBytes(), pkBitmap, true },
        { "placeable metafile", placeableMetafileBytes(), pkMetafile, true },
        { "enhanced metafile", enhancedMetafileBytes(), pkMetafile, true },
        { "metafile without its placeable header", raw, pkMetafile, false },
        { "PNG", png, pkBitmap, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto image = TPasteImage::FromBytes(c.bytes, QString::fromLatin1(c.name));
        EXPECT_EQ(image->Kind, c.kind);
        EXPECT_EQ(image->Data == c.bytes, c.keptAsIs);
        EXPECT_FALSE(image->PictureSize(96).isEmpty());
    }
    auto fromPng = TPasteImage::FromBytes(png, QStringLiteral("x.png"));
    EXPECT_TRUE(fromPng->Data.startsWith("BM"));
    EXPECT_EQ(fromPng->PictureSize(96), QSize(3, 2));
    auto wrapped = TPasteImage::FromBytes(raw, QStringLiteral("raw.wmf"));
    EXPECT_TRUE(TPasteImage::isPlaceableMetafile(wrapped->Data));
    EXPECT_EQ(wrapped->Data.mid(22), raw);

    for (const QByteArray &bad :
         { QByteArray("not a picture"), QByteArray("BM broken"), QByteArray() }) {
        EXPECT_THROW(TPasteImage::FromBytes(bad, QStringLiteral("bad")), platform::Error);
    }
    EXPECT_THROW(TPasteImage::FromFile(QStringLiteral("/nonexistent/picture.bmp")),
                 platform::Error);
    // Nor a FIFO, which would wait for a writer, or a device without end.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.bmp"));
    ASSERT_TRUE(makeFifo(fifo));
    const FifoReleaser releaser({ fifo });
    for (const QString &path : { fifo, QStringLiteral("/dev/zero") }) {
        try {
            TPasteImage::FromFile(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const platform::Error &e) {
            EXPECT_TRUE(e.message().endsWith(": Not a regular file")) << e.message().toStdString();
        }
    }
}

// A file that says it is empty but reads without end (files under /proc
// do) is read no further than a puzzle file may hold, and refused.
TEST(PasteImageFiles, AFileThatNeverEndsIsRefusedAtTheBoundOfAPuzzle)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("endless.bmp"));
    if (!makeEndlessLink(path))
        GTEST_SKIP() << "no endless file of size 0 to read here";
    try {
        TPasteImage::FromFile(path);
        ADD_FAILURE() << "read " << path.toStdString();
    } catch (const platform::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("File too large (more than %L1 bytes)")
                                             .arg(platform::MaxWholeFileBytes)))
            << e.message().toStdString();
    }
}

TEST(PasteImageFiles, ClipboardPictures)
{
    QMimeData ours;
    ours.setImageData(QImage(4, 4, QImage::Format_RGB32));
    ours.setData(QStringLiteral("image/x-wmf"), placeableMetafileBytes());
    EXPECT_TRUE(TPasteImage::CanPaste(&ours));
    // Our own metafile wins over the bitmap beside it.
    EXPECT_EQ(TPasteImage::FromMimeData(&ours)->Data, placeableMetafileBytes());

    QMimeData image;
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(Qt::green);
    image.setImageData(picture);
    auto pasted = TPasteImage::FromMimeData(&image);
    EXPECT_EQ(pasted->Kind, pkBitmap);
    EXPECT_EQ(pasted->PictureSize(96), QSize(5, 3));

    QMimeData text;
    text.setText(QStringLiteral("words"));
    EXPECT_FALSE(TPasteImage::CanPaste(&text));
    EXPECT_THROW(TPasteImage::FromMimeData(&text), platform::Error);
    EXPECT_THROW(TPasteImage::FromMimeData(nullptr), platform::Error);
}

// A bitmap may give its pixels colour indices past the table it carries;
// drawn as they are, such pixels would be looked up in whatever memory lies
// beyond the table. However the picture comes, inserted from a file, pasted
// or read from a puzzle, its bytes are kept as they are, its decoded image
// has no such pixel and draws the same every time: black for colours the
// table lacks.
TEST(PasteImageFiles, PixelsPastTheColourTableDrawBlack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("past.bmp"));
    ASSERT_TRUE(writeWholeFile(file, bitmapPastItsColours()));
    const QList<QRgb> white = { qRgb(255, 255, 255) };
    const QByteArray fourBits = bitmapFileOf(indexedDib(8, 8, 4, white, 0xFF));
    QMimeData pastedFile;
    pastedFile.setData(QStringLiteral("image/bmp"), fourBits);
    const QByteArray oneBit = bitmapFileOf(indexedDib(8, 8, 1, white, 0xFF));
    auto icon = std::make_unique<TPasteImage>();
    icon->Kind = pkIcon;
    {
        const QByteArray image
            = indexedDib(8, 16, 8, { qRgb(0, 0, 0), qRgb(255, 255, 255) }, 255).left(40 + 8 + 64)
            + QByteArray(32, '\0'); // the mask: every pixel shown
        icon->Data = le16(0) + le16(1) + le16(1) + QByteArray("\x08\x08\x02\x00", 4) + le16(1)
            + le16(8) + le32(image.size()) + le32(22) + image;
    }
    // A picture another program put on the clipboard, as Qt decoded it.
    QImage decoded(16, 16, QImage::Format_Indexed8);
    decoded.setColorTable({ qRgb(255, 255, 255), qRgb(255, 0, 0) });
    for (int i = 0; i < 256; ++i) // past what setPixel takes
        decoded.scanLine(i / 16)[i % 16] = uchar(std::max(i, 2));
    QMimeData pastedImage;
    pastedImage.setImageData(decoded);

    const QRgb black = qRgb(0, 0, 0);
    const struct
    {
        const char *name;
        std::unique_ptr<TPasteImage> image;
        QByteArray bytes; // what the puzzle keeps, when not converted
        QRgb pixel; // of the decoded image
        QRgb drawn; // on a white grid
    } cases[] = {
        { "a bitmap file inserted", TPasteImage::FromFile(file), bitmapPastItsColours(), black,
          black },
        { "four bits a pixel, pasted", TPasteImage::FromMimeData(&pastedFile), fourBits, black,
          black },
        { "one bit a pixel, one colour", TPasteImage::FromBytes(oneBit, QStringLiteral("one.bmp")),
          oneBit, black, black },
        // Qt gives an icon's colours the alpha of its mask.
        { "an icon read from a puzzle", std::move(icon), {}, 0, qRgb(255, 255, 255) },
        { "a picture pasted", TPasteImage::FromMimeData(&pastedImage), {}, black, black },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(c.image->Data, c.bytes);
        }
        const QImage &picture = c.image->Bitmap();
        ASSERT_FALSE(picture.isNull());
        EXPECT_LT(largestColourIndex(picture), picture.colorCount());
        std::set<QRgb> pixels;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                pixels.insert(picture.pixel(x, y));
        EXPECT_EQ(pixels, std::set<QRgb>({ c.pixel }));

        EXPECT_EQ(shownOnGrid(*c.image).pixel(20, 20), c.drawn);
    }
}

TEST(PasteImageFiles, MetafileSizesFromTheirHeaders)
{
    // 1000 x 500 hundredths of a millimetre at 2540 units per inch.
    EXPECT_EQ(platform::metafilePictureSize(placeableMetafileBytes(), 254), QSize(100, 50));
    // The enhanced metafile's frame is 2540 x 1270 hundredths of a millimetre.
    EXPECT_EQ(platform::metafilePictureSize(enhancedMetafileBytes(), 96), QSize(96, 48));
    QByteArray noInch = placeableMetafileBytes();
    noInch[14] = 0;
    noInch[15] = 0;
    EXPECT_TRUE(platform::metafilePictureSize(noInch, 96).isEmpty());
    EXPECT_TRUE(platform::metafilePictureSize(QByteArray("short"), 96).isEmpty());
}

namespace {

// A clipboard as another program fills it: the picture's bytes under its
// type, and the image Qt's clipboard decodes from them.
class DesktopClipboard : public QMimeData
{
public:
    DesktopClipboard(const QString &type, const QByteArray &bytes)
        : m_type(type), m_bytes(bytes) { }

    QStringList formats() const override
    {
        return { m_type, QStringLiteral("application/x-qt-image") };
    }
    bool hasFormat(const QString &mime) const override { return formats().contains(mime); }

protected:
    QVariant retrieveData(const QString &mime, QMetaType) const override
    {
        if (mime == m_type)
            return m_bytes;
        if (mime == QStringLiteral("application/x-qt-image"))
            return QImage::fromData(m_bytes);
        return {};
    }

private:
    QString m_type;
    QByteArray m_bytes;
};

QString mimeTypeOf(const QByteArray &file)
{
    if (file.startsWith("BM"))
        return QStringLiteral("image/bmp");
    if (file.startsWith("GIF"))
        return QStringLiteral("image/gif");
    return QStringLiteral("image/ico");
}

} // namespace

// A picture whose data leaves pixels unset (a bitmap cut short, run-length
// codes that end early or step past its edge, a GIF whose first picture
// covers part of its screen), inserted from a file, pasted from another
// program or read from a puzzle, in memory filled two ways: the same
// picture both times, what its data sets and every bit zero elsewhere (a
// picture that is not a bitmap is kept as one, drawn on white), and the
// same grid as that picture draws. An icon that lists more colours than a
// bitmap can is refused, or, read from a puzzle, shows nothing.
TEST(PasteImageFiles, PixelsTheDataDoesNotSetAreZeroHoweverThePictureComes)
{
    const QList<UnsetPixels> cases = unsetPixelsCases();
    const char *const roads[]
        = { "inserted from a file", "pasted from another program", "read from a puzzle" };
    const heapfill::NamedImages first = heapfill::imagesInMemoryFilledTwoWays([&] {
        QTemporaryDir dir;
        heapfill::NamedImages images;
        for (const char *road : roads) {
            for (const UnsetPixels &c : cases) {
                std::unique_ptr<TPasteImage> image;
                try {
                    if (road == roads[0]) {
                        const QString path = dir.filePath(QStringLiteral("picture"));
                        writeWholeFile(path, c.file);
                        image = TPasteImage::FromFile(path);
                    } else if (road == roads[1]) {
                        const DesktopClipboard clipboard(mimeTypeOf(c.file), c.file);
                        image = TPasteImage::FromMimeData(&clipboard);
                    } else if (!c.file.startsWith("GIF")) { // puzzles keep GIFs as bitmaps
                        image = std::make_unique<TPasteImage>();
                        image->Kind = c.file.startsWith("BM") ? pkBitmap : pkIcon;
                        image->Data = c.file;
                    }
                } catch (const platform::Error &) {
                }
                const QString name
                    = QStringLiteral("%1, %2").arg(QLatin1String(c.name), QLatin1String(road));
                images.append(
                    { name + QStringLiteral(", decoded"), image ? image->Bitmap() : QImage() });
                images.append(
                    { name + QStringLiteral(", drawn"), image ? shownOnGrid(*image) : QImage() });
            }
        }
        return images;
    });
    if (heapfill::inFilledChild())
        return;
    ASSERT_EQ(first.size(), 2 * std::size(roads) * cases.size());
    for (qsizetype r = 0; r < qsizetype(std::size(roads)); ++r) {
        for (qsizetype k = 0; k < cases.size(); ++k) {
            const UnsetPixels &c = cases[k];
            const qsizetype at = 2 * (r * cases.size() + k);
            SCOPED_TRACE(first[at].first.toStdString());
            const bool fromPuzzle = r == 2;
            if (fromPuzzle && c.file.startsWith("GIF"))
                continue; // a puzzle keeps no GIF
            QImage expected = c.expected;
            if (c.file.startsWith("GIF")) {
                // Kept as a bitmap of it drawn on white.
                expected = QImage(c.expected.size(), QImage::Format_RGB32);
                expected.fill(Qt::white);
                QPainter(&expected).drawImage(0, 0, c.expected);
            }
            const QImage &decoded = first[at].second;
            EXPECT_TRUE(decoded == expected) << heapfill::firstDifference(decoded, expected);
            // Refused, it is not drawn; an icon a puzzle holds that cannot be
            // decoded leaves its squares white.
            TPasteImage sound;
            sound.Data = expected.isNull() ? QByteArray() : soundBitmapFile(expected);
            const QImage shown = expected.isNull() && !fromPuzzle ? QImage() : shownOnGrid(sound);
            const QImage &drawn = first[at + 1].second;
            EXPECT_TRUE(drawn == shown) << heapfill::firstDifference(drawn, shown);
        }
    }
}
