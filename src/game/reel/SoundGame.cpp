/*
 * Resolves a catalogue's keys to sounds at construction, then starts sounds by key and keeps the
 * channel of each kept cue for a later stop.
 */
#include "game/reel/SoundGame.h"

namespace slot {

SoundGame::SoundGame(Mixer& mixer, const SoundCatalogue& catalogue) : mixer_(mixer), catalogue_(catalogue)
{
    for (const auto& [key, soundClass, count] : catalogue.entries) {
        if (count == 0)
            snd_[key] = Library::sound(soundClass);
        // Key A with class B and count 2 gives A1 from B1 and A2 from B2, but no plain A.
        for (int n = 1; n <= count; ++n)
            snd_[key + QString::number(n)] = Library::sound(soundClass + QString::number(n));
    }
}

void SoundGame::stop(const QString& id)
{
    // Extracting forgets the key, so a second stop in a row finds no channel and may silence
    // everything.
    if (const auto kept = soundChannel_.extract(id))
        mixer_.stop(kept.mapped());
    else if (catalogue_.emptyStopSilences)
        mixer_.stopAll();
}

void SoundGame::stopChannel(const QString& id)
{
    if (const auto kept = soundChannel_.find(id); kept != soundChannel_.end())
        mixer_.stop(kept->second);
}

void SoundGame::stopAll()
{
    soundChannel_.clear();
    mixer_.stopAll();
}

void SoundGame::start(const QString& id, const Cue& cue)
{
    const auto sound = snd_.find(id);
    if (sound == snd_.end())
        return;
    const Mixer::Channel channel =
        mixer_.play({.sound = sound->second, .offset = cue.pos, .loops = cue.loop, .volume = cue.volume});
    if (cue.kept)
        soundChannel_[id] = channel;
}

} // namespace slot
