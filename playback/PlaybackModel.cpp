/*
 * Plays one audio file at a time through EngineLibrary and reports it to the interface by signals.
 * load() opens a new stream before freeing the old one, caches its length, byte rate, sample rate
 * and channels, and reads the track's tags; play, pause, stop and seek move the Stopped, Playing
 * and Paused state, and setState() signals only real changes. The end of a track is found by a
 * single-shot timer that keeps rearming while playing; the generation counter, bumped by each
 * load(), makes a timeout armed for an older stream do nothing. The engine must be loaded and
 * started before any stream is made.
 */
#include "PlaybackModel.h"

#include "EngineLibrary.h"
#include "LocalFileNames.h"
#include "ReadablePath.h"
#include "TrackTagReader.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace playback {
namespace {

// The end watch looks again when the time left has run out, but at least this often, so that
// a stream that breaks off early is noticed soon; and no more often than the short interval.
constexpr int kEndWatchLongestMs = 1000;
constexpr int kEndWatchShortestMs = 20;

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The display name comes from the tags when they give one, otherwise from the file name without
// its last suffix: "/music/a.song.flac" shows as "a.song".
Track trackOf(const QString& path) {
    Track track;
    track.path = path;
    if (const auto tags = media::readTrackTags(platform::fileNameToBytes(path).toStdString())) {
        track.title = fromUtf8(tags->title);
        track.artist = fromUtf8(tags->artist);
        track.album = fromUtf8(tags->album);
        track.displayName = fromUtf8(media::composeDisplayName(*tags));
    }
    if (track.displayName.isEmpty())
        track.displayName = readablePath(QFileInfo(path).completeBaseName());
    return track;
}

} // namespace

PlaybackModel::PlaybackModel(QObject* parent)
    : QObject(parent), engine_(std::make_unique<EngineLibrary>()) {
    // Single-shot, because armEndWatch() chooses the next delay each time from the time left.
    endWatch_.setSingleShot(true);
    endWatch_.setTimerType(Qt::PreciseTimer);
    // The generation is read at timeout, as armEndWatch() last stored it, and onEndNotice()
    // compares it with the current one.
    connect(&endWatch_, &QTimer::timeout, this, [this] { onEndNotice(watchedGeneration_); });
}

PlaybackModel::~PlaybackModel() {
    // Once releaseEngine() has run, the engine has freed the stream and stream_ is 0, so nothing
    // is freed twice.
    if (engineStarted_ && stream_ != 0)
        engine_->streamFree(stream_);
}

QString PlaybackModel::engineFileName() {
    return EngineLibrary::fileName();
}

void PlaybackModel::beginLoadingEngine(const QString& directory, std::optional<int> startDevice) {
    engine_->beginLoading(directory, startDevice);
}

PlaybackModel::EngineStatus PlaybackModel::loadEngine(const QString& directory, QString* detail) {
    switch (engine_->load(directory, detail)) {
    case EngineLibrary::LoadResult::Loaded:
        return EngineStatus::Loaded;
    case EngineLibrary::LoadResult::Missing:
        return EngineStatus::Missing;
    case EngineLibrary::LoadResult::Unusable:
        return EngineStatus::Unusable;
    case EngineLibrary::LoadResult::WrongVersion:
        return EngineStatus::WrongVersion;
    }
    // Reached only by a value outside the enumeration.
    return EngineStatus::Unusable;
}

bool PlaybackModel::isEngineLoaded() const {
    return engine_->isLoaded();
}

void PlaybackModel::startEngine(int device) {
    if (!engine_->isLoaded())
        return;
    // A failed initialisation is not fatal: every stream call then fails and nothing loads.
    if (!engine_->takeEarlyStart(device))
        engine_->init(device, 44100, 0, nullptr, nullptr);
    engine_->streamFree(stream_);
    engineStarted_ = true;
}

void PlaybackModel::releaseEngine() {
    if (!engineStarted_)
        return;
    // stream_ is cleared below because the engine has already released it; the timer is stopped so
    // no end notice reaches a stream that is gone.
    engine_->free(); // frees every stream
    engineStarted_ = false;
    stream_ = 0;
    endWatch_.stop();
}

