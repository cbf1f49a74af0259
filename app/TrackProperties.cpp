/*
 * Fills a track's properties from its entry, then from the file's tags and audio format, where the
 * entry's positive sample rate and channel count win over the ones read from the file.
 */
#include "TrackProperties.h"

#include "LocalFileNames.h"

namespace app {

TrackProperties readTrackProperties(const TrackInfo& track) {
    TrackProperties properties;
    properties.path = track.path;
    properties.lengthMs = std::max<std::int64_t>(track.lengthMs, 0);
    // An empty path skips reading the file, leaving the tags and the format unset.
    if (track.path.isEmpty())
        return properties;
    const std::string path = platform::fileNameToBytes(track.path).toStdString();
    properties.tags = media::readTrackDetails(path).value_or(media::TrackDetails{});
    properties.format = media::readAudioFormat(path, properties.lengthMs);
    if (properties.format && track.sampleRate > 0)
        properties.format->sampleRate = track.sampleRate;
    if (properties.format && track.channels > 0)
        properties.format->channels = track.channels;
    return properties;
}

} // namespace app
