#include "PlaylistPlayer.h"

#include "LocalFileNames.h"
#include "PlaybackModel.h"

#include <QDir>

namespace playback {

PlaylistPlayer::PlaylistPlayer(PlaybackModel& model, QObject* parent)
    : QObject(parent), model_(model) {
    connect(&model_, &PlaybackModel::ended, this, [this] { next(); });
}

bool PlaylistPlayer::openFiles(const QStringList& files) {
    if (files.size() == 1 && platform::fileStatus(files[0]).isDirectory)
        return openFolder(platform::absoluteFilePath(files[0]));
    for (int i = 0; i < files.size(); ++i) {
        const QString path = platform::absoluteFilePath(files[i]);
        if (!model_.open(path)) {
            if (files.size() > 1)
                continue;
            // Its folder comes along all the same: the next of its files the engine takes plays.
            Playlist folder;
            folder.followFolderOf(path);
            return playFirstThatOpens(folder, true);
        }
        if (files.size() == 1) {
            playlist_.followFolderOf(path);
        } else {
            QStringList absolute;
            for (const QString& file : files)
                absolute << platform::absoluteFilePath(file);
            playlist_.setFiles(absolute, i);
        }
        emit navigationChanged();
        return true;
    }
    return false;
}

bool PlaylistPlayer::openFolder(const QString& folder) {
    // As one of its files would: the first the engine takes plays and brings the folder.
    for (const QString& name : Playlist::audioFileNames(folder)) {
        if (openFiles({QDir(folder).absoluteFilePath(name)}))
            return true;
    }
    return false;
}

bool PlaylistPlayer::next() {
    return step(true);
}

bool PlaylistPlayer::previous() {
    return step(false);
}

bool PlaylistPlayer::step(bool forwards) {
    // Tried on a copy, so that a list whose remaining files all fail keeps its place.
    return playFirstThatOpens(playlist_, forwards);
}

bool PlaylistPlayer::playFirstThatOpens(Playlist trial, bool forwards) {
    while (const std::optional<QString> file = forwards ? trial.next() : trial.previous()) {
        if (model_.open(*file)) {
            playlist_ = trial;
            emit navigationChanged();
            return true;
        }
    }
    return false;
}

} // namespace playback
