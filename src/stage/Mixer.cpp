#include "stage/Mixer.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace slot {
namespace {

constexpr std::int64_t samplesPerMs = Audio::sampleRate / 1000;
constexpr std::int64_t bytesPerSample = 2;

// The clock ends a voice, since there may be no device to play it out. This leaves a real one time to catch up.
constexpr Duration outputLag = 1s;

// No sound is made louder than -2 dBFS, so a sum up to that passes untouched and a sound playing alone is as made.
constexpr double loudestSound = 26029;
// Louder sums bend towards -0.5 dBFS, which leaves a sound server room to overshoot when it resamples.
constexpr double ceiling = 30935;

/// Squeezes where sounds overlap, smoothly and short of full scale, instead of clipping.
double limited(double sum)
{
    constexpr double room = ceiling - loudestSound;
    const double over = std::abs(sum) - loudestSound;
    if (over <= 0)
        return sum;
    return std::copysign(loudestSound + room * std::tanh(over / room), sum);
}

} // namespace

Mixer::Channel Mixer::play(const Playback& playback)
{
    const Channel channel{++serial_};
    const std::int64_t first = playback.offset.count() * samplesPerMs;
    const std::int64_t length = std::max<std::int64_t>(0, playback.sound.samples.size() / bytesPerSample - first);
    const std::int64_t total = length * std::max(1, playback.loops);
    const Duration lasts(total / samplesPerMs);

    voices_.emplace(channel, Voice{.playback = playback,
                                   .first = first,
                                   .length = length,
                                   .total = total,
                                   .end = clock_.now() + lasts,
                                   .expiry = clock_.after(lasts + outputLag, [this, channel] { stop(channel); })});
    if (!output_)
        output_ = audio_.play([this](std::span<std::int16_t> out) { fill(out); });
    started.emit(playback);
    return channel;
}

void Mixer::stop(Channel channel)
{
    voices_.erase(channel);
    if (voices_.empty())
        output_.reset();
}

void Mixer::stopAll()
{
    voices_.clear();
    output_.reset();
}

QStringList Mixer::playing() const
{
    QStringList classes;
    for (const auto& [channel, voice] : voices_)
        if (clock_.now() < voice.end)
            classes.append(voice.playback.sound.className);
    return classes;
}

void Mixer::fill(std::span<std::int16_t> out)
{
    for (std::int16_t& sample : out) {
        double sum = 0;
        for (auto& [channel, voice] : voices_) {
            if (voice.mixed == voice.total)
                continue;
            const std::int64_t index = voice.first + voice.mixed++ % voice.length;
            const char* bytes = voice.playback.sound.samples.constData() + index * bytesPerSample;
            sum += qFromLittleEndian<std::int16_t>(bytes) * voice.playback.volume;
        }
        sample = std::int16_t(limited(sum * volume_));
    }
}

} // namespace slot
