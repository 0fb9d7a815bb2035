/*
 * Checks the mixer by pulling samples from it as an output device would and comparing them with
 * sums worked out by hand. Made-up tones hold each level for a millisecond, so hear can give one
 * number for each, while record keeps every sample of the real sounds. The clock moves only when a
 * test advances it, so pulling samples and letting time pass can be tried apart.
 */
#include "stage/Mixer.h"

#include "support/VirtualPlatform.h"

#include <QDir>
#include <QtEndian>

#include <gmock/gmock.h>

namespace slot::test {
namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::Gt;
using testing::Lt;

class MixerTest : public testing::Test {
protected:
    static constexpr int samplesPerMs = Audio::sampleRate / 1000;

    /// Holds each level for a millisecond.
    static Sound sound(const std::vector<std::int16_t>& levels)
    {
        QByteArray samples;
        // The low byte goes first: -200 is FF38 in hexadecimal, so 38 and then FF are repeated
        // through the millisecond.
        for (const std::int16_t level : levels)
            samples += QByteArray(1, char(level)).append(char(level >> 8)).repeated(samplesPerMs);
        return {"Tone", samples};
    }

    /// The level of each of the next milliseconds.
    std::vector<int> hear(int milliseconds)
    {
        std::vector<int> levels;
        while (milliseconds-- > 0) {
            // Filled with zeros, so a mixer that has let go of the output is heard as silence.
            std::array<std::int16_t, samplesPerMs> buffer{};
            if (audio.source)
                audio.source(buffer);
            // The first and last sample must agree, or a change of level has slipped into the
            // middle of a millisecond.
            EXPECT_EQ(buffer.front(), buffer.back());
            levels.push_back(buffer.front());
        }
        return levels;
    }

    /// Every sample of the next so many.
    std::vector<std::int16_t> record(std::size_t count)
    {
        constexpr std::size_t bufferSize = 1024;
        std::vector<std::int16_t> samples(count);
        // The last piece is shorter where needed: 2500 samples are taken as 1024, 1024 and 452. If
        // the source goes away, the rest stays zero.
        for (std::size_t done = 0; done < count && audio.source; done += bufferSize)
            audio.source(std::span(samples).subspan(done, std::min(bufferSize, count - done)));
        return samples;
    }

    static std::vector<std::int16_t> samplesOf(const Sound& sound)
    {
        std::vector<std::int16_t> samples(std::size_t(sound.samples.size()) / sizeof(std::int16_t));
        // The bytes are read as little-endian on any machine, matching how sound writes them.
        qFromLittleEndian<std::int16_t>(sound.samples.constData(), qsizetype(samples.size()), samples.data());
        return samples;
    }

    /// What the games play.
    static std::vector<Sound> realSounds()
    {
        // Being static, it is set on the first call only, before the folder of sounds is listed.
        static const QString mounted = Library::packed();
        std::vector<Sound> sounds;
        for (const QString& file : QDir(":/sounds").entryList({"*.pcm"}))
            sounds.push_back(Library::sound(file.chopped(4)));
        return sounds;
    }

