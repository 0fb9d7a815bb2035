#pragma once

#include "game/side/SideGame.h"

namespace slot {

/// The rules of the card risk game: beat the dealer's card with one of four, or take the win. How it looks and
/// sounds is left to the table that it is played on.
class CardGame : public SideGame {
public:
    virtual ~CardGame() = default;

    Task<Money> play();

protected:
    static constexpr int cardsToPick = 4;

    /// The server's answer to one pick.
    struct Step {
        enum class Outcome { lost, forward, won };

        std::vector<int> cards; ///< the dealer's, then the four
        Money win;
        Outcome outcome;
        int newCard;
        std::optional<Money> balance;
    };

    CardGame(GameReel& reelGame, const Frame& frame, const SpinResult& spin);

    /// Lays out a deal, with the dealer's card face up at its end.
    virtual Script init_round(int dealerCard, Money win) = 0;
    /// The five faces are up by now.
    virtual void showOutcome(const Step& step) = 0;

    /// Turns the card at that place face up, or shows its back when the deck lacks the card.
    virtual void showCard(int place, int card) const;
    /// Whether the card clip has a face for that card; its last frame is the back.
    static bool inDeck(const Clip& face, int card) { return card >= 0 && card < face.totalFrames() - 1; }

private:
    static constexpr int collect = 0;

    Task<int> set_play_card();
    Task<Step> riskGame(int openCard);

    int dealerCard_;
    Money total_win_;
};

} // namespace slot
