// JPEG pictures through libjpeg mapped only while decoding: the same pixels as Qt's own reader,
// nothing read from bytes that hold no picture, and the library let go afterwards.
#include "JpegDecoding.h"
#include "PictureDecoding.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QByteArray skinPicture() {
    QFile file(TARVO_ASSETS_DIR "/main/background.jpg");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

bool libjpegMapped() {
    QFile maps("/proc/self/maps");
    maps.open(QIODevice::ReadOnly);
    return maps.readAll().contains("libjpeg");
}

} // namespace

TEST(JpegDecoding, GivesQtsPixelsAndLetsTheLibraryGoAfterwards) {
    const QByteArray bytes = skinPicture();
    ASSERT_FALSE(libjpegMapped());
    const QImage ours = tk::decodeImage(bytes);
    ASSERT_FALSE(ours.isNull());
    EXPECT_TRUE(libjpegMapped());
    QTest::qWait(2500);
    EXPECT_FALSE(libjpegMapped()) << "libjpeg stays mapped after the pictures were decoded";

    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader qt(&buffer, "JPEG");
    const QImage theirs = qt.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(theirs.isNull()) << qt.errorString().toStdString();
    EXPECT_EQ(ours.convertToFormat(QImage::Format_RGB32), theirs);
}

TEST(JpegDecoding, BytesCutShortOrRandomAfterTheSignatureNeverReadPastTheEnd) {
    const QByteArray bytes = skinPicture();
    const QImage whole = tk::decodeImage(bytes);
    for (const qsizetype cut : {qsizetype{3}, qsizetype{20}, bytes.size() / 3, bytes.size() - 2}) {
        // A copy of just that many bytes, so that AddressSanitizer sees a read past them.
        const QByteArray part(bytes.constData(), cut);
        const QImage image = tk::decodeImage(part);
        // A cut-off scan decodes to a picture of full size (the rest grey); a cut-off header
        // to none.
        EXPECT_TRUE(image.isNull() || image.size() == whole.size()) << cut;
    }
    QByteArray noise("\xFF\xD8\xFF");
    for (int i = 0; i < 4096; ++i) {
        noise.append(static_cast<char>(QRandomGenerator::global()->bounded(256)));
    }
    const std::optional<QImage> random = tk::decodeJpeg(noise);
    ASSERT_TRUE(random.has_value());
    EXPECT_TRUE(random->isNull());
}
