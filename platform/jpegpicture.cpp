#include "jpegpicture.h"

#include "decodedimage.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImageIOHandler>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>

// The JPEG library's headers need size_t and FILE declared first.
#include <jpeglib.h>
// After jpeglib.h: which of its messages there are depends on its settings.
#include <jerror.h>

namespace platform {

namespace {

// One reading: the library's state and what stopped it. The library calls
// back into the handlers below with the common part of its state, whose
// client_data leads here.
struct Reading
{
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    jpeg_progress_mgr progress {};
    std::jmp_buf stop;
    JpegPicture::Fault fault = JpegPicture::None;
};

Reading &readingOf(j_common_ptr info)
{
    return *static_cast<Reading *>(info->client_data);
}

// Leaves the library for good, back to the setjmp in decode; its caller
// destroys the library's state. The library allows this from any of its
// handlers.
[[noreturn]] void stop(j_common_ptr info, JpegPicture::Fault fault)
{
    Reading &reading = readingOf(info);
    reading.fault = fault;
    std::longjmp(reading.stop, 1);
}

// A fatal error: the file is not a JPEG the library reads.
[[noreturn]] void onError(j_common_ptr info)
{
    stop(info, JpegPicture::Unreadable);
}

// Warnings are the library's word for data it went on past: the end of the
// bytes (it supplies an end marker), coded data that ran out or makes no
// sense (it fills in zeros), bytes between markers (it skips them). Any of
// these stops the reading, but for bytes just before the end marker. Where the data ran into the
// end of the file, the file was cut short, whether or not its end marker was put back. The rest (a
// scan out of the usual order, an unknown version or colour transform) leave a picture the library
// decodes as it defines, at no more cost than the scans already bound; they are counted, and the
// reading goes on. Trace messages are not wanted.
void onMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    const auto *decoding = reinterpret_cast<j_decompress_ptr>(info);
    switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
        stop(info, JpegPicture::CutShort);
    case JWRN_HIT_MARKER:
        stop(info,
             decoding->unread_marker == JPEG_EOI ? JpegPicture::CutShort : JpegPicture::Damaged);
    case JWRN_MUST_RESYNC: // the marker found in place of a restart marker
        stop(info,
             info->err->msg_parm.i[0] == JPEG_EOI ? JpegPicture::CutShort : JpegPicture::Damaged);
    case JWRN_EXTRANEOUS_DATA:
        // Padding after the last scan, which some cameras write, hides
        // nothing and costs nothing: the picture is whole before it.
        if (info->err->msg_parm.i[1] == JPEG_EOI) {
            ++info->err->num_warnings;
            return;
        }
        stop(info, JpegPicture::Damaged);
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
        stop(info, JpegPicture::Damaged);
    default:
        ++info->err->num_warnings;
    }
}

// Called before each piece of input is taken in, so also as each scan is
// about to be decoded: the count the library keeps is the count of scans it
// has met, wherever they lay in the file.
void onProgress(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxJpegScans)
        stop(info, JpegPicture::TooManyScans);
}

// The picture's format as Qt's reader gives it.
QImage::Format formatOf(const jpeg_decompress_struct &info)
{
    switch (info.output_components) {
    case 1:
        return QImage::Format_Grayscale8;
    case 3:
    case 4:
        return QImage::Format_RGB32;
    default:
        return QImage::Format_Invalid;
    }
}

