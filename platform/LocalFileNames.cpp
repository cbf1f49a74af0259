#include "LocalFileNames.h"

#include <QDir>
#include <QUtf8StringView>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr char16_t kFirstEscape = 0xDC80; // stands for the byte 0x80; up to 0xDCFF for 0xFF

bool isEscape(char16_t unit) {
    return unit >= kFirstEscape && unit <= 0xDCFF;
}

// The length a UTF-8 sequence announces by its first byte; 0 for a byte that starts none.
qsizetype announcedLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out: they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

} // namespace

QString fileNameFromBytes(QByteArrayView bytes) {
    // The common case: a wholly valid name decodes in one step and has no escapes.
    if (QUtf8StringView(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
    QString name;
    // There is at most one UTF-16 unit per byte: a four-byte sequence gives two units, and an
    // escape gives one.
    name.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const qsizetype length = announcedLength(lead);
        // Qt's check rejects overlong forms, surrogates and code points past U+10FFFF.
        if (length > 0 && i + length <= bytes.size() &&
            QUtf8StringView(bytes.sliced(i, length)).isValidUtf8()) {
            name += QString::fromUtf8(bytes.sliced(i, length));
            i += length;
        } else {
            // Example: for bytes C4 E3, C4 announces 2 bytes but E3 is no continuation byte, so C4
            // becomes U+DCC4. Then E3 announces 3, which would run past the end, so it becomes
            // U+DCE3.
            name += QChar(char16_t(kFirstEscape + (lead - 0x80)));
            ++i;
        }
    }
    return name;
}

QByteArray fileNameToBytes(QStringView name) {
    if (!hasUndecodedBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    // At most three bytes per unit: a BMP character takes up to three in UTF-8, a surrogate pair
    // four for two units, and an escape one.
    bytes.reserve(name.size() * 3);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscape(name[i].unicode()))
            continue;
        // The run of ordinary text before the escape is encoded as a whole, so surrogate pairs in
        // it stay together.
        bytes += name.sliced(runStart, i - runStart).toUtf8();
        bytes += char(name[i].unicode() - kFirstEscape + 0x80);
        runStart = i + 1;
    }
    // The run after the last escape, which is empty when the name ends in one.
    bytes += name.sliced(runStart).toUtf8();
    return bytes;
}

bool hasUndecodedBytes(QStringView name) {
    for (const QChar c : name) {
        if (isEscape(c.unicode()))
            return true;
    }
    return false;
}

QString absoluteFilePath(const QString& path) {
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    // The current folder read as bytes: QDir::currentPath() would spoil a GBK-named one.
    std::unique_ptr<char, decltype(&free)> here(getcwd(nullptr, 0), &free);
    // If getcwd fails, Qt's own reading of the current folder is used instead.
    const QString folder = here ? fileNameFromBytes(here.get()) : QDir::currentPath();
    return QDir::cleanPath(folder + u'/' + path);
}

QString localFileOfUrl(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
    const bool onThisHost = url.host().isEmpty() || url.host() == QLatin1String("localhost");
    if (!onThisHost)
        return url.toLocalFile(); // //host/path, as Qt names a network share
    // The path is taken fully encoded and its percent escapes are undone by hand, so these are the
    // bytes the sender encoded, not Qt's UTF-8 reading of them.
    return fileNameFromBytes(
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString fileUrlOf(const QString& absolutePath) {
    // Left as they are: what QUrl leaves unencoded in a path.
    static const QByteArray kPlain = "/!$&'()*+,;=:@";
    // The escaped bytes are restored first, so U+DCC4 goes out as %C4, and localFileOfUrl reads it
    // back as the same byte.
    return QStringLiteral("file://") +
           QString::fromLatin1(fileNameToBytes(absolutePath).toPercentEncoding(kPlain));
}

FileStatus fileStatus(const QString& path) {
    struct stat info {};
    // An empty path or a failed stat gives the default FileStatus: exists false and size -1.
    if (path.isEmpty() || ::stat(fileNameToBytes(path).constData(), &info) != 0)
        return {};
    // stat follows links, and the modification time is joined into nanoseconds since the epoch.
    return {true, S_ISREG(info.st_mode), S_ISDIR(info.st_mode), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

QStringList readableFileNames(const QString& folder) {
    QStringList names;
    const QByteArray folderBytes = fileNameToBytes(folder);
    // FolderCloser closes the listing on every return.
    std::unique_ptr<DIR, FolderCloser> listing(opendir(folderBytes.constData()));
    if (!listing)
        return names;
    const int folderFd = dirfd(listing.get());
    while (const dirent* entry = readdir(listing.get())) {
        // This skips ".", ".." and hidden names alike.
        if (entry->d_name[0] == '.')
            continue;
        struct stat info {};
        // Links are followed, as to a file they name.
        if (fstatat(folderFd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode) ||
            faccessat(folderFd, entry->d_name, R_OK, 0) != 0)
            continue;
        // d_name is raw bytes, decoded like any other name.
        names << fileNameFromBytes(entry->d_name);
    }
    return names;
}

} // namespace platform
