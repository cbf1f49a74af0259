/*
 * Tests the main window's transport against the real engine with the default track loaded. SetUp
 * sets XDG_MUSIC_DIR only while the player starts, so the open dialog's folder must have been read
 * at start-up. The helpers read position and volume straight from the engine's stream rather than
 * from the model, so the tests see what really plays. expectStopped and expectPlaying check the
 * model state, button visibility, timer intervals and disabled controls together, because each
 * transport command changes all of them at once.
 */
#include "EngineLibrary.h"
#include "MainWindowTransport.h"
#include "PlayerFixture.h"
#include "TransportTexts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

namespace {

using app::TransportCommand;
using playback::PlayState;
// The expected status texts come from the same function the player uses, so the tests follow its
// wording.
const QString kPlaying = app::texts::status(PlayState::Playing);
const QString kPaused = app::texts::status(PlayState::Paused);
const QString kStopped = app::texts::status(PlayState::Stopped);

class TransportTest : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        installEngine();
        // Unset again right after start; OpenWhilePlayingShowsTheNewTracksName still expects the
        // dialog in /srv/music, which shows the folder was captured during start-up.
        qputenv("XDG_MUSIC_DIR", "/srv/music");
        ASSERT_TRUE(startPlayer());
        qunsetenv("XDG_MUSIC_DIR");
    }
    tk::Unit& unit(const char* name) {
        return *player->mainWindow()->unit(QString::fromUtf8(name));
    }
    app::MainWindowTransport& transport() { return player->transport(); }
    playback::PlaybackModel& model() { return player->playback(); }
    playback::EngineLibrary& engine() { return model().engine(); }
    QString status() { return unit("透明标签状态").text(); }
    // A position read from the engine's channel, not from the model's own counter.
    int64_t position() { return int64_t(engine().channelGetPosition(model().streamHandle())); }
    DWORD engineVolume() {
        // Starts at 999, outside the 0 to 100 range the tests expect, so a read that leaves it
        // unchanged fails every comparison.
        DWORD volume = 999;
        engine().channelGetAttributes(model().streamHandle(), nullptr, &volume, nullptr);
        return volume;
    }
    // The status text is not checked here, because while stopped it can show the volume instead
    // (see StartsStoppedWithTheDefaultTrackAndVolumeFifty).
    void expectStopped() {
        EXPECT_EQ(model().state(), PlayState::Stopped);
        EXPECT_TRUE(unit("图形按钮播放").isVisible());
        EXPECT_FALSE(unit("图形按钮暂停").isVisible());
        // An interval of 0 means the timer is off; while playing the spectrum timer runs at 40 ms
        // and the progress timer at 200 ms.
        EXPECT_EQ(unit("时钟频谱").interval(), 0);
        EXPECT_EQ(unit("时钟进度").interval(), 0);
        EXPECT_TRUE(unit("图形按钮停止").isDisabled());
        EXPECT_TRUE(unit("图形按钮进度").isDisabled());
        EXPECT_TRUE(unit("透明标签进度").isDisabled());
    }
    void expectPlaying() {
        EXPECT_EQ(model().state(), PlayState::Playing);
        EXPECT_EQ(status(), kPlaying);
        EXPECT_FALSE(unit("图形按钮播放").isVisible());
        EXPECT_TRUE(unit("图形按钮暂停").isVisible());
        EXPECT_EQ(unit("时钟频谱").interval(), 40);
        EXPECT_EQ(unit("时钟进度").interval(), 200);
        EXPECT_FALSE(unit("图形按钮停止").isDisabled());
        EXPECT_FALSE(unit("图形按钮进度").isDisabled());
    }
    static QString audio(const char* name) { return QStringLiteral(TARVO_AUDIO_DIR "/") + name; }
};

