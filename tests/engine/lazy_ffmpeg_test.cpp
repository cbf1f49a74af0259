// FFmpeg stays out of a process that only plays MPEG audio, and comes in when a file needs it;
// without libbass-ffmpeg.so beside the engine, MPEG audio still plays.
// A program of its own: whatever another test opened first would already have mapped FFmpeg.
#include "EngineTestSupport.h"

#include <algorithm>

using namespace tarvo::enginetest;

TEST(EngineLazyFfmpeg, MpegAudioLeavesFfmpegUnmappedOtherFormatsMapItOnFirstNeed) {
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    EXPECT_FALSE(isMapped("libavcodec.so")) << "mapped with the engine";
    for (const char* name :
         {"sine440-44k1-stereo-128k.mp3", "id3v24-utf16be-enc2.mp3", "sine440-44k1-stereo.mp2"}) {
        EXPECT_TRUE(playBriefly(name)) << name;
    }
    EXPECT_FALSE(isMapped("libavcodec.so")) << "mapped by MPEG audio";
    EXPECT_FALSE(isMapped("libbass-ffmpeg.so"));

    EXPECT_TRUE(playBriefly("sine440-44k1-stereo.flac"));
    EXPECT_TRUE(isMapped("libbass-ffmpeg.so"));
    EXPECT_TRUE(isMapped("libavcodec.so")) << "a FLAC file needs FFmpeg";
    for (const char* name : {"sine440-44k1-stereo.ogg", "sine440-44k1-stereo.m4a"}) {
        EXPECT_TRUE(playBriefly(name)) << name;
    }
    BASS_Free();
}

TEST(EngineLazyFfmpeg, WithoutTheFfmpegDecoderMpegAudioStillPlaysAndOtherFilesSaySo) {
    LoneEngine alone(TARVO_LIBBASS_PATH);
    ASSERT_TRUE(alone.loaded());
    testing::internal::CaptureStderr();
    ASSERT_TRUE(alone.init(0, 44100, 0, nullptr, nullptr));
    EXPECT_NE(alone.create(FALSE, fixture("sine440-44k1-stereo-128k.mp3").c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(alone.create(FALSE, fixture("sine440-44k1-stereo.flac").c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(alone.errorCode(), BASS_ERROR_CODEC);
    EXPECT_EQ(alone.create(FALSE, fixture("sine440-44k1-stereo.ogg").c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(alone.errorCode(), BASS_ERROR_CODEC);
    alone.freeAll();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("libbass-ffmpeg.so"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "said once:\n" << err;
}
