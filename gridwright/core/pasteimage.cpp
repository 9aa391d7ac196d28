/*
 * Turns picture files, clipboard data and puzzle-file records into TPasteImage objects, and places
 * them on the grid. FromFile and FromMimeData gather bytes and hand them to FromBytes, which keeps
 * metafiles and bitmaps as they are and re-encodes any other readable image as a bitmap file. The
 * dialog's TPasteChoice numbers and the file's TDisplayMode numbers meet only in the two
 * conversion functions, which PasteChoice, SetPasteChoice and the stream methods all go through.
 * StoredSize has to count exactly what WriteToStream writes.
 */
#include "pasteimage.h"

#include "grid.h"
#include "puzzlestream.h"

#include "platform/decodedimage.h"
#include "platform/error.h"
#include "platform/jpegpicture.h"
#include "platform/metafileplayer.h"
#include "platform/regularfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QtEndian>

#include <algorithm>

namespace {

// What our own grid pictures put on the clipboard, and the usual names of
// the other kinds.
constexpr char WmfMimeType[] = "image/x-wmf";
constexpr char EmfMimeType[] = "image/x-emf";
constexpr char BmpMimeType[] = "image/bmp";
// No more than a puzzle file may hold, or the puzzle could not be read
// back; well inside the int32 a stored length is.
constexpr qint64 MaxPictureBytes = platform::MaxWholeFileBytes;

// The title carried by the errors raised while inserting a picture from a file or from bytes.
QString insertCaption()
{
    return QStringLiteral("Insert image");
}

// A Windows bitmap file of the image; transparent parts become white, as
// the bitmap has no alpha channel that every reader honours. Empty when it
// cannot be written.
QByteArray bitmapFileOf(const QImage &picture)
{
    QImage opaque(picture.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished drawing into opaque before
        // the image is saved.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, picture);
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // An empty array tells callers the encoding failed, since a written BMP file is never empty.
    return opaque.save(&out, "BMP") ? out.data() : QByteArray();
}

// The picture types whose bytes Qt's clipboard turns into an image, in the
// order it tries them: PNG, then every type it reads. They are read here
// instead, so that a JPEG among them is read under its bounds.
QStringList clipboardPictureTypes()
{
    // PNG leads so it is taken before any other encoding of the same picture; the rest follow the
    // order Qt lists its readable formats, each named image/ plus the lowercased format name, so
    // jpeg becomes image/jpeg.
    QStringList types { QStringLiteral("image/png") };
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        types << QStringLiteral("image/") + QString::fromLatin1(format.toLower());
    return types;
}

// The bytes of the first of those types the clipboard holds; empty when it
// holds none.
QByteArray clipboardPictureBytes(const QMimeData &data)
{
    // A type that is present but holds no bytes is passed over, so a later type can still supply
    // the picture.
    for (const QString &type : clipboardPictureTypes()) {
        if (data.hasFormat(type)) {
            QByteArray bytes = data.data(type);
            if (!bytes.isEmpty())
                return bytes;
        }
    }
    return {};
}

// Whether first..first+span-1 lies in 1..count; the sum is taken in 64 bits so a huge span read
// from a file cannot wrap. Example: first 14, span 2, count 15 ends at 15 and fits; span 3 would
// end at 16 and fail.
bool spanFits(std::int32_t first, std::int32_t span, int count)
{
    return first >= 1 && span >= 1 && qint64(first) + span - 1 <= count;
}

// Reads four little-endian bytes at pos; callers must already have checked that pos + 4 lies
// within data.
std::uint32_t uint32At(const QByteArray &data, qsizetype pos)
{
    return qFromLittleEndian<std::uint32_t>(data.constData() + pos);
}

} // namespace

// Any number outside the three choices falls back to top-left; for instance pcCentre (1) becomes
// dmCentre (2) and pcTopLeft (2) becomes dmTopLeft (0).
TDisplayMode DisplayModeOfChoice(int choice)
{
    switch (choice) {
    case pcStretch:
        return dmStretch;
    case pcCentre:
        return dmCentre;
    default:
        return dmTopLeft;
    }
}

// The inverse mapping; a mode outside the three known values also yields top-left.
int ChoiceOfDisplayMode(TDisplayMode mode)
{
    switch (mode) {
    case dmStretch:
        return pcStretch;
    case dmCentre:
        return pcCentre;
    default:
        return pcTopLeft;
    }
}

// Each case swaps a pair, so transposing twice gives the original arrow back; atNone, and any
// value outside the enum, yields atNone.
TArrowType TransposedArrow(TArrowType type)
{
    switch (type) {
    case atUpLeft:
        return atLeftUp;
    case atLeftUp:
        return atUpLeft;
    case atUp:
        return atLeft;
    case atLeft:
        return atUp;
    case atUpRight:
        return atLeftDown;
    case atLeftDown:
        return atUpRight;
    case atRightUp:
        return atDownLeft;
    case atDownLeft:
        return atRightUp;
    case atRight:
        return atDown;
    case atDown:
        return atRight;
    case atRightDown:
        return atDownRight;
    case atDownRight:
        return atRightDown;
    case atNone:
        break;
    }
    return atNone;
}

int SuggestedSpan(int pictureLength, int cellSize, int zoom, int maximum)
{
    // A cell of less than a pixel at zoom 100 still counts one pixel, so a
    // tiny cell never divides by zero.
    const qint64 unit = std::max<qint64>(qint64(cellSize) * 100 / std::max(zoom, 1), 1);
    // Ceiling division: cellSize 30 at zoom 150 gives a unit of 20 pixels, so a picture 41 pixels
    // long spans 40 / 20 + 1 = 3 squares, one of 40 pixels spans 2, and a length of 0 still gives
    // 1.
    const qint64 span = (qint64(pictureLength) - 1) / unit + 1;
    // A maximum below 1 is treated as 1, so the clamp always has a valid range.
    return int(std::clamp<qint64>(span, 1, std::max(maximum, 1)));
}

bool TImagePlacement::ArrowOnEdge() const
{
    // The arrow's start square must sit in the first or last column or row of the covered
    // rectangle; with LeftSq 3 and WidthSq 4 that means GridX is 3 or 6, whatever GridY is.
    return ArrowType == atNone || GridX == LeftSq || GridX == LeftSq + WidthSq - 1 || GridY == TopSq
        || GridY == TopSq + HeightSq - 1;
}

bool TPasteImage::isEnhancedMetafile(const QByteArray &data)
{
    return platform::isEnhancedMetafile(data);
}

bool TPasteImage::isPlaceableMetafile(const QByteArray &data)
{
    return platform::isPlaceableMetafile(data);
}

std::unique_ptr<TPasteImage> TPasteImage::FromBytes(const QByteArray &bytes, const QString &name)
{
    auto image = std::make_unique<TPasteImage>();
    // New pictures start with AutoSize set; ReadFromStream clears it for pictures read from a
    // puzzle.
    image->AutoSize = true;
    // The signature tests come before any general decoding, and every error thrown below names the
    // picture by name.
    if (platform::isPlaceableMetafile(bytes) || platform::isEnhancedMetafile(bytes)) {
        image->Kind = pkMetafile;
        image->Data = bytes;
    } else if (platform::isRawMetafile(bytes)) {
        image->Kind = pkMetafile;
        // A metafile lacking the placeable header is stored with one added, not as it was read.
        image->Data = platform::placeableFromRawMetafile(bytes);
    } else if (bytes.startsWith("BM") && !platform::imageFromData(bytes, "BMP").isNull()) {
        image->Kind = pkBitmap;
        image->Data = bytes;
    } else {
        // Any other format is decoded by platform::readPicture, which gets the raw bytes as well
        // as the reader and fills why with the reason shown on failure.
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        QString why;
        const QImage picture = platform::readPicture(reader, bytes, &why);
        if (picture.isNull())
            throw platform::Error(QStringLiteral("Cannot read the picture %1: %2").arg(name, why),
                                  insertCaption());
        image->Kind = pkBitmap;
        // The decoded image is kept as a BMP file, so a PNG or JPEG is stored re-encoded rather
        // than in its own bytes.
        image->Data = bitmapFileOf(picture);
        if (image->Data.isEmpty())
            throw platform::Error(
                QStringLiteral("Cannot keep the picture %1 as a bitmap").arg(name),
                insertCaption());
    }
    // Four bytes are held back because a metafile's stored length counts its own four bytes; a
    // Data of MaxPictureBytes - 4 keeps that length within MaxPictureBytes.
    if (image->Data.size() > MaxPictureBytes - 4)
        throw platform::Error(QStringLiteral("The picture %1 is too large").arg(name),
                              insertCaption());
    return image;
}

std::unique_ptr<TPasteImage> TPasteImage::FromFile(const QString &fileName)
{
    platform::RegularFile file(fileName, MaxPictureBytes);
    const QString name = QFileInfo(fileName).fileName();
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(
            QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString()),
            insertCaption());
    // The size is checked before the read, so an oversized file is refused without loading it;
    // this message uses the bare file name, while open and read errors show the full path.
    if (file.size() > MaxPictureBytes)
        throw platform::Error(QStringLiteral("The picture %1 is too large").arg(name),
                              insertCaption());
    const std::optional<QByteArray> bytes = file.readWhole();
    if (!bytes)
        throw platform::Error(
            QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()),
            insertCaption());
    // Only the bare file name goes on, so later errors name the picture without its folder.
    return FromBytes(*bytes, name);
}

