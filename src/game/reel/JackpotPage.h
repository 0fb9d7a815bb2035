#pragma once

#include "game/reel/Purse.h"
#include "game/reel/SoundGame.h"

namespace slot {

/// Tells the player that the jackpot is theirs, and claims it. At most one page is open.
class JackpotPage : Pinned {
public:
    struct Table {
        QPointF place{112, 47};
        /// The sum is typed out under a fanfare and a voice, and the button comes late. Otherwise it is all there at
        /// once, and the button cuts the music off.
        bool ceremony = true;
        Cue music{"JackPotBg", 0.7};
        double volumeAtOpening = music.volume; ///< when the game opens on a jackpot
        Cue exit{"JackPotExit", 0.7};
    };

    enum class Occasion { opening, spin };

    JackpotPage(GameRoot& root, Purse& purse, SoundGame& snd, const Table& table)
        : root_(root), purse_(purse), snd_(snd), table_(table), scope_(root.clock())
    {
    }

    /// Opens the page if this account is the winner.
    void check(const QString& jackpotWinner, const QString& jackpotWin, Occasion occasion);

private:
    Script show(QString jackpotWin, double volume);
    Script jackpotAnim(QString jackpotWin, double volume);
    Script giveJackPot();

    GameRoot& root_;
    Purse& purse_;
    SoundGame& snd_;
    const Table& table_;
    std::unique_ptr<Clip> page_;
    Scope scope_;
};

} // namespace slot
