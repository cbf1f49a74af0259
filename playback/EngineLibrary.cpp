/*
 * Loads the audio engine's shared library at run time and fills the header's entry-point pointers
 * from it. beginLoading() may start a thread that maps the library with dlopen early and, if
 * asked, checks its version and initialises it on a device. load() joins that thread, loads the
 * same file through QLibrary, checks the version before anything else, then resolves every entry
 * point; only after a success does it close the early handle, so the mapping is never dropped in
 * between. takeEarlyStart() reports, once, whether that early initialisation happened on the
 * device the caller wants.
 */
#include "EngineLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace playback {

QString EngineLibrary::fileName() {
    return QStringLiteral("libbass.so");
}

// Lookups go on after a failure, so `missing` names every absent symbol, comma-separated, such as
// "BASS_Init, BASS_Free".
bool EngineLibrary::resolveAll(QString* missing) {
    bool complete = true;
    // QLibrary's error text after a failed lookup says nothing useful: name the symbol.
    auto resolve = [&](auto& pointer, const char* name) {
        pointer =
            reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(library_->resolve(name));
        if (!pointer) {
            complete = false;
            if (missing)
                *missing += (missing->isEmpty() ? "" : ", ") + QLatin1String(name);
        }
    };
    resolve(getVersion, "BASS_GetVersion");
    resolve(init, "BASS_Init");
    resolve(free, "BASS_Free");
    resolve(streamCreateFile, "BASS_StreamCreateFile");
    resolve(streamFree, "BASS_StreamFree");
    resolve(channelPlay, "BASS_ChannelPlay");
    resolve(channelPause, "BASS_ChannelPause");
    resolve(channelStop, "BASS_ChannelStop");
    resolve(channelGetLength, "BASS_ChannelGetLength");
    resolve(channelGetPosition, "BASS_ChannelGetPosition");
    resolve(channelSetPosition, "BASS_ChannelSetPosition");
    resolve(channelSetAttributes, "BASS_ChannelSetAttributes");
    resolve(channelGetAttributes, "BASS_ChannelGetAttributes");
    resolve(channelGetData, "BASS_ChannelGetData");
    resolve(channelIsActive, "BASS_ChannelIsActive");
    resolve(channelBytes2Seconds, "BASS_ChannelBytes2Seconds");
    resolve(errorGetCode, "BASS_ErrorGetCode");
    return complete;
}

EngineLibrary::~EngineLibrary() {
    finishBeginLoading();
}

void EngineLibrary::beginLoading(const QString& directory, std::optional<int> startDevice) {
    // A previous loader is joined and its handle closed first; assigning to loader_ while it still
    // holds a joinable thread would end the program.
    finishBeginLoading();
    const QString path = QDir(directory).absoluteFilePath(fileName());
    // Without the file no thread starts, and load() later reports Missing.
    if (!QFileInfo(path).isFile())
        return;
    // dlopen keeps its own count per handle: closing this one never unloads what QLibrary
    // loaded. Lazy and local, as QLibrary opens it, so both get the same mapping.
    loader_ = std::thread([this, startDevice, file = QFile::encodeName(path)] {
        early_ = dlopen(file.constData(), RTLD_LAZY | RTLD_LOCAL);
        // With no device requested the thread only maps the library.
        if (!early_ || !startDevice)
            return;
        // Only an engine of the right version is started: load() refuses any other.
        const auto version =
            reinterpret_cast<decltype(&BASS_GetVersion)>(dlsym(early_, "BASS_GetVersion"));
        const auto start = reinterpret_cast<decltype(&BASS_Init)>(dlsym(early_, "BASS_Init"));
        if (version && start && version() == BASS_VERSION) {
            // The same rate and arguments as PlaybackModel::startEngine() passes when it
            // initialises the engine itself.
            start(*startDevice, 44100, 0, nullptr, nullptr); // its result is not checked
            startedOn_ = startDevice;
        }
    });
}

bool EngineLibrary::takeEarlyStart(int device) {
    // Joining first makes startedOn_ the thread's final value before it is read.
    if (loader_.joinable())
        loader_.join();
    const bool started = startedOn_ == device;
    // Reset after reading, so a second call for the same device returns false.
    startedOn_.reset();
    return started;
}

void EngineLibrary::finishBeginLoading() {
    // Joining before dlclose ensures the thread is no longer using early_.
    if (loader_.joinable())
        loader_.join();
    if (early_)
        dlclose(early_);
    early_ = nullptr;
}

EngineLibrary::LoadResult EngineLibrary::load(const QString& directory, QString* detail) {
    // Joining here means a library the thread already mapped is found in memory instead of mapped
    // a second time.
    if (loader_.joinable())
        loader_.join();
    // Cleared first, so isLoaded() is false after any failed attempt, even one following an
    // earlier success.
    loaded_ = false;
    const QString path = QDir(directory).absoluteFilePath(fileName());
    if (!QFileInfo(path).isFile())
        return LoadResult::Missing;

    library_ = std::make_unique<QLibrary>(path);
    if (!library_->load()) {
        if (detail)
            *detail = library_->errorString();
        return LoadResult::Unusable;
    }
    // The version comes first: an engine of another version may lack entry points we use.
    getVersion = reinterpret_cast<decltype(getVersion)>(library_->resolve("BASS_GetVersion"));
    if (!getVersion) {
        if (detail)
            *detail = QStringLiteral("%1 has no entry point BASS_GetVersion").arg(path);
        return LoadResult::Unusable;
    }
    const DWORD version = getVersion();
    if (version != BASS_VERSION) {
        if (detail)
            *detail = QStringLiteral("%1 reports version 0x%2")
                          .arg(path)
                          .arg(version, 8, 16, QLatin1Char('0'));
        return LoadResult::WrongVersion;
    }
    QString missing;
    if (!resolveAll(&missing)) {
        if (detail)
            *detail = QStringLiteral("%1 lacks the entry points %2").arg(path, missing);
        return LoadResult::Unusable;
    }
    loaded_ = true;
    // Only on success is the early handle closed; after a failed load it stays open until the
    // destructor or the next beginLoading().
    finishBeginLoading();
    return LoadResult::Loaded;
}

} // namespace playback