std::unique_ptr<TPasteImage> TPasteImage::FromMimeData(const QMimeData *data)
{
    const QString name = QStringLiteral("on the clipboard");
    if (data) {
        // Our own metafile type comes first, then enhanced metafiles and bitmap files, whose bytes
        // FromBytes keeps unchanged; an empty entry is skipped.
        for (const char *type : { WmfMimeType, EmfMimeType, BmpMimeType }) {
            const QString mime = QString::fromLatin1(type);
            if (data->hasFormat(mime)) {
                const QByteArray bytes = data->data(mime);
                if (!bytes.isEmpty())
                    return FromBytes(bytes, name);
            }
        }
        // Next, the raw bytes of any image type Qt reads, so formats such as JPEG go through
        // FromBytes's reading path rather than Qt's clipboard conversion.
        const QByteArray bytes = clipboardPictureBytes(*data);
        if (!bytes.isEmpty())
            return FromBytes(bytes, name);
        // Last, an image Qt itself produced from the clipboard is encoded as a BMP file and passed
        // back through FromBytes, landing in its bitmap branch.
        if (data->hasImage()) {
            const QImage picture
                = platform::drawableImage(qvariant_cast<QImage>(data->imageData()));
            const QByteArray bitmap = picture.isNull() ? QByteArray() : bitmapFileOf(picture);
            if (!bitmap.isEmpty())
                return FromBytes(bitmap, name);
        }
    }
    // A null data pointer ends here just as a clipboard without any picture does.
    throw platform::Error(QStringLiteral("The clipboard holds no picture"),
                          QStringLiteral("Paste image"));
}

