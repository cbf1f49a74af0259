/*
 * Tests how the music folder is found: expandVariables replaces $NAME and ${NAME} with values from
 * an injected environment, and musicFolder uses XDG_MUSIC_DIR from that environment first, or else
 * reads user-dirs.dirs under XDG_CONFIG_HOME, expanding either value.
 */
#include "MusicFolder.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The map is captured by value, so the lookup outlives its argument; a missing name gives an empty
// QString.
platform::Environment environmentOf(QMap<QString, QString> variables) {
    return [variables](const QString& name) { return variables.value(name); };
}

TEST(ExpandVariables, ReplacesBothFormsAndDropsUnknownNames) {
    const auto env = environmentOf({{"HOME", "/home/ana"}, {"SUB", "Music"}});
    EXPECT_EQ(platform::expandVariables("$HOME/${SUB}", env), "/home/ana/Music");
    EXPECT_EQ(platform::expandVariables("$HOME$SUB", env), "/home/anaMusic");
    EXPECT_EQ(platform::expandVariables("/x/$NOPE/y", env), "/x//y");
    EXPECT_EQ(platform::expandVariables("no references", env), "no references");
    // A "$" before a digit, an unclosed "${" and a trailing "$" all stay as written.
    EXPECT_EQ(platform::expandVariables("cost $5", env), "cost $5");
    EXPECT_EQ(platform::expandVariables("${SUB and $", env), "${SUB and $");
}

TEST(MusicFolder, ReadsTheUserDirsFileAndExpandsIt) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QFile file(QDir(config.path()).filePath("user-dirs.dirs"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only the last line counts: the comment line and the longer key XDG_MUSIC_DIRS must not
    // match, and spaces around the key and "=" are allowed.
    file.write("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
               "XDG_MUSIC_DIRS=\"/not/this\"\n  XDG_MUSIC_DIR = \"$HOME/音乐\"  \n");
    file.close();
    const auto env = environmentOf({{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", config.path()}});
    EXPECT_EQ(platform::musicFolder(env), QString::fromUtf8("/home/ana/音乐"));
}

TEST(MusicFolder, EnvironmentWinsAndNothingSetGivesEmpty) {
    EXPECT_EQ(
        platform::musicFolder(environmentOf({{"XDG_MUSIC_DIR", "${HOME}/m"}, {"HOME", "/h"}})),
        "/h/m");
    QTemporaryDir emptyConfig;
    // No variable and no file gives an empty result, not a default folder.
    EXPECT_EQ(platform::musicFolder(environmentOf({{"XDG_CONFIG_HOME", emptyConfig.path()}})), "");
    EXPECT_EQ(platform::musicFolder(environmentOf({})), "");
}

// A user-dirs file that is a named pipe nobody writes to: read, it would hold the start-up.
TEST(MusicFolder, AUserDirsFileThatIsNoRegularFileIsPassedOver) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QByteArray pipe = QFile::encodeName(QDir(config.path()).filePath("user-dirs.dirs"));
    ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
    EXPECT_EQ(platform::musicFolder(environmentOf({{"XDG_CONFIG_HOME", config.path()}})), "");
}

} // namespace
