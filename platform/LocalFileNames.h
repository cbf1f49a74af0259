#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

// Local file names as Linux keeps them: bytes, most often UTF-8, but not always: files copied
// from older Chinese systems carry GBK names. Qt reads such a name with replacement
// characters, after which the file cannot be found again. These functions keep every name
// whole: each byte that is not part of valid UTF-8 becomes one of the lone surrogates
// U+DC80..U+DCFF, and goes back to the same byte. The file system is reached through them.
namespace platform {

QString fileNameFromBytes(QByteArrayView bytes);
QByteArray fileNameToBytes(QStringView name);
// Whether the name holds bytes that are not UTF-8 (which no font can show as they are).
bool hasUndecodedBytes(QStringView name);

// `path` made absolute against the current folder, and cleaned of "." and "..".
QString absoluteFilePath(const QString& path);

// The local file a file:// URL names, from its percent-encoded bytes; empty for other URLs.
QString localFileOfUrl(const QUrl& url);
// The percent-encoded file:// URL of an absolute path.
QString fileUrlOf(const QString& absolutePath);

struct FileStatus {
    bool exists = false;
    bool isFile = false; // a regular file, or a link to one
    bool isDirectory = false;
    qint64 size = -1;
    qint64 modifiedNs = 0;
};
FileStatus fileStatus(const QString& path);

// The names of the regular files in `folder` that this process may read, hidden ones (whose
// names start with a dot) left out; in the order the file system gives them.
QStringList readableFileNames(const QString& folder);

} // namespace platform
