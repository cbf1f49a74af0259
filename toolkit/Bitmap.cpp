/*
 * Makes black 32-bit images, copies rectangles between them with an optional colour key, lays
 * premultiplied ARGB images over them with Qt's rounding, and writes images as 24-bit BMP bytes.
 * Bitmap keeps one RGB32 image and the text of its last error. Its loading, creating and copying
 * go through these free functions. Failed loads and creates leave the image as it was.
 */
#include "Bitmap.h"

#include "PictureDecoding.h"

#include <algorithm>

#include <QDataStream>
#include <QIODevice>

namespace tk {

// The size is checked before allocating, so a bad size and a failed allocation get different error
// texts.
QImage createImage(int width, int height, QString* error) {
    if (width <= 0 || height <= 0) {
        if (error)
            *error = QStringLiteral("位图尺寸无效：%1 × %2").arg(width).arg(height);
        return {};
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("内存不足，无法创建 %1 × %2 的位图").arg(width).arg(height);
        return {};
    }
    // A newly constructed QImage holds uninitialised pixels, so the image is filled black before
    // it is returned.
    image.fill(Qt::black);
    return image;
}

// Both images must have 32 bits per pixel, because their scan lines are read as QRgb.
void copyImageRect(const QImage& source, int sourceX, int sourceY, int width, int height,
                   QImage& dest, int destX, int destY, std::optional<uint32_t> transparent) {
    if (dest.isNull() || source.isNull())
        return;
    // 0x00BBGGRR as the 0xAARRGGBB of an RGB32 pixel.
    const QRgb skip = transparent ? qRgb(*transparent & 0xFF, (*transparent >> 8) & 0xFF,
                                         (*transparent >> 16) & 0xFF)
                                  : 0;
    // Clipping is checked row by row and pixel by pixel, so negative offsets and rectangles larger
    // than either image just lose their outside parts.
    for (int row = 0; row < height; ++row) {
        const int sy = sourceY + row;
        const int dy = destY + row;
        if (sy < 0 || sy >= source.height() || dy < 0 || dy >= dest.height())
            continue;
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        auto* out = reinterpret_cast<QRgb*>(dest.scanLine(dy));
        for (int col = 0; col < width; ++col) {
            const int sx = sourceX + col;
            const int dx = destX + col;
            if (sx < 0 || sx >= source.width() || dx < 0 || dx >= dest.width())
                continue;
            // Only the low 24 bits are compared, so the alpha byte never affects the key. For
            // example, the key 0x000000FF becomes qRgb(255, 0, 0) and matches any pixel whose RGB
            // is 0xFF0000.
            if (transparent && (in[sx] & 0xFFFFFF) == (skip & 0xFFFFFF))
                continue;
            out[dx] = in[sx];
        }
    }
}

namespace {

// Each channel of `pixel` times a / 255, rounded as Qt's raster engine rounds it.
constexpr uint byteMultiply(uint pixel, uint a) {
    // Red and blue sit in separate 16-bit lanes, so both are multiplied at once. Because 255 * 255
    // < 65536, neither product spills into the other lane.
    uint redBlue = (pixel & 0xff00ff) * a;
    // For each lane this computes (p + (p >> 8) + 0x80) >> 8, which is c * a / 255 rounded. For
    // example, c = 255 and a = 128 give p = 32640, then 32640 + 127 + 128 = 32895, and 32895 >> 8
    // = 128.
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint alphaGreen = ((pixel >> 8) & 0xff00ff) * a;
    // Alpha and green are already back in their own bytes, because the mask 0xff00ff00 keeps the
    // high byte of each lane without shifting.
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

} // namespace

// A source that is not premultiplied ARGB32 is ignored, and nothing is drawn.
void blendOver(QImage& dest, const QImage& source, int destX, int destY) {
    if (dest.isNull() || source.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const int left = std::max(0, destX);
    const int right = std::min(dest.width(), destX + source.width());
    const int top = std::max(0, destY);
    const int bottom = std::min(dest.height(), destY + source.height());
    for (int y = top; y < bottom; ++y) {
        // The pointer is moved back by destX, so in[x] reads source column x - destX while x runs
        // over destination columns.
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y - destY)) - destX;
        auto* out = reinterpret_cast<QRgb*>(dest.scanLine(y));
        for (int x = left; x < right; ++x) {
            const QRgb s = in[x];
            const uint alpha = qAlpha(s);
            if (alpha == 0)
                continue;
            // What shows of the destination through the source, in Qt's own rounding.
            out[x] = alpha == 255 ? s : s + byteMultiply(out[x], 255 - alpha);
        }
    }
}

// Written here rather than by QImageWriter, which loads every image plugin to offer it the
// format first: a 24-bit bottom-up BMP, as Qt's own writer makes of an RGB image.
QByteArray encodeImage(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    // Each BMP row is padded to a multiple of 4 bytes. For example, width 5 needs 15 bytes, and
    // (15 + 3) & ~3 gives 16.
    const qsizetype rowBytes = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    const qsizetype pixelBytes = rowBytes * height;
    constexpr quint32 kHeaderBytes = 14 + 40;
    QByteArray bytes;
    bytes.reserve(kHeaderBytes + pixelBytes);
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    // The file header holds the total size, two reserved 16-bit fields written as one zero, and
    // the offset of the pixels.
    out << quint32(kHeaderBytes + pixelBytes) << quint32(0) << kHeaderBytes;
    // A positive height marks the rows as stored bottom-up. There is one plane of 24 bits, and
    // both palette counts are zero.
    out << quint32(40) << qint32(width) << qint32(height) << quint16(1) << quint16(24)
        << quint32(0) /* uncompressed */ << quint32(pixelBytes) << qint32(rgb.dotsPerMeterX())
        << qint32(rgb.dotsPerMeterY()) << quint32(0) << quint32(0);
    // The padding bytes stay zero, because each row rewrites only its first 3 * width bytes.
    QByteArray row(rowBytes, '\0');
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            row[3 * x] = char(qBlue(line[x]));
            row[3 * x + 1] = char(qGreen(line[x]));
            row[3 * x + 2] = char(qRed(line[x]));
        }
        out.writeRawData(row.constData(), int(rowBytes));
    }
    return bytes;
}

// An empty input and an unrecognised format get different error texts.
bool Bitmap::loadFromBytes(const QByteArray& bytes) {
    const QImage image = decodeImage(bytes);
    if (image.isNull()) {
        error_ =
            bytes.isEmpty() ? QStringLiteral("没有图像数据") : QStringLiteral("无法识别的图像格式");
        return false;
    }
    // The image is converted to RGB32 so that copyFrom and the other 32-bit routines can read it.
    image_ = image.convertToFormat(QImage::Format_RGB32);
    error_.clear();
    return true;
}

bool Bitmap::create(int width, int height) {
    QImage image = createImage(width, height, &error_);
    if (image.isNull())
        return false;
    image_ = image;
    error_.clear();
    return true;
}

void Bitmap::copyFrom(const Bitmap& source, int sourceX, int sourceY, int width, int height,
                      int destX, int destY, std::optional<uint32_t> transparent) {
    copyImageRect(source.image_, sourceX, sourceY, width, height, image_, destX, destY,
                  transparent);
}

} // namespace tk
