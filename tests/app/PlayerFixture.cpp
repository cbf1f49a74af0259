#include "PlayerFixture.h"

#include <QFile>

void PlayerFixture::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    // The engine's default output, silent and in real time wherever the tests run.
    qputenv("SDL_AUDIODRIVER", "dummy");
}

void PlayerFixture::TearDown() {
    player.reset();
}

void PlayerFixture::installEngine(bool withDefaultTrack) {
    const QString build = QStringLiteral(TARVO_BUILD_DIR);
    ASSERT_TRUE(QFile::copy(build + "/libbass.so", programDir() + "/libbass.so"));
    // The engine's plugins lie beside it in a program directory: the FFmpeg decoder (formats
    // other than MP3) and the SDL output (SDL's dummy driver, which the tests ask for).
    for (const char* plugin : {"libbass-ffmpeg.so", "libbass-sdl.so"})
        ASSERT_TRUE(QFile::copy(build + "/" + plugin, programDir() + "/" + plugin)) << plugin;
    if (withDefaultTrack)
        ASSERT_TRUE(QFile::copy(build + "/2.mp3", programDir() + "/2.mp3"));
}

bool PlayerFixture::startPlayer() {
    const tk::Services services{&messageBox, &fileDialog, &trayIcon,
                                &webOpener,  httpReader,  connectivityCheck};
    player = std::make_unique<app::Player>(services, programDir(), site);
    return player->start();
}
