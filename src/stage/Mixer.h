#pragma once

#include "core/Clock.h"
#include "core/Signal.h"
#include "platform/Audio.h"
#include "stage/Library.h"

#include <map>

namespace slot {

/// One playing of a sound.
struct Playback {
    Sound sound;
    Duration offset{}; ///< where each of its plays begins
    int loops = 1;     ///< 0 and 1 both play it once
    double volume = 1;
};

/// Plays any number of sounds at once, squeezing their sum where they overlap loudly. It holds the loudspeaker only
/// while something plays.
class Mixer : Pinned {
public:
    /// Names one playback; it stays harmless after that has ended.
    enum class Channel : std::uint64_t {};

    Mixer(Clock& clock, Audio& audio) : clock_(clock), audio_(audio) {}

    Channel play(const Playback& playback);
    void stop(Channel channel);
    void stopAll();

    double volume() const { return volume_; }
    void setVolume(double volume) { volume_ = volume; }

    /// The classes of the sounds that are playing.
    QStringList playing() const;

    Signal<const Playback&> started;

private:
    struct Voice {
        Playback playback;
        std::int64_t first;  ///< sample at which each play begins
        std::int64_t length; ///< of one play
        std::int64_t total;
        std::int64_t mixed = 0;
        Duration end;
        Handle expiry;
    };

    void fill(std::span<std::int16_t> out);

    Clock& clock_;
    Audio& audio_;
    double volume_ = 1;
    std::uint64_t serial_ = 0;
    std::map<Channel, Voice> voices_;
    Handle output_;
};

} // namespace slot
