#pragma once

#include "game/reel/Reels.h"
#include "shell/Records.h"

namespace slot {

/// What opening a game and a spin both say about the account.
struct Standing {
    /// Nothing if the reply has no readable balance.
    static std::optional<Standing> from(const ReplyRecord& reply);

    Money credit; ///< after a spin: without its stake, and without its win
    bool mode;
    bool kassaBtn;
    QString jackpotWinner;
    QString jackpotWin;
};

struct SpinResult {
    static constexpr int unknown = -1; ///< a symbol or a card

    struct WinLine {
        int line;
        Money win;
    };

    /// Nothing if the reply cannot be played.
    static std::optional<SpinResult> from(const ReplyRecord& reply);

    std::span<const int, Reels::rows> reel(std::size_t index) const
    {
        return std::span(reels_num).subspan(index * Reels::rows).first<Reels::rows>();
    }

    Standing standing;
    std::array<int, Reels::count * Reels::rows> reels_num; ///< reel by reel, each from the top
    Money win;
    std::vector<WinLine> win_lines;
    int double_card_id;
    std::vector<int> bonus_prize;
};

/// A number that names something: a symbol, a card, an item.
int idOf(std::optional<double> number);

} // namespace slot
