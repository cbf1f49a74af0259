/*
 * Turns a track's properties into the texts the properties window shows: a file-name line, and
 * five format rows that fall back to "unknown" wherever a value is missing or not positive. It
 * also formats durations.
 */
#include "PropertiesTexts.h"

#include "ReadablePath.h"

namespace app::properties_texts {

namespace {

const QString kUnknown = QStringLiteral("未知");

// There are three cases: no format at all means the file could not be read, an empty codec gives
// "unknown", and otherwise the codec name is shown with its bit depth and a VBR mark when these
// apply.
QString codec(const std::optional<media::AudioFormat>& format) {
    if (!format)
        return QStringLiteral("无法读取文件");
    if (format->codec.empty())
        return kUnknown;
    QString text = QString::fromStdString(format->codec);
    if (format->bitsPerSample > 0)
        text += QStringLiteral(" %1 位").arg(format->bitsPerSample);
    if (format->variableBitRate)
        text += QStringLiteral(" VBR");
    return text;
}

QString sampleRate(int hz) {
    return hz > 0 ? QStringLiteral("%1 Hz").arg(hz) : kUnknown;
}

// Only a count of 0 is shown as "unknown". Every count other than 0, 1 and 2 uses the numbered
// form.
QString channels(int count) {
    switch (count) {
    case 0:
        return kUnknown;
    case 1:
        return QStringLiteral("单声道");
    case 2:
        return QStringLiteral("立体声");
    default:
        return QStringLiteral("%1 声道").arg(count);
    }
}

QString bitRate(const media::AudioFormat& format) {
    if (format.bitRate <= 0)
        return kUnknown;
    // Rounds to the nearest kbps: 127600 gives 128, and 127499 gives 127.
    const int kbps = (format.bitRate + 500) / 1000;
    return format.averageBitRate ? QStringLiteral("平均 %1 kbps").arg(kbps)
                                 : QStringLiteral("%1 kbps").arg(kbps);
}

} // namespace

QString fileName(const TrackProperties& properties) {
    return properties.path.isEmpty() ? QStringLiteral("没有载入文件")
                                     : playback::readablePath(properties.path);
}

// The rows are in a fixed order, and the indices below depend on it. When no path is set, the row
// names are returned with empty values.
std::vector<FormatRow> formatRows(const TrackProperties& properties) {
    std::vector<FormatRow> rows = {{QStringLiteral("编码"), {}},
                                   {QStringLiteral("采样率"), {}},
                                   {QStringLiteral("声道"), {}},
                                   {QStringLiteral("比特率"), {}},
                                   {QStringLiteral("时长"), {}}};
    if (properties.path.isEmpty())
        return rows;
    // A missing format becomes a default-constructed one for the helpers that read single fields.
    // codec() gets the optional itself so that it can tell an unreadable file apart from an
    // unknown codec.
    const media::AudioFormat format = properties.format.value_or(media::AudioFormat{});
    rows[0].value = codec(properties.format);
    rows[1].value = sampleRate(format.sampleRate);
    rows[2].value = channels(format.channels);
    rows[3].value = bitRate(format);
    rows[4].value = properties.lengthMs > 0 ? duration(properties.lengthMs) : kUnknown;
    return rows;
}

QString duration(std::int64_t ms) {
    // Negative values are treated as 0, and milliseconds are truncated. For example, 3725000 gives
    // "1:02:05" and 65000 gives "1:05". The leading field is not padded.
    const std::int64_t seconds = std::max<std::int64_t>(ms, 0) / 1000;
    const auto two = [](std::int64_t n) {
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    };
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(two(seconds / 60 % 60))
            .arg(two(seconds % 60));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(two(seconds % 60));
}

} // namespace app::properties_texts
