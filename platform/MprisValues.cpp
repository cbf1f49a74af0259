/*
 * Turns the player's state into the values MPRIS clients read over D-Bus: track object paths, the
 * Metadata map and the playback status name. It also checks a URI given to OpenUri down to an
 * existing local file. SetPosition compares a caller's track id against the paths from
 * trackObjectPath.
 */
#include "MprisValues.h"

#include "LocalFileNames.h"

#include <QDBusObjectPath>
#include <QDir>
#include <QUrl>

namespace platform::mpris {

QString trackObjectPath(uint64_t trackId) {
    // Id 0 means no track, which MPRIS spells with its reserved NoTrack path.
    if (trackId == 0)
        return QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    return QStringLiteral("/org/tarvo/Track/%1").arg(trackId);
}

QVariantMap metadataMap(const MprisTrack& track) {
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(trackObjectPath(track.id))));
    // With no track, only mpris:trackid is sent.
    if (track.id == 0)
        return map;
    if (track.lengthUs > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(track.lengthUs));
    if (!track.title.isEmpty())
        map.insert(QStringLiteral("xesam:title"), track.title);
    if (!track.artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
    if (!track.album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), track.album);
    if (!track.path.isEmpty())
        map.insert(QStringLiteral("xesam:url"), fileUrlOf(track.path));
    return map;
}

QString playbackStatusName(MprisPlaybackStatus status) {
    switch (status) {
    case MprisPlaybackStatus::Playing:
        return QStringLiteral("Playing");
    case MprisPlaybackStatus::Paused:
        return QStringLiteral("Paused");
    case MprisPlaybackStatus::Stopped:
        // This falls through to the return below, which also catches a value outside the enum.
        break;
    }
    return QStringLiteral("Stopped");
}

std::optional<QString> localFileFromUri(const QString& uri, QString* why) {
    const QUrl url(uri, QUrl::StrictMode);
    const bool localHost = url.host().isEmpty() || url.host() == QLatin1String("localhost");
    if (!url.isValid() || url.scheme() != QLatin1String("file") || !localHost) {
        *why = QStringLiteral("not a local file URI: %1").arg(uri);
        return std::nullopt;
    }
    const QString path = localFileOfUrl(url);
    if (!QDir::isAbsolutePath(path)) {
        *why = QStringLiteral("the URI has no absolute path: %1").arg(uri);
        return std::nullopt;
    }
    // The path must be a regular file or a link to one; a folder or a missing path is refused.
    if (!fileStatus(path).isFile) {
        *why = QStringLiteral("no such file: %1").arg(path);
        return std::nullopt;
    }
    // The path is cleaned of "." and ".." before the backend gets it.
    return absoluteFilePath(path);
}

} // namespace platform::mpris