    VirtualClock clock;
    VirtualAudio audio;
    // Declared after the clock and the output it refers to, so it is destroyed before them.
    Mixer mixer{clock, audio};
};

TEST_F(MixerTest, ASoundPlaysFromItsOffsetAsOftenAndAsLoudAsAsked)
{
    const Sound tone = sound({100, -200, 300});
    // The offset is skipped in every loop, not just the first: 1ms into the tone, two loops give
    // -200, 300, -200, 300. An offset past the end gives silence, and 0 loops play once.
    const std::vector<std::pair<Playback, std::vector<int>>> cases{
        {{tone}, {100, -200, 300, 0, 0}},
        {{.sound = tone, .loops = 0}, {100, -200, 300, 0, 0}},
        {{.sound = tone, .offset = 1ms, .loops = 2}, {-200, 300, -200, 300, 0}},
        {{.sound = tone, .offset = 9ms, .loops = 2}, {0, 0, 0, 0, 0}},
        {{.sound = tone, .loops = INT_MAX, .volume = 0.5}, {50, -100, 150, 50, -100}},
    };
    for (const auto& [playback, levels] : cases) {
        // The last sound must be gone before the next case, or its levels would be added in.
        mixer.stopAll();
        mixer.play(playback);
        EXPECT_EQ(hear(5), levels);
    }
}

TEST_F(MixerTest, SoundsAddUpUnderTheGlobalVolume)
{
    const Sound tone = sound({10, 20, 30});
    mixer.play({tone});
    mixer.play({tone});
    EXPECT_THAT(hear(1), ElementsAre(20));
    // At volume 0 the sounds still move on. The second millisecond, 20 + 20, passes unheard, and
    // the third gives (30 + 30) * 0.5 = 30.
    mixer.setVolume(0);
    EXPECT_THAT(hear(1), ElementsAre(0));
    mixer.setVolume(0.5);
    EXPECT_THAT(hear(1), ElementsAre(30));
}

TEST_F(MixerTest, EveryRealSoundPlayedAloneComesOutSampleForSample)
{
    const std::vector<Sound> sounds = realSounds();
    // Without this, an empty folder would let the loop pass with nothing checked.
    ASSERT_GT(sounds.size(), 100);
    for (const Sound& lone : sounds) {
        const std::vector<std::int16_t> made = samplesOf(lone);
        mixer.play({lone});
        const std::vector<std::int16_t> heard = record(made.size());
        const auto differs = std::ranges::mismatch(heard, made).in1;
        EXPECT_EQ(differs, heard.end()) << lone.className.toStdString() << " changes at sample "
                                        << differs - heard.begin();
        mixer.stopAll();
    }
}

TEST_F(MixerTest, LoudOverlapsAreSqueezedSmoothlyShortOfFullScale)
{
    // Two at once: the first sum is as loud as one sound may be alone, the others are louder.
    const Sound tone = sound({13000, 16000, 20000, 30000, -20000});
    // The sums are 26000, 32000, 40000, 60000 and -40000. Plain clipping would make the third and
    // fourth equal at 32767, which the rising order forbids.
    mixer.play({tone});
    mixer.play({tone});
    const std::vector<int> levels = hear(5);
    EXPECT_EQ(levels[0], 26000);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_LT(levels[i - 1], levels[i]) << "a louder sum came out softer";
    EXPECT_LT(levels[3], INT16_MAX);
    // The negative sum mirrors the positive one of the same size, so the squeeze must treat both
    // signs alike.
    EXPECT_EQ(levels[4], -levels[2]);
}

TEST_F(MixerTest, TheLoudestSoundsTogetherNeverReachFullScale)
{
    // The eight loudest of the games, three of each at once, as an output that was late may start them.
    std::vector<std::pair<int, Sound>> byPeak;
    for (Sound& real : realSounds()) {
        const auto [low, high] = std::ranges::minmax(samplesOf(real));
        // Widened to int before the sign is turned, as -32768 has no positive counterpart in 16
        // bits. The sound is moved only after its samples have been read.
        byPeak.emplace_back(std::max(-int(low), int(high)), std::move(real));
    }
    std::ranges::sort(byPeak, std::greater{}, &std::pair<int, Sound>::first);
    for (const auto& [peak, loud] : std::span(byPeak).first(8))
        for (int copy = 0; copy < 3; ++copy)
            mixer.play({loud});
    EXPECT_THAT(record(2 * Audio::sampleRate), Each(AllOf(Gt(-INT16_MAX), Lt(INT16_MAX))));
}

TEST_F(MixerTest, AChannelStopsOnlyItsOwnSoundAndStopAllTheRest)
{
    const auto first = mixer.play({.sound = sound({1}), .loops = 99});
    mixer.play({.sound = sound({10}), .loops = 99});
    mixer.stop(first);
    mixer.play({.sound = sound({100}), .loops = 99});
    // Stopping a channel twice must do nothing. If the sound of 100 had been given the first one's
    // channel, it would fall silent here and 10 would be heard instead of 110.
    mixer.stop(first);
    EXPECT_THAT(hear(1), ElementsAre(110));

    mixer.stopAll();
    EXPECT_FALSE(audio.source);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(MixerTest, WithNoDeviceASoundEndsByTheClockAndFreesTheLoudspeaker)
{
    // Each loop lasts 3 - 1 = 2ms, so 50 loops end at 100ms. Nothing pulls samples here, so only
    // the clock can end the sound.
    mixer.play({.sound = sound({1, 2, 3}), .offset = 1ms, .loops = 50});
    clock.advance(99ms);
    EXPECT_EQ(mixer.playing().size(), 1);
    clock.advance(1ms);
    EXPECT_EQ(mixer.playing().size(), 0);
    // The output may be kept for a while after the last sound, but has to be given up within these
    // 5 seconds.
    clock.advance(5s);
    EXPECT_FALSE(audio.source);
}

} // namespace
} // namespace slot::test
