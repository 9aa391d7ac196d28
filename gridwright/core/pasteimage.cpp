#include "pasteimage.h"

#include "grid.h"
#include "puzzlestream.h"

#include <QtEndian>

namespace {

// The stored display mode numbers the choices differently from the dialog.
enum DisplayMode : std::int32_t { dmTopLeft = 0, dmStretch = 1, dmCentre = 2 };

bool spanFits(std::int32_t first, std::int32_t span, int count)
{
    return first >= 1 && span >= 1 && qint64(first) + span - 1 <= count;
}

std::uint32_t uint32At(const QByteArray &data, qsizetype pos)
{
    return qFromLittleEndian<std::uint32_t>(data.constData() + pos);
}

} // namespace

bool TPasteImage::isEnhancedMetafile(const QByteArray &data)
{
    return data.size() >= 44 && uint32At(data, 0) == 1 && data.mid(40, 4) == " EMF";
}

bool TPasteImage::isPlaceableMetafile(const QByteArray &data)
{
    return data.size() >= 22 && uint32At(data, 0) == 0x9AC6CDD7u;
}

qsizetype TPasteImage::iconImageLength(const QByteArray &data)
{
    // ICONDIR: reserved 0, type 1, count; then 16-byte entries whose last
    // two fields are the image's size and offset.
    if (data.size() < 6 || qFromLittleEndian<std::uint16_t>(data.constData()) != 0
        || qFromLittleEndian<std::uint16_t>(data.constData() + 2) != 1)
        return -1;
    const int count = qFromLittleEndian<std::uint16_t>(data.constData() + 4);
    qint64 end = 6 + qint64(count) * 16;
    if (count == 0 || end > data.size())
        return -1;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + qsizetype(i) * 16;
        end = std::max(end, qint64(uint32At(data, entry + 12)) + uint32At(data, entry + 8));
    }
    return end <= data.size() ? qsizetype(end) : -1;
}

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
    if (ArrowType != atNone && (ArrowCol < 1 || ArrowCol > cols || ArrowRow < 1 || ArrowRow > rows))
        throw EReadError("picture arrow outside the grid");
    const std::int32_t mode = in.readInt32();
    if (mode < dmTopLeft || mode > dmCentre)
        throw EReadError("unknown display mode");
    Stretch = mode == dmStretch;
    Center = mode == dmCentre;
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
    out.writeInt32(Stretch ? dmStretch : Center ? dmCentre : dmTopLeft);
    out.writeInt32(Kind);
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

void TGrid::HomeCursor()
{
    for (const auto &square : Squares) {
        if (square->SquareType != sqCovered) {
            CursorPos = QPoint(square->Col, square->Row);
            notifyCursorMoved();
            return;
        }
    }
}