TEST_F(TransportTest, StartsStoppedWithTheDefaultTrackAndVolumeFifty) {
    expectStopped();
    EXPECT_EQ(unit("编辑框音量").text(), "50");
    // Building the volume slider wrote 50 into its box: the engine took it.
    EXPECT_EQ(engineVolume(), 50u);
    // At start-up the status shows the volume that was set, not the stopped state.
    EXPECT_EQ(status(), QString::fromUtf8("音量：50%"));
}

TEST_F(TransportTest, PlayPauseResumeStopRestart) {
    // The dialog count is taken first, so only dialogs opened by the click would be counted.
    const int asked = fileDialog.askedIn.size();
    QTest::mouseClick(unit("图形按钮播放").widget(), Qt::LeftButton);
    EXPECT_EQ(fileDialog.askedIn.size(), asked); // the default track plays without a dialog
    expectPlaying();
    // 600 ms of play makes sure the paused position is past 0.
    QTest::qWait(600);
    QTest::mouseClick(unit("图形按钮暂停").widget(), Qt::LeftButton);
    EXPECT_EQ(model().state(), PlayState::Paused);
    EXPECT_EQ(status(), kPaused);
    EXPECT_TRUE(unit("图形按钮播放").isVisible());
    EXPECT_EQ(unit("时钟进度").interval(), 0);
    EXPECT_FALSE(unit("图形按钮停止").isDisabled());
    const int64_t paused = position(); // holds from the moment the engine paused
    EXPECT_GT(paused, 0);
    QTest::qWait(300);
    // After 300 ms more the position is unchanged, which shows the engine really paused.
    EXPECT_EQ(position(), paused);

    transport().transport(TransportCommand::Play); // resumes where it paused
    QTest::qWait(100);
    EXPECT_GE(position(), paused);
    expectPlaying();

    transport().transport(TransportCommand::Stop);
    expectStopped();
    transport().transport(TransportCommand::Play); // starts again from the beginning
    // Play after Stop starts from 0, so the position is below where it paused.
    EXPECT_LT(position(), paused);
}

TEST_F(TransportTest, OpenWhilePlayingShowsTheNewTracksName) {
    transport().transport(TransportCommand::Play);
    fileDialog.answer = audio("gbk-id3v1.mp3");
    QTest::mouseClick(unit("图形按钮打开").widget(), Qt::LeftButton);
    // The dialog opens in the music folder captured at start, not in the folder of the track that
    // was playing.
    EXPECT_EQ(fileDialog.askedIn.last(), "/srv/music");
    expectPlaying();
    EXPECT_EQ(unit("透明标签信息").text(), QString::fromUtf8("标题：歌手 - 你好世界"));
    EXPECT_EQ(player->mainWindow()->caption(), QString::fromUtf8("歌手 - 你好世界Tarvo播放器"));
    // The folder is the playlist: the first file of it has no previous track.
    EXPECT_TRUE(unit("图形按钮上一曲").isDisabled());
    EXPECT_FALSE(unit("图形按钮下一曲").isDisabled());
    transport().transport(TransportCommand::Pause);
    // Pausing leaves the track's name in the caption.
    EXPECT_EQ(player->mainWindow()->caption(), QString::fromUtf8("歌手 - 你好世界Tarvo播放器"));
}

TEST_F(TransportTest, AFileTheEngineRefusesLeavesThePreviousTrackAsItWas) {
    transport().transport(TransportCommand::Play);
    // The handle is kept to show that the refused file made no new stream.
    const uint32_t before = model().streamHandle();
    const QString caption = player->mainWindow()->caption();
    const QString info = unit("透明标签信息").text();
    fileDialog.answer = audio("x.mp3");
    transport().openFile();
    EXPECT_EQ(status(), QString::fromUtf8("无法播放"));
    EXPECT_EQ(model().streamHandle(), before);
    EXPECT_EQ(model().state(), PlayState::Playing); // the previous track plays on
    EXPECT_EQ(player->mainWindow()->caption(), caption);
    EXPECT_EQ(unit("透明标签信息").text(), info);
    transport().onProgressTick(); // a failure stays in sight for a while
    EXPECT_EQ(status(), QString::fromUtf8("无法播放"));
    ASSERT_TRUE(model().seekMs(0)); // the 4.8 s track outlasts the wait
    // Only after kFailureShownMs has passed does the next tick replace the failure text.
    QTest::qWait(app::MainWindowTransport::kFailureShownMs);
    transport().onProgressTick(); // then a tick shows the state again
    EXPECT_EQ(status(), kPlaying);
}

