#pragma once

#include "game/reel/Bets.h"
#include "game/reel/Help.h"
#include "game/reel/JackpotPage.h"
#include "game/reel/Reels.h"
#include "stage/Animation.h"

namespace slot {

/// One row of a TakeWinStepTable, which lists the largest wins first.
struct TakeWinStep {
    static constexpr Money betPerLine = 0;

    Money from;
    Money step;
};

/// The steps of a game that counts a win below 100 by `smallest`.
constexpr std::array<TakeWinStep, 8> usualTakeWinSteps(Money smallest)
{
    return {{{10000, 500}, {7000, 250}, {5000, 200}, {2000, 100}, {1000, 50}, {500, 25}, {100, 10}, {0, smallest}}};
}

/// Everything in which one reel game differs from another, short of its own animations and side games.
struct GameTable {
    struct Fade {
        Script (*transition)(Clip&, Duration, int) = pixelDissolve;
        int cells = 100;
    };

    struct Spin {
        Cue startReel{.key = "StartReel", .kept = false};
        Cue stopReel{.key = "StopReel", .kept = false};
        Duration stopDelay = 300ms; ///< from one reel's stop to the next one's
        Cue winLine{"WinLines", 0.7};
        const char* riskButton = "double";
    };

    struct Scatter {
        int symbol;
        Cue sound{"Scatter", 0.7};
        Duration period{};
        FrameTable scatterAnimArr;
    };

    struct TakeWin {
        std::array<TakeWinStep, 8> steps = usualTakeWinSteps(2);
        Cue sound{"TakeWin", 0.9, 20ms};
        int quietTicks = 5; ///< the sound ends when no more than these are left
        int quietTicksOfReturn = 5;
    };

    struct Failures {
        Refusal initGame{accessDenied};
        Refusal startGame{accessDenied};
        bool reported = true; ///< a reply that cannot be played; otherwise it is shown as a refusal
    };

    SoundCatalogue sounds;
    Fade fade{};
    Button::Table buttons;
    Reels::Table reels;
    Bets::Table bets;
    Spin spin{};
    Scatter scatter;
    TakeWin takeWin{};
    Help::Table help;
    JackpotPage::Table jackpot{};
    Failures failures{};
};

} // namespace slot
