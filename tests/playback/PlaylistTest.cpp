#include "LocalFileNames.h"
#include "PlaybackModelFixture.h"
#include "PlaylistPlayer.h"
#include "ProcessCounters.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

namespace {

using playback::PlayState;

class PlaylistTest : public PlaybackModelFixture {
  protected:
    // A file of the folder under test: a copy of a fixture, or bytes that are no audio.
    QString add(const QString& name, const char* fixture = "sine440-44k1-stereo-s16.wav") {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QFile::copy(audio(fixture), path)) << name.toStdString();
        return path;
    }
    QString name() const { return QFileInfo(model.track().path).fileName(); }
    playback::PlaylistPlayer player{model};
};

TEST(Playlist, SortsNamesAsAPersonReadsThem) {
    QStringList names = {"10 终.mp3", "2 b.mp3", "1 a.mp3", "B.mp3", "a.mp3", "20.flac"};
    playback::Playlist::sortNaturally(names);
    EXPECT_EQ(names, (QStringList{"1 a.mp3", "2 b.mp3", "10 终.mp3", "20.flac", "a.mp3", "B.mp3"}));
    EXPECT_TRUE(playback::Playlist::looksLikeAudio("x.FLAC"));
    EXPECT_FALSE(playback::Playlist::looksLikeAudio("cover.jpg"));
}

TEST_F(PlaylistTest, TheFolderPlaysInNaturalOrderSkippingWhatIsNoAudio) {
    add("10 last.wav");
    const QString first = add("2 first.wav");
    add("3 broken.mp3", "x.mp3"); // refused by the engine: skipped
    add("4 notes.txt");           // not audio by its name: never tried
    add("5 middle.wav");
    ASSERT_TRUE(player.openFiles({first}));
    EXPECT_FALSE(player.hasPrevious());
    ASSERT_TRUE(player.next());
    EXPECT_EQ(name(), "5 middle.wav");
    ASSERT_TRUE(player.next());
    EXPECT_EQ(name(), "10 last.wav");
    EXPECT_FALSE(player.hasNext());
    EXPECT_FALSE(player.next()); // the end: the current track stays
    EXPECT_EQ(name(), "10 last.wav");
    ASSERT_TRUE(player.previous()); // back past the refused file
    ASSERT_TRUE(player.previous());
    EXPECT_EQ(name(), "2 first.wav");
}

TEST_F(PlaylistTest, AFolderGivenItselfPlaysFromItsFirstAudioFileTheEngineTakes) {
    add("1 broken.mp3", "x.mp3");
    add("2 first.wav");
    add("10 last.wav");
    ASSERT_TRUE(player.openFiles({dir.path()}));
    EXPECT_EQ(name(), "2 first.wav");
    ASSERT_TRUE(player.next());
    EXPECT_EQ(name(), "10 last.wav");
    QTemporaryDir empty;
    EXPECT_FALSE(player.openFiles({empty.path()}));
    EXPECT_EQ(name(), "10 last.wav");
}

TEST_F(PlaylistTest, AFileWhoseNameIsNotUtf8PlaysInItsPlaceAndShowsItsName) {
    // "1 你好.wav" in GBK, as older Chinese systems wrote file names.
    const QString gbk = platform::fileNameFromBytes("1 \xC4\xE3\xBA\xC3.wav");
    QFile source(audio("sine440-44k1-stereo-s16.wav"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray target = platform::fileNameToBytes(dir.filePath(gbk));
    const int fd = ::open(target.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray content = source.readAll();
    ASSERT_EQ(::write(fd, content.constData(), content.size()), content.size());
    ::close(fd);
    add("2 b.wav");

    ASSERT_TRUE(player.openFiles({dir.path()}));
    EXPECT_EQ(name(), gbk);
    EXPECT_EQ(model.track().displayName, QString::fromUtf8("1 你好"));
    ASSERT_TRUE(player.next());
    EXPECT_EQ(name(), "2 b.wav");
    ASSERT_TRUE(player.previous());
    EXPECT_EQ(name(), gbk);
}

TEST_F(PlaylistTest, ABrokenFileOpenedAloneLeadsOnToTheNextOfItsFolder) {
    add("1 first.wav");
    const QString broken = add("2 broken.mp3", "x.mp3");
    add("3 next.wav");
    ASSERT_TRUE(player.openFiles({broken}));
    EXPECT_EQ(name(), "3 next.wav");
    ASSERT_TRUE(player.previous()); // back past the broken one
    EXPECT_EQ(name(), "1 first.wav");
    ASSERT_TRUE(QFile::remove(dir.filePath("3 next.wav")));
    EXPECT_FALSE(player.openFiles({broken})); // nothing after it: nothing changes
    EXPECT_EQ(name(), "1 first.wav");
}

TEST_F(PlaylistTest, AFolderThatChangesUnderItCounts) {
    const QString a = add("1.wav");
    const QString c = add("3.wav");
    ASSERT_TRUE(player.openFiles({a}));
    add("2.wav");
    ASSERT_TRUE(player.next());
    EXPECT_EQ(name(), "2.wav");
    ASSERT_TRUE(QFile::remove(dir.filePath("2.wav"))); // the current one goes
    ASSERT_TRUE(player.next());
    EXPECT_EQ(name(), "3.wav");
    ASSERT_TRUE(QFile::remove(c));
    EXPECT_FALSE(player.hasNext());
}

TEST_F(PlaylistTest, AGivenListPlaysInItsOrderAndStopsAtItsEnd) {
    const QString one = add("b.wav");
    const QString two = add("a.wav");
    QSignalSpy ended(&model, &playback::PlaybackModel::ended);
    ASSERT_TRUE(player.openFiles({dir.filePath("missing.wav"), one, two}));
    EXPECT_EQ(name(), "b.wav");         // the first that plays
    EXPECT_FALSE(player.hasPrevious()); // a file that is not there is no track
    ASSERT_TRUE(model.seekMs(model.lengthMs() - 100));
    // At the end of a track the next one starts; at the end of the list playback stops.
    ASSERT_TRUE(ended.wait(3000));
    EXPECT_EQ(name(), "a.wav");
    EXPECT_EQ(model.state(), PlayState::Playing);
    ASSERT_TRUE(model.seekMs(model.lengthMs() - 100));
    ASSERT_TRUE(ended.wait(3000));
    EXPECT_EQ(name(), "a.wav");
    EXPECT_EQ(model.state(), PlayState::Stopped);
}

TEST_F(PlaylistTest, ATrackWhosePositionReachedItsEndLeadsToTheNext) {
    const QString one = add("1.wav");
    add("2.wav");
    ASSERT_TRUE(player.openFiles({one}));
    // What a progress tick at 100 % does while the engine still plays the last buffers out.
    ASSERT_EQ(model.engine().channelIsActive(model.streamHandle()), DWORD(BASS_ACTIVE_PLAYING));
    model.stopAtEnd();
    EXPECT_EQ(name(), "2.wav");
    EXPECT_EQ(model.state(), PlayState::Playing);
}

TEST_F(PlaylistTest, OpeningOnlyBadFilesChangesNothing) {
    const QString good = add("good.wav");
    ASSERT_TRUE(player.openFiles({good}));
    const QString bad = add("bad.mp3", "x.mp3");
    EXPECT_FALSE(player.openFiles({bad, dir.filePath("nothing.wav")}));
    EXPECT_EQ(name(), "good.wav");
    EXPECT_EQ(player.playlist().current(), QFileInfo(good).absoluteFilePath());
}

} // namespace