TEST_F(TransportTest, VolumeTextIsClampedAndShown) {
    transport().transport(TransportCommand::Play);
    // 150 is clamped to 100, and the box is rewritten to "100". -5 goes to 0 the same way.
    unit("编辑框音量").setText("150");
    EXPECT_EQ(engineVolume(), 100u);
    EXPECT_EQ(model().volume(), 100);
    EXPECT_EQ(status(), QString::fromUtf8("音量：100%")); // the level set, not the text
    EXPECT_EQ(unit("编辑框音量").text(), "100");
    unit("编辑框音量").setText("-5");
    EXPECT_EQ(engineVolume(), 0u);
    unit("编辑框音量").setText("35");
    // Text that is not a number sets the volume to 0, even though 35 was set just before.
    unit("编辑框音量").setText("abc");
    EXPECT_EQ(model().volume(), 0);
    unit("编辑框音量").setText("35");
    EXPECT_EQ(engineVolume(), 35u);
    // The next progress tick puts the state text back.
    transport().onProgressTick();
    EXPECT_EQ(status(), kPlaying);
}

TEST_F(TransportTest, MuteSilencesAndUnmuteRestores) {
    transport().transport(TransportCommand::Play);
    tk::Unit& mute = unit("图形按钮静音");
    // picture(1) is the face shown. While muted it takes picture(3), and unmuting puts the saved
    // one back.
    const QByteArray normal = mute.picture(1);
    QTest::mouseClick(mute.widget(), Qt::LeftButton);
    EXPECT_EQ(unit("透明标签声道").text(), QString::fromUtf8("静音"));
    EXPECT_EQ(engineVolume(), 0u);
    // The model keeps its level of 50 while the engine plays at 0, which is what unmuting
    // restores.
    EXPECT_EQ(model().volume(), 50);
    EXPECT_EQ(mute.picture(1), mute.picture(3));
    // Playing again while muted keeps the stream silent.
    transport().transport(TransportCommand::Stop);
    transport().transport(TransportCommand::Play);
    EXPECT_EQ(engineVolume(), 0u);
    QTest::mouseClick(mute.widget(), Qt::LeftButton);
    EXPECT_EQ(unit("透明标签声道").text(), QString::fromUtf8("立体声"));
    EXPECT_EQ(engineVolume(), 50u);
    EXPECT_EQ(mute.picture(1), normal);
}

TEST_F(TransportTest, SeekingByTrackClickAndThumbRelease) {
    transport().transport(TransportCommand::Play);
    QTest::qWait(300);
    // Pressing at x 0 of the track seeks back to the start, and playback with its 200 ms timer
    // goes on.
    transport().onProgressTrackPressed(0);
    QTest::qWait(50);
    EXPECT_LT(position(), 44100 * 4 / 5); // back near the start
    EXPECT_EQ(unit("时钟进度").interval(), 200);
    // Pressing at the track's full width seeks to the end, which stops everything just as the
    // track's own end does.
    transport().onProgressTrackPressed(unit("透明标签进度").width());
    expectStopped();

    // Releasing the thumb at the right end stops the same way: timers off, thumb and time at 0.
    transport().transport(TransportCommand::Play);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().positionMs() >= 1000; }, 4000));
    transport().onProgressTick();
    ASSERT_GE(player->timeDisplay().ShownSeconds(), 1);
    QWidget* thumb = unit("图形按钮进度").widget();
    // The thumb is pressed, moved to 100 and released. Releasing at the end stops playback and
    // puts the thumb and the time back to 0.
    transport().onProgressThumbPressed();
    player->sliders().setSliderValue(thumb, 100);
    transport().onProgressThumbReleased();
    expectStopped();
    EXPECT_EQ(status(), kStopped);
    EXPECT_EQ(player->sliders().getSliderValue(thumb), 0);
    EXPECT_EQ(player->timeDisplay().ShownSeconds(), 0);
}