bool TPasteImage::CanPaste(const QMimeData *data)
{
    // Tests the same formats FromMimeData looks for, but only their presence: a true result does
    // not promise the bytes can be read, and FromMimeData may still throw.
    if (!data)
        return false;
    const QStringList types = clipboardPictureTypes();
    return data->hasImage() || data->hasFormat(QString::fromLatin1(WmfMimeType))
        || data->hasFormat(QString::fromLatin1(EmfMimeType))
        || data->hasFormat(QString::fromLatin1(BmpMimeType))
        || std::any_of(types.begin(), types.end(),
                       [data](const QString &type) { return data->hasFormat(type); });
}

QSize TPasteImage::PictureSize(int pixelsPerInch) const
{
    // Only metafiles use pixelsPerInch; bitmaps and icons report their own pixel dimensions.
    if (Kind == pkMetafile)
        return platform::metafilePictureSize(Data, pixelsPerInch);
    QBuffer buffer;
    buffer.setData(Data);
    // Any kind other than a bitmap is read as ICO; an invalid size from the reader becomes the
    // empty QSize.
    QImageReader reader(&buffer, Kind == pkBitmap ? "BMP" : "ICO");
    return reader.size().isValid() ? reader.size() : QSize();
}

const QImage &TPasteImage::Bitmap() const
{
    // The bytes are shared, not copied, so this compares no more than two
    // pointers while Data stays as it was.
    if (!m_bitmapFrom.isSharedWith(Data)) {
        // m_bitmapFrom shares Data's bytes to mark what m_bitmap was decoded from; reassigning or
        // modifying Data breaks the sharing and forces a new decode on the next call.
        m_bitmapFrom = Data;
        m_bitmap = Kind == pkMetafile
            ? QImage()
            : platform::imageFromData(Data, Kind == pkBitmap ? "BMP" : "ICO");
    }
    return m_bitmap;
}