bool PlaybackModel::load(const QString& path) {
    if (!engineStarted_) {
        // No stream can be made before startEngine(), so the refusal is reported without asking
        // the engine.
        emit openFailed(path, OpenError::EngineNotReady);
        return false;
    }
    // The new stream first: a file the engine refuses leaves the current track as it was.
    const QByteArray file = platform::fileNameToBytes(path);
    const uint32_t created = engine_->streamCreateFile(FALSE, file.constData(), 0, 0, 0);
    if (created == 0) {
        // lastOpenError() reads the engine's code of its last failure, so it is called right after
        // the failed create.
        emit openFailed(path, lastOpenError());
        return false;
    }
    if (stream_ != 0)
        engine_->streamFree(stream_);
    stream_ = created;
    // Any end notice still pending for the previous stream now has an older generation and is
    // ignored.
    ++generation_;
    endWatch_.stop();

    const QWORD length = engine_->channelGetLength(stream_);
    // An unknown length is kept as 0, so percentages seek to 0 and the end watch sees no time
    // left.
    lengthBytes_ = length == QWORD(-1) ? 0 : length;
    const double secondsPerByte = engine_->channelBytes2Seconds(stream_, 1);
    // Bytes2Seconds of one byte is its duration: for 44100 Hz stereo that is 1/176400 s, giving
    // 176400 bytes per second.
    bytesPerSecond_ = secondsPerByte > 0 ? 1.0 / secondsPerByte : 0;
    lengthMs_ = bytesToMs(lengthBytes_);
    DWORD rate = 0;
    engine_->channelGetAttributes(stream_, &rate, nullptr, nullptr);
    sampleRate_ = static_cast<int>(rate);
    // 16-bit samples: the byte rate is rate × channels × 2.
    channels_ = rate > 0 ? static_cast<int>(std::lround(bytesPerSecond_ / (2.0 * rate))) : 0;
    track_ = trackOf(path);
    // The new stream takes the current volume and mute setting.
    applyVolume();

    setState(PlayState::Stopped);
    emit trackChanged(track_);
    emit lengthChanged(lengthMs_);
    return true;
}

bool PlaybackModel::open(const QString& path) {
    // A file that fails to load is never played.
    return load(path) && play();
}

bool PlaybackModel::play() {
    if (stream_ == 0)
        return false;
    // The second argument is FALSE only when resuming from Paused, TRUE otherwise.
    engine_->channelPlay(stream_, state_ == PlayState::Paused ? FALSE : TRUE);
    applyVolume();
    setState(PlayState::Playing);
    armEndWatch();
    return true;
}

void PlaybackModel::pause() {
    // Only a playing stream is paused; in any other state this does nothing.
    if (state_ != PlayState::Playing)
        return;
    engine_->channelPause(stream_);
    endWatch_.stop();
    setState(PlayState::Paused);
}

void PlaybackModel::togglePlayPause() {
    if (state_ == PlayState::Playing)
        pause();
    else
        play();
}

void PlaybackModel::stop() {
    // A stream that has played out is at its end, whoever noticed first.
    if (streamHasEnded()) {
        finishAtEnd();
        return;
    }
    if (stream_ != 0)
        engine_->channelStop(stream_);
    endWatch_.stop();
    setState(PlayState::Stopped);
}

void PlaybackModel::stopAtEnd() {
    // While playing, the track is ended at once and ended() is emitted even if the stream has not
    // played out.
    if (state_ == PlayState::Playing)
        finishAtEnd();
    else
        stop();
}

bool PlaybackModel::seekPercent(int percent) {
    if (state_ == PlayState::Stopped)
        return false;
    // A seek to 100 % or beyond stops instead, through stop(), which reports an end if the stream
    // has already played out.
    if (percent >= 100) {
        stop();
        return true;
    }
    percent = std::max(percent, 0);
    // For example 25 % of 1,000,000 bytes is byte 250,000.
    const auto position =
        static_cast<QWORD>(static_cast<double>(percent) * static_cast<double>(lengthBytes_) / 100);
    if (engine_->channelSetPosition(stream_, position) != TRUE)
        return false;
    armEndWatch();
    emit seeked(bytesToMs(position));
    return true;
}

bool PlaybackModel::seekMs(int64_t ms) {
    if (state_ == PlayState::Stopped || bytesPerSecond_ <= 0)
        return false;
    ms = std::clamp<int64_t>(ms, 0, lengthMs_);
    // At 176400 bytes per second, 1500 ms is byte 264,600; the cap keeps rounding from passing the
    // stream's end.
    const auto position = std::min<QWORD>(
        lengthBytes_, static_cast<QWORD>(static_cast<double>(ms) * bytesPerSecond_ / 1000.0));
    if (engine_->channelSetPosition(stream_, position) != TRUE)
        return false;
    armEndWatch();
    emit seeked(bytesToMs(position));
    return true;
}

