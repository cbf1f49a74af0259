#include "LocalFileNames.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace platform;

// "你好" in GBK, as older Chinese systems wrote file names.
constexpr char kGbkName[] = "\xC4\xE3\xBA\xC3.mp3";

TEST(LocalFileNames, EveryNameGoesBackToItsOwnBytes) {
    const QByteArray names[] = {
        kGbkName,
        "a\xFF\xE4\xB8\xAD",   // a stray byte before valid UTF-8 ("中")
        "\xED\xA0\x80",        // a surrogate written as UTF-8: no valid UTF-8
        "\xC0\xAF",            // an overlong "/"
        "x\xE4\xB8",           // a sequence cut short at the end
        "\xF0\x9F\x8E\xB5 歌", // valid UTF-8 beyond the BMP
    };
    for (const QByteArray& bytes : names) {
        const QString name = fileNameFromBytes(bytes);
        EXPECT_EQ(fileNameToBytes(name), bytes) << bytes.toHex().constData();
        EXPECT_EQ(hasUndecodedBytes(name), !QUtf8StringView(bytes).isValidUtf8())
            << bytes.toHex().constData();
    }
    EXPECT_EQ(fileNameFromBytes("a\xFF\xE4\xB8\xAD"),
              QStringLiteral("a") + QChar(0xDCFF) + QStringLiteral("中"));
    EXPECT_EQ(fileNameFromBytes("\xF0\x9F\x8E\xB5 歌"), QString::fromUtf8("\xF0\x9F\x8E\xB5 歌"));
}

TEST(LocalFileNames, AFileWhoseNameIsNotUtf8IsListedFoundAndAddressed) {
    QTemporaryDir dir;
    const QByteArray bytes = QFile::encodeName(dir.path()) + '/' + kGbkName;
    const int fd = ::open(bytes.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);

    const QString path = dir.path() + u'/' + fileNameFromBytes(kGbkName);
    EXPECT_EQ(readableFileNames(dir.path()), QStringList{fileNameFromBytes(kGbkName)});
    const FileStatus status = fileStatus(path);
    EXPECT_TRUE(status.isFile);
    EXPECT_EQ(status.size, 3);
    const QString address = fileUrlOf(path);
    EXPECT_TRUE(address.endsWith("/%C4%E3%BA%C3.mp3")) << qPrintable(address);
    EXPECT_EQ(localFileOfUrl(QUrl(address)), path);

    // What QUrl writes for a plain name, the same URL comes out.
    const QString plain = dir.path() + "/a b#1 (歌).mp3";
    EXPECT_EQ(fileUrlOf(plain), QUrl::fromLocalFile(plain).toString(QUrl::FullyEncoded));
    EXPECT_EQ(localFileOfUrl(QUrl::fromLocalFile(plain)), plain);
}

} // namespace
