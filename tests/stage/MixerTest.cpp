#include "stage/Mixer.h"

#include "support/VirtualPlatform.h"

#include <gmock/gmock.h>

namespace slot::test {
namespace {

using testing::ElementsAre;

class MixerTest : public testing::Test {
protected:
    static constexpr int samplesPerMs = Audio::sampleRate / 1000;

    /// Holds each level for a millisecond.
    static Sound sound(const std::vector<std::int16_t>& levels)
    {
        QByteArray samples;
        for (const std::int16_t level : levels)
            samples += QByteArray(1, char(level)).append(char(level >> 8)).repeated(samplesPerMs);
        return {"Tone", samples};
    }

    /// The level of each of the next milliseconds.
    std::vector<int> hear(int milliseconds)
    {
        std::vector<int> levels;
        while (milliseconds-- > 0) {
            std::array<std::int16_t, samplesPerMs> buffer{};
            if (audio.source)
                audio.source(buffer);
            EXPECT_EQ(buffer.front(), buffer.back());
            levels.push_back(buffer.front());
        }
        return levels;
    }

    VirtualClock clock;
    VirtualAudio audio;
    Mixer mixer{clock, audio};
};

TEST_F(MixerTest, ASoundPlaysFromItsOffsetAsOftenAndAsLoudAsAsked)
{
    const Sound tone = sound({100, -200, 300});
    const std::vector<std::pair<Playback, std::vector<int>>> cases{
        {{tone}, {100, -200, 300, 0, 0}},
        {{.sound = tone, .loops = 0}, {100, -200, 300, 0, 0}},
        {{.sound = tone, .offset = 1ms, .loops = 2}, {-200, 300, -200, 300, 0}},
        {{.sound = tone, .offset = 9ms, .loops = 2}, {0, 0, 0, 0, 0}},
        {{.sound = tone, .loops = INT_MAX, .volume = 0.5}, {50, -100, 150, 50, -100}},
    };
    for (const auto& [playback, levels] : cases) {
        mixer.stopAll();
        mixer.play(playback);
        EXPECT_EQ(hear(5), levels);
    }
}

TEST_F(MixerTest, SoundsAddUpUnderTheGlobalVolumeAndNeverWrapAround)
{
    const Sound tone = sound({30000, -30000, 10, 20, 30});
    mixer.play({tone});
    mixer.play({tone});
    EXPECT_THAT(hear(3), ElementsAre(32767, -32768, 20));
    mixer.setVolume(0);
    EXPECT_THAT(hear(1), ElementsAre(0));
    mixer.setVolume(0.5);
    EXPECT_THAT(hear(1), ElementsAre(30));
}

TEST_F(MixerTest, AChannelStopsOnlyItsOwnSoundAndStopAllTheRest)
{
    const auto first = mixer.play({.sound = sound({1}), .loops = 99});
    mixer.play({.sound = sound({10}), .loops = 99});
    mixer.stop(first);
    mixer.play({.sound = sound({100}), .loops = 99});
    mixer.stop(first);
    EXPECT_THAT(hear(1), ElementsAre(110));

    mixer.stopAll();
    EXPECT_FALSE(audio.source);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(MixerTest, WithNoDeviceASoundEndsByTheClockAndFreesTheLoudspeaker)
{
    mixer.play({.sound = sound({1, 2, 3}), .offset = 1ms, .loops = 50});
    clock.advance(99ms);
    EXPECT_EQ(mixer.playing().size(), 1);
    clock.advance(1ms);
    EXPECT_EQ(mixer.playing().size(), 0);
    clock.advance(5s);
    EXPECT_FALSE(audio.source);
}

} // namespace
} // namespace slot::test
