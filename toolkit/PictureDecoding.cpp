/*
 * Finds a picture's format from its leading bytes and decodes it. JPEG goes first to decodeJpeg,
 * and Qt's image readers take over when that declines.
 */
#include "PictureDecoding.h"
#include "JpegDecoding.h"

#include <QBuffer>
#include <QImageReader>

namespace tk {

const char* pictureFormat(const QByteArray& bytes) {
    struct Signature {
        QByteArrayView magic;
        const char* format;
    };
    static constexpr Signature kSignatures[] = {
        {"BM", "BMP"},
        {"\x89PNG\r\n\x1a\n", "PNG"},
        {"GIF8", "GIF"},
        {"\xFF\xD8\xFF", "JPEG"},
        {QByteArrayView("\0\0\1\0", 4), "ICO"},
    };
    for (const Signature& signature : kSignatures) {
        if (bytes.startsWith(signature.magic))
            return signature.format;
    }
    // Unknown leading bytes give null, so decodeImage lets every Qt decoder try.
    return nullptr;
}

QImage decodeImage(const QByteArray& bytes) {
    const char* format = pictureFormat(bytes);
    // A null image from decodeJpeg is returned as it is; only an empty optional sends the bytes on
    // to Qt.
    if (format && qstrcmp(format, "JPEG") == 0) {
        if (std::optional<QImage> picture = decodeJpeg(bytes)) {
            return *picture;
        }
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // With a format named, only its decoder is asked; without one, every decoder looks.
    reader.setAutoDetectImageFormat(format == nullptr);
    return reader.read();
}

QPixmap decodePixmap(const QByteArray& bytes) {
    return QPixmap::fromImage(decodeImage(bytes));
}

} // namespace tk
