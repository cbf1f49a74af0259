#pragma once

#include "bass.h"

#include <QLibrary>
#include <QString>
#include <memory>
#include <optional>
#include <thread>

namespace playback {

// The audio engine, loaded at run time from the program's directory and reached through
// entry points resolved by name. One instance for the life of the program (main thread).
class EngineLibrary {
  public:
    enum class LoadResult {
        Loaded,
        Missing,      // no engine file in the directory
        Unusable,     // the file is there but is no loadable library with the entry points
        WrongVersion, // the engine reports another version than the one the player speaks
    };

    // The engine's file name on this platform.
    static QString fileName();

    EngineLibrary() = default;
    ~EngineLibrary();
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    // Starts mapping the engine from `directory` on a second thread, so that the rest of
    // start-up runs meanwhile. load() then finds it in memory (or waits for it) and checks it.
    // With `startDevice`, an engine that reports the version the player speaks is also
    // initialised there on that device (its sound server connection takes a few round trips),
    // as start() would.
    void beginLoading(const QString& directory, std::optional<int> startDevice = {});
    // Whether the second thread initialised the engine on `device`; once true, false after.
    bool takeEarlyStart(int device);

    // Loads the engine from `directory`. `detail` receives the loader's own explanation of an
    // unusable file or the version found.
    LoadResult load(const QString& directory, QString* detail = nullptr);
    bool isLoaded() const { return loaded_; }

    // Entry points, valid once load() returned Loaded.
    decltype(&BASS_GetVersion) getVersion = nullptr;
    decltype(&BASS_Init) init = nullptr;
    decltype(&BASS_Free) free = nullptr;
    decltype(&BASS_StreamCreateFile) streamCreateFile = nullptr;
    decltype(&BASS_StreamFree) streamFree = nullptr;
    decltype(&BASS_ChannelPlay) channelPlay = nullptr;
    decltype(&BASS_ChannelPause) channelPause = nullptr;
    decltype(&BASS_ChannelStop) channelStop = nullptr;
    decltype(&BASS_ChannelGetLength) channelGetLength = nullptr;
    decltype(&BASS_ChannelGetPosition) channelGetPosition = nullptr;
    decltype(&BASS_ChannelSetPosition) channelSetPosition = nullptr;
    decltype(&BASS_ChannelSetAttributes) channelSetAttributes = nullptr;
    decltype(&BASS_ChannelGetAttributes) channelGetAttributes = nullptr;
    decltype(&BASS_ChannelGetData) channelGetData = nullptr;
    decltype(&BASS_ChannelIsActive) channelIsActive = nullptr;
    decltype(&BASS_ChannelBytes2Seconds) channelBytes2Seconds = nullptr;
    decltype(&BASS_ErrorGetCode) errorGetCode = nullptr;

  private:
    bool resolveAll(QString* missing);

    void finishBeginLoading();

    std::unique_ptr<QLibrary> library_;
    void* early_ = nullptr;        // the second thread's handle, closed once load() is done
    std::optional<int> startedOn_; // the device the second thread initialised the engine on
    std::thread loader_;
    bool loaded_ = false;
};

} // namespace playback
