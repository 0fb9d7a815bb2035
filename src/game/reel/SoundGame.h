#pragma once

#include "stage/Mixer.h"

#include <climits>
#include <span>

namespace slot {

/// How a sound of the catalogue is played.
struct Cue {
    static constexpr int endless = INT_MAX;

    const char* key = nullptr;
    double volume = 1;
    Duration pos{};
    int loop = 1;
    bool kept = true; ///< `stop` can find it by its key

    [[nodiscard]] constexpr Cue at(double otherVolume) const { return {key, otherVolume, pos, loop, kept}; }
    [[nodiscard]] constexpr Cue times(int plays) const { return {key, volume, pos, plays, kept}; }
};

struct SoundCatalogue {
    struct Entry {
        const char* key;
        const char* soundClass = key;
        int count = 0; ///< above 0, it stands for key1 to keyN and class1 to classN
    };

    std::span<const Entry> entries;
    double volume = 0.7; ///< of a sound that is played by its key alone
    /// Stopping a key that holds no channel stops every sound. The games use that to cut a scene off.
    bool emptyStopSilences = true;
};

/// A game's sounds by short keys. An unknown key plays nothing. They all end when it is destroyed.
class SoundGame : Pinned {
public:
    SoundGame(Mixer& mixer, const SoundCatalogue& catalogue);
    ~SoundGame() { stopAll(); }

    void playSoundId(const QString& id) { start(id, {.volume = catalogue_.volume}); }
    void play(const Cue& cue) { start(cue.key, cue); }
    /// The cue's key, followed by the number.
    void play(const Cue& cue, int number) { start(cue.key + QString::number(number), cue); }

    /// Stops the sound that was last started under this key, and forgets it.
    void stop(const QString& id);
    /// Stops that sound, and never any other.
    void stopChannel(const QString& id);
    void stopAll();

private:
    void start(const QString& id, const Cue& cue);

    Mixer& mixer_;
    const SoundCatalogue& catalogue_;
    std::map<QString, Sound> snd_;
    std::map<QString, Mixer::Channel> soundChannel_;
};

} // namespace slot