bool PlaybackModel::setVolume(int level) {
    level = std::clamp(level, 0, kMaxVolume);
    const bool changed = level != volume_;
    volume_ = level;
    // The level is applied even when unchanged; while muted the engine gets 0 and the stored level
    // waits for unmuting.
    const bool applied = applyVolume();
    if (changed)
        emit volumeChanged(volume_);
    return applied;
}

bool PlaybackModel::toggleMute() {
    // The level the engine should have after the toggle: the stored one when unmuting, 0 when
    // muting; the flag flips only if the engine took it.
    const int engineVolume = muted_ ? volume_ : 0;
    if (stream_ == 0 || engine_->channelSetAttributes(stream_, 0, engineVolume, 0) != TRUE)
        return false;
    muted_ = !muted_;
    emit mutedChanged(muted_);
    return true;
}

bool PlaybackModel::applyVolume() {
    return stream_ != 0 &&
           engine_->channelSetAttributes(stream_, 0, muted_ ? 0 : volume_, 0) == TRUE;
}

int64_t PlaybackModel::positionMs() const {
    // A stopped stream always reports 0, whatever the engine's position.
    if (stream_ == 0 || state_ == PlayState::Stopped)
        return 0;
    const QWORD position = engine_->channelGetPosition(stream_);
    return position == QWORD(-1) ? 0 : bytesToMs(position);
}

int64_t PlaybackModel::bytesToMs(uint64_t bytes) const {
    if (bytesPerSecond_ <= 0)
        return 0;
    // For example 88,200 bytes at 176400 bytes per second is 500 ms.
    return static_cast<int64_t>(static_cast<double>(bytes) * 1000.0 / bytesPerSecond_);
}

bool PlaybackModel::spectrum(std::span<float, kSpectrumBins> magnitudes) const {
    return stream_ != 0 &&
           engine_->channelGetData(stream_, magnitudes.data(), BASS_DATA_FFT1024) != DWORD(-1);
}

void PlaybackModel::setState(PlayState state) {
    if (state == state_)
        return;
    state_ = state;
    emit stateChanged(state_);
}

bool PlaybackModel::streamHasEnded() const {
    // Only a stream in the Playing state counts as ended, so a paused or stopped one never
    // triggers finishAtEnd().
    return state_ == PlayState::Playing && stream_ != 0 &&
           engine_->channelIsActive(stream_) == BASS_ACTIVE_STOPPED;
}

void PlaybackModel::finishAtEnd() {
    endWatch_.stop();
    engine_->channelStop(stream_);
    setState(PlayState::Stopped);
    // Emitted after the state change, so listeners already see Stopped.
    emit ended();
}

void PlaybackModel::onEndNotice(uint64_t generation) {
    // A timeout armed for an earlier stream, or one arriving after a pause or stop, is dropped.
    if (generation != generation_ || state_ != PlayState::Playing)
        return;
    if (streamHasEnded())
        finishAtEnd();
    else
        armEndWatch();
}

void PlaybackModel::armEndWatch() {
    if (state_ != PlayState::Playing)
        return;
    // Examples: 300 ms left arms 320 ms; 5000 ms left is capped at 1000 ms, so an early break is
    // noticed within a second; −50 ms or less arms the 20 ms floor.
    const int64_t left = lengthMs_ - positionMs();
    watchedGeneration_ = generation_;
    endWatch_.start(static_cast<int>(
        std::clamp<int64_t>(left + kEndWatchShortestMs, kEndWatchShortestMs, kEndWatchLongestMs)));
}

OpenError PlaybackModel::lastOpenError() const {
    // Meaningful only straight after a failed engine call, which sets the code read here.
    switch (engine_->errorGetCode()) {
    case BASS_ERROR_INIT:
        return OpenError::EngineNotReady;
    case BASS_ERROR_FILEOPEN:
        return OpenError::CannotOpen;
    case BASS_ERROR_FILEFORM:
        return OpenError::NotAudio;
    case BASS_ERROR_CODEC:
    case BASS_ERROR_FORMAT:
        return OpenError::Unsupported;
    default:
        return OpenError::Other;
    }
}

} // namespace playback