TEST_F(TransportTest, TheTrackStopsByItselfAtItsEndAndShowsZero) {
    // Alone in its folder, so that no next track follows it.
    QTemporaryDir alone;
    fileDialog.answer = alone.filePath("sine.wav");
    ASSERT_TRUE(QFile::copy(audio("sine440-44k1-stereo-s16.wav"), fileDialog.answer)); // 2 s
    transport().openFile();
    expectPlaying();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().positionMs() >= 1000; }, 4000));
    transport().onProgressTick();
    ASSERT_GE(player->timeDisplay().ShownSeconds(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model().state() == PlayState::Stopped; }, 5000));
    expectStopped();
    EXPECT_EQ(status(), kStopped);
    EXPECT_EQ(player->timeDisplay().ShownSeconds(), 0);
    EXPECT_EQ(player->sliders().getSliderValue(unit("图形按钮进度").widget()), 0);

    // A progress tick that finds the track played out is the end too: the time shows 0.
    transport().transport(TransportCommand::Play);
    // Seeks to 50 ms before the end, then waits with msleep rather than qWait. No events run, so
    // the model still says Playing, and only the tick below finds the stream stopped.
    ASSERT_TRUE(model().seekMs(model().lengthMs() - 50));
    const uint32_t stream = model().streamHandle();
    // The wait is at most 400 × 5 ms = 2 s.
    for (int i = 0; i < 400 && engine().channelIsActive(stream) != BASS_ACTIVE_STOPPED; ++i)
        QThread::msleep(5); // no events: the model has not been told yet
    ASSERT_EQ(model().state(), PlayState::Playing);
    transport().onProgressTick();
    expectStopped();
    EXPECT_EQ(player->timeDisplay().ShownSeconds(), 0);
}

TEST_F(TransportTest, ProgressTickMovesTheThumb) {
    fileDialog.answer = audio("sine440-44k1-stereo-s16.wav");
    transport().openFile();
    // The thumb's left edge is read before playing, so its later left shows it moved right as the
    // position grew.
    const int start = unit("图形按钮进度").left();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().positionMs() >= 1000; }, 4000));
    transport().onProgressTick();
    EXPECT_GT(unit("图形按钮进度").left(), start);
    EXPECT_GE(player->timeDisplay().ShownSeconds(), 1);
}

// No SetUp of its own: each test here installs the engine and starts the player itself.
class TransportWithoutTrack : public PlayerFixture {};

TEST_F(TransportWithoutTrack, PlayAsksForAFileAndPlaysIt) {
    installEngine(false);
    ASSERT_TRUE(startPlayer());
    EXPECT_FALSE(player->playback().hasTrack());
    // Without a stream the volume cannot be set: the status keeps the stopped state.
    EXPECT_EQ(player->mainWindow()->unit(QString::fromUtf8("透明标签状态"))->text(), kStopped);
    player->transport().transport(TransportCommand::Play);
    // No answer has been set yet, so the dialog is counted once and nothing plays.
    EXPECT_EQ(fileDialog.askedIn.size(), 1); // cancelled: nothing changes
    EXPECT_EQ(player->playback().state(), PlayState::Stopped);
    fileDialog.answer = QStringLiteral(TARVO_AUDIO_DIR "/sine440-44k1-stereo-128k.mp3");
    player->transport().transport(TransportCommand::Play);
    EXPECT_EQ(player->playback().state(), PlayState::Playing);
    DWORD volume = 0;
    player->playback().engine().channelGetAttributes(player->playback().streamHandle(), nullptr,
                                                     &volume, nullptr);
    EXPECT_EQ(volume, 50u); // the volume slider's level reaches the new stream
}

} // namespace