int TPasteImage::PasteChoice() const
{
    // Stretch wins over Center when both are set; with neither, the choice is top-left.
    return ChoiceOfDisplayMode(Stretch ? dmStretch : Center ? dmCentre : dmTopLeft);
}

void TPasteImage::SetPasteChoice(int choice)
{
    // An unknown choice becomes top-left, leaving both flags false.
    const TDisplayMode mode = DisplayModeOfChoice(choice);
    Stretch = mode == dmStretch;
    Center = mode == dmCentre;
}

// Without a border, the picture reaches into the grid's outer line only where its last column or
// row is the grid's last.
QRect TPasteImage::GetCellRect(int a, const TGrid &grid) const
{
    const int lw = grid.LineWidth;
    // m is half the line width rounded up and k rounded down: with LineWidth 3, cell size 20,
    // LeftCol 2 and ColSpan 3, the edges 20 and 80 become 22 and 79 with a border; without one, in
    // a 4-column grid, right grows to 82.
    const int m = (lw + 1) / 2;
    const int k = lw / 2;
    int left = (LeftCol - 1) * a;
    int top = (TopRow - 1) * a;
    int right = left + ColSpan * a;
    int bottom = top + RowSpan * a;
    if (HasBorder) {
        left += m;
        top += m;
        right -= k;
        bottom -= k;
    } else {
        if (LeftCol + ColSpan == grid.Cols + 1)
            right += m;
        if (TopRow + RowSpan == grid.Rows + 1)
            bottom += m;
    }
    const int y = grid.YScale;
    // Only the vertical position is scaled by YScale; the smaller of the two scaled edges is the
    // top, while the height stays the unscaled bottom - top.
    return QRect(QPoint(left, std::min(top * y, bottom * y)), QSize(right - left, bottom - top));
}

bool TPasteImage::Covers(int col, int row) const
{
    // Half-open on both axes: LeftCol 3 with ColSpan 2 covers columns 3 and 4 only.
    return col >= LeftCol && col < LeftCol + ColSpan && row >= TopRow && row < TopRow + RowSpan;
}

qsizetype TPasteImage::iconImageLength(const QByteArray &data)
{
    // ICONDIR: reserved 0, type 1, count; then 16-byte entries whose last
    // two fields are the image's size and offset.
    if (data.size() < 6 || qFromLittleEndian<std::uint16_t>(data.constData()) != 0
        || qFromLittleEndian<std::uint16_t>(data.constData() + 2) != 1)
        return -1;
    const int count = qFromLittleEndian<std::uint16_t>(data.constData() + 4);
    // end starts just past the directory and grows to the furthest byte any entry's image reaches;
    // one entry of size 1000 at offset 22 gives max(22, 1022) = 1022.
    qint64 end = 6 + qint64(count) * 16;
    if (count == 0 || end > data.size())
        return -1;
    // Each entry lies inside the directory already checked against data.size(), so uint32At stays
    // within data; the sums are 64-bit and cannot wrap.
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + qsizetype(i) * 16;
        end = std::max(end, qint64(uint32At(data, entry + 12)) + uint32At(data, entry + 8));
    }
    // A directory pointing past the available bytes makes the whole icon image invalid.
    return end <= data.size() ? qsizetype(end) : -1;
}

