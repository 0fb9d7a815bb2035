/*
 * Mixes 16-bit mono sources into one stream that the sink pulls. Playing a source adds a listener
 * to the feed and opens the sink if there is none; when the sink reads, the listeners add their
 * samples. Dropping the last handle starts a timer that closes the sink, unless a new sound stops
 * it first.
 */
#include "desktop/DesktopAudio.h"

#include "core/Clock.h"

#include <QMediaDevices>

#include <algorithm>
#include <cstring>
#include <utility>

namespace slot {
namespace {

constexpr std::chrono::microseconds latency = 60ms;
constexpr Duration linger = 1s; // plays out what is buffered, and bridges the gap between two effects

void addInto(std::span<std::int16_t> sum, const Audio::Source& source)
{
    std::vector<std::int16_t> own(sum.size());
    source(own);
    // The sum is made as int, then held to the range: 30000 + 10000 gives 32767, where 16 bits
    // would wrap to -25536.
    std::ranges::transform(sum, own, sum.begin(),
                           [](int a, int b) { return std::int16_t(std::clamp(a + b, INT16_MIN, INT16_MAX)); });
}

} // namespace

bool DesktopAudio::isWithoutServer(const QString& text)
{
    return text == "PulseAudioService: pa_context_connect() failed";
}

DesktopAudio::DesktopAudio()
{
    closing_.setSingleShot(true);
    closing_.callOnTimeout([this] { sink_.reset(); });
}

Handle DesktopAudio::play(Source source)
{
    const auto listening = std::make_shared<Handle>(
        feed_.wanted.listen([source = std::move(source)](std::span<std::int16_t> sum) { addInto(sum, source); }));
    ++sources_;
    closing_.stop();
    if (!sink_)
        openSink();
    return Handle([this, listening] {
        listening->reset();
        if (--sources_ == 0 && sink_)
            closing_.start(linger);
    });
}

void DesktopAudio::openSink()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        // There is still no sink after this, so the next play() looks for a device again.
        if (!std::exchange(toldSilent_, true))
            silent.emit();
        return;
    }

    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelConfig(QAudioFormat::ChannelConfigMono);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->setBufferSize(format.bytesForDuration(latency.count()));
    sink_->start(&feed_);
}

qint64 DesktopAudio::Feed::readData(char* data, qint64 room)
{
    // The samples start at zero, so a feed without listeners gives silence. Room for 5 bytes makes
    // 2 samples, and 4 bytes are returned.
    std::vector<std::int16_t> samples(std::size_t(room) / sizeof(std::int16_t));
    if (samples.empty())
        return 0;
    wanted.emit(samples);
    const std::size_t size = std::span(samples).size_bytes();
    std::memcpy(data, samples.data(), size);
    return qint64(size);
}

} // namespace slot