// Decodes the picture into image; false when a handler stopped it, with the
// reason in reading.fault. The library's state is made here and destroyed
// by the caller, after a stop too. Between the setjmp and the end of the
// function nothing is made that a longjmp would have to destroy: the image
// is the caller's, and the one row of CMYK samples belongs to the library.
bool decode(Reading &reading, const QByteArray &bytes, QImage &image)
{
    if (setjmp(reading.stop))
        return false;
    jpeg_decompress_struct &info = reading.info;
    info.err = jpeg_std_error(&reading.errors);
    reading.errors.error_exit = onError;
    reading.errors.emit_message = onMessage;
    info.client_data = &reading;
    jpeg_create_decompress(&info);
    reading.progress.progress_monitor = onProgress;
    info.progress = &reading.progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_calc_output_dimensions(&info);
    // Allocated before the library allocates anything the size of the
    // picture; Qt's reader refuses the same pictures.
    const QImage::Format format = formatOf(info);
    if (format == QImage::Format_Invalid
        || !QImageIOHandler::allocateImage(QSize(int(info.output_width), int(info.output_height)),
                                           format, &image)) {
        reading.fault = JpegPicture::Unreadable;
        return false;
    }
    // Rows of red, green and blue are written straight into the image's
    // 32-bit pixels, opaque.
    const bool cmyk = info.out_color_space == JCS_CMYK;
    if (info.output_components == 3)
        info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    JSAMPARRAY samples = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                          JPOOL_IMAGE, info.output_width * 4, 1)
                              : nullptr;
    while (info.output_scanline < info.output_height) {
        uchar *line = image.scanLine(int(info.output_scanline));
        JSAMPROW row = cmyk ? samples[0] : line;
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk) {
            // As Qt's reader takes them: inverted, as Adobe's programs write.
            auto *pixel = reinterpret_cast<QRgb *>(line);
            for (JDIMENSION x = 0; x < info.output_width; ++x, row += 4) {
                const int k = row[3];
                pixel[x] = qRgb(k * row[0] / 255, k * row[1] / 255, k * row[2] / 255);
            }
        }
    }
    // Reads on to the end marker, which the scans of a sequential file do
    // not reach: the file may be cut short, or hold more after its picture.
    jpeg_finish_decompress(&info);
    // The resolution, as Qt's reader takes it: in dots an inch or a
    // centimetre; only a ratio otherwise.
    if (info.density_unit == 1) {
        image.setDotsPerMeterX(int(100. * info.X_density / 2.54));
        image.setDotsPerMeterY(int(100. * info.Y_density / 2.54));
    } else if (info.density_unit == 2) {
        image.setDotsPerMeterX(int(100. * info.X_density));
        image.setDotsPerMeterY(int(100. * info.Y_density));
    }
    return true;
}

} // namespace

QString JpegPicture::reason() const
{
    switch (fault) {
    case None:
        break;
    case TooManyScans:
        return QCoreApplication::translate("JpegPicture",
                                           "in more than %1 scans it would take too long to read")
            .arg(MaxJpegScans);
    case CutShort:
        return QCoreApplication::translate("JpegPicture", "it is cut short");
    case Damaged:
        return QCoreApplication::translate("JpegPicture", "it is damaged");
    case Unreadable:
        // As Qt's reader says of a picture it cannot read.
        return QCoreApplication::translate("QImageReader", "Unable to read image data");
    }
    return {};
}

JpegPicture readJpeg(const QByteArray &bytes)
{
    Reading reading;
    JpegPicture picture;
    const bool read = !bytes.isEmpty() && decode(reading, bytes, picture.image);
    // Also after a stop: the library frees all it holds.
    jpeg_destroy_decompress(&reading.info);
    if (read) {
        picture.fault = JpegPicture::None;
        return picture;
    }
    picture.image = QImage();
    picture.fault = reading.fault == JpegPicture::None ? JpegPicture::Unreadable : reading.fault;
    return picture;
}

bool isJpeg(const QByteArray &bytes)
{
    return bytes.startsWith("\xff\xd8");
}

QImage readPicture(QImageReader &reader, const QByteArray &bytes, QString *why)
{
    // Not by the reader's format, which it no longer gives once it has
    // failed to read a header.
    if (isJpeg(bytes)) {
        JpegPicture jpeg = readJpeg(bytes);
        if (jpeg.image.isNull())
            *why = jpeg.reason();
        return jpeg.image;
    }
    return imageFromData(bytes, reader.format().constData(), why);
}

} // namespace platform
