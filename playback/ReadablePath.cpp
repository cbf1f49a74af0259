/*
 * Turns a path into text a person can read. A path with no undecoded bytes comes back unchanged.
 * Otherwise each slash-separated part holding such bytes is turned back into its bytes, read as
 * GBK and rebuilt from the resulting UTF-8.
 */
#include "ReadablePath.h"

#include "LocalFileNames.h"
#include "TextDecoding.h"

#include <QStringList>

namespace playback {

QString readablePath(const QString& path) {
    if (!platform::hasUndecodedBytes(path))
        return path;
    QStringList parts = path.split(u'/');
    for (QString& part : parts) {
        // Parts that already decode stay as they are, so only the parts holding undecoded bytes
        // are read again.
        if (!platform::hasUndecodedBytes(part))
            continue;
        const QByteArray bytes = platform::fileNameToBytes(part);
        const std::string text = media::text::gbkToUtf8(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
        part = QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return parts.join(u'/');
}

} // namespace playback
