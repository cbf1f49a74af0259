#include "MusicFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace platform {

Environment processEnvironment() {
    return [](const QString& name) { return qEnvironmentVariable(name.toLocal8Bit().constData()); };
}

namespace {

bool startsName(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool continuesName(QChar c) {
    return startsName(c) || (c >= u'0' && c <= u'9');
}

} // namespace

// $NAME and ${NAME} (a letter or _ first, then letters, digits or _) give the variable's value;
// anything else stays as written. Parsed by hand: a regular expression would compile (and
// keep) a matcher for the one call at start-up.
QString expandVariables(const QString& text, const Environment& environment) {
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype dollar = text.indexOf(u'$', i);
        if (dollar < 0)
            break;
        result += text.mid(i, dollar - i);
        const bool braced = dollar + 1 < text.size() && text[dollar + 1] == u'{';
        qsizetype start = dollar + (braced ? 2 : 1);
        qsizetype end = start;
        if (end < text.size() && startsName(text[end])) {
            ++end;
            while (end < text.size() && continuesName(text[end]))
                ++end;
        }
        const bool closed = braced && end < text.size() && text[end] == u'}';
        if (end == start || (braced && !closed)) {
            result += u'$'; // not a reference: the dollar stands for itself
            i = dollar + 1;
            continue;
        }
        result += environment(text.mid(start, end - start));
        i = closed ? end + 1 : end;
    }
    result += text.mid(i);
    return result;
}

namespace {

// The value of XDG_MUSIC_DIR in a user-dirs file: a line XDG_MUSIC_DIR="...".
QString musicDirFromUserDirs(const QString& path) {
    // Only a regular file: opening a named pipe would wait for a writer, and a device may
    // never end.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    const QString key = QStringLiteral("XDG_MUSIC_DIR");
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.startsWith(key))
            continue;
        const QString value = line.mid(key.size()).trimmed();
        if (!value.startsWith(u'='))
            continue;
        const QString quoted = value.mid(1).trimmed();
        if (quoted.size() >= 2 && quoted.startsWith(u'"') && quoted.endsWith(u'"'))
            return quoted.mid(1, quoted.size() - 2);
    }
    return {};
}

} // namespace

QString musicFolder(const Environment& environment) {
    QString value = environment(QStringLiteral("XDG_MUSIC_DIR"));
    if (value.isEmpty()) {
        QString config = environment(QStringLiteral("XDG_CONFIG_HOME"));
        if (config.isEmpty()) {
            const QString home = environment(QStringLiteral("HOME"));
            if (home.isEmpty())
                return {};
            config = home + QStringLiteral("/.config");
        }
        value = musicDirFromUserDirs(config + QStringLiteral("/user-dirs.dirs"));
    }
    return expandVariables(value, environment);
}

} // namespace platform