// Fields are read in the order WriteToStream writes them; members read before a throw stay
// changed.
void TPasteImage::ReadFromStream(TStreamReader &in, int cols, int rows)
{
    LeftCol = in.readInt32();
    TopRow = in.readInt32();
    ColSpan = in.readInt32();
    RowSpan = in.readInt32();
    if (!spanFits(LeftCol, ColSpan, cols) || !spanFits(TopRow, RowSpan, rows))
        throw EReadError("picture outside the grid");
    HasBorder = in.readBool();
    ArrowType = TArrowType(in.readEnum(ArrowTypeCount));
    ArrowCol = in.readInt32();
    ArrowRow = in.readInt32();
    // The arrow's square is checked only when there is an arrow, so a record without one may hold
    // any position.
    if (ArrowType != atNone && (ArrowCol < 1 || ArrowCol > cols || ArrowRow < 1 || ArrowRow > rows))
        throw EReadError("picture arrow outside the grid");
    const std::int32_t mode = in.readInt32();
    if (mode < dmTopLeft || mode > dmCentre)
        throw EReadError("unknown display mode");
    // The file's mode number is turned into the dialog's numbering so that Stretch and Center end
    // up set exactly as SetPasteChoice sets them.
    SetPasteChoice(ChoiceOfDisplayMode(TDisplayMode(mode)));
    AutoSize = false;

    const std::int32_t kind = in.readInt32();
    switch (kind) {
    case pkBitmap: {
        const std::int32_t n = in.readInt32();
        if (n < 0)
            throw EReadError("negative picture length");
        Data = in.readBytes(n);
        if (Data.size() < 14 || !Data.startsWith("BM"))
            throw EReadError("not a bitmap");
        break;
    }
    case pkMetafile: {
        // The length counts its own four bytes.
        const std::int32_t n = in.readInt32();
        if (n < 4)
            throw EReadError("bad metafile length");
        Data = in.readBytes(n - 4);
        if (!isEnhancedMetafile(Data) && !isPlaceableMetafile(Data))
            throw EReadError("not a metafile");
        break;
    }
    // fromRawData views the unread bytes without copying them, so the icon's directory is examined
    // in place before readBytes consumes exactly its length.
    case pkIcon: {
        // No length is stored: the icon's own directory tells it.
        const qsizetype n = iconImageLength(
            QByteArray::fromRawData(in.data().constData() + in.pos(), in.remaining()));
        if (n < 0)
            throw EReadError("not an icon");
        Data = in.readBytes(n);
        break;
    }
    default:
        throw EReadError("unknown picture kind");
    }
    // Assigned only once the bytes for that kind have been accepted; an unknown kind throws before
    // Kind is touched.
    Kind = TPictureKind(kind);
}

void TPasteImage::WriteToStream(TStreamWriter &out) const
{
    out.writeInt32(LeftCol);
    out.writeInt32(TopRow);
    out.writeInt32(ColSpan);
    out.writeInt32(RowSpan);
    out.writeBool(HasBorder);
    out.writeByte(ArrowType);
    out.writeInt32(ArrowCol);
    out.writeInt32(ArrowRow);
    // Stored in the file's numbering, the inverse of the conversion ReadFromStream applies.
    out.writeInt32(DisplayModeOfChoice(PasteChoice()));
    out.writeInt32(Kind);
    // Bitmaps store their length, metafiles their length plus four for the field itself, and icons
    // none, since ReadFromStream takes an icon's length from its own directory.
    switch (Kind) {
    case pkBitmap:
        out.writeInt32(std::int32_t(Data.size()));
        break;
    case pkMetafile:
        out.writeInt32(std::int32_t(Data.size() + 4));
        break;
    case pkIcon:
        break;
    }
    out.writeBytes(Data);
}

qint64 TPasteImage::StoredSize() const
{
    // Eight int32, a bool and a byte; then the length, which an icon has not.
    constexpr qint64 placement = 8 * 4 + 2;
    // Must track WriteToStream: 34 bytes of placement, 4 more for the length field of a bitmap or
    // metafile, then the bytes; a 1000-byte bitmap takes 1038.
    return placement + (Kind == pkIcon ? 0 : 4) + Data.size();
}

// Moves the cursor to the first square in Squares order that is not covered and reports the move;
// when every square is covered, the cursor stays where it was and nothing is reported.
void TGrid::HomeCursor()
{
    for (const auto &square : Squares) {
        if (square->SquareType != sqCovered) {
            CursorPos = QPoint(square->Col, square->Row);
            notifyCursorMoved();
            UpdateStatus();
            return;
        }
    }
}
