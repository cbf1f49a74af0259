#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace tk {

// JPEG pictures decoded by libjpeg mapped only while pictures are being decoded: the skin's
// pictures are JPEG, decoded at start-up and then only when a state is first shown, and Qt's
// JPEG plugin would keep libjpeg (about 0.6 MB resident) mapped for the life of the program.
// The library is let go a moment after the last picture.
//
// Nothing when these bytes are not for this decoder (libjpeg.so.62 is missing, or the picture
// is CMYK, which Qt's own reader converts); a null image when they hold no picture.
std::optional<QImage> decodeJpeg(const QByteArray& bytes);

} // namespace tk
