/*
 * Lets a player stake a win again and again, on cards or on a colour. Both rounds keep the stake
 * in prize_, which starts as the win; once it is 0, further steps are refused. A refused step
 * returns nothing and changes nothing.
 */
#include "standin/rules/Round.h"

#include <QJsonArray>

#include <array>
#include <numeric>

namespace slot::standin {
namespace {

constexpr int deckSize = 52;
constexpr std::array places{1, 2, 3, 4};

int rank(int card)
{
    // Cards 0 to 51 run four to a rank: 20 and 23 are both rank 5, 24 is rank 6.
    return card / 4;
}

/// One of four hidden cards against the dealer's open one: a higher rank doubles the win, an equal one carries it over.
class CardRisk final : public Round {
public:
    CardRisk(Dice& dice, Money win) : Round(dice, win), dealer_(dice.below(deckSize)) {}

    void announce(QJsonObject& spin) const override { spin["card"] = dealer_; }

    Outcome step(const QString& method, const QJsonObject& request) override
    {
        const auto place = oneOf(request["openCard"], places);
        if (method != "riskGame" || prize_ == 0 || !place)
            return std::nullopt;

        // Must come before dealer_ is replaced: the deal puts the current open card at index 0, so
        // places 1 to 4 index the hidden cards directly.
        const QJsonArray cards = deal();
        const int lead = rank(cards[*place].toInt()) - rank(dealer_);
        if (lead != 0)
            prize_ = lead > 0 ? prize_ * 2 : 0;
        dealer_ = dice_.below(deckSize);
        return QJsonObject{
            {"cards", cards}, {"win", prize_}, {"forward", lead == 0 ? "forward" : ""}, {"newCard", dealer_}};
    }

private:
    /// The dealer's card, then four from the rest of the deck.
    QJsonArray deal()
    {
        std::vector<int> deck(deckSize);
        std::iota(deck.begin(), deck.end(), 0);
        // Keeps the open card from being dealt a second time among the four.
        std::erase(deck, dealer_);
        dice_.shuffle(deck);
        return {dealer_, deck[0], deck[1], deck[2], deck[3]};
    }

    int dealer_;
};

class ColourRisk final : public Round {
public:
    ColourRisk(Dice& dice, Money win) : Round(dice, win) {}

    Outcome step(const QString& method, const QJsonObject& request) override
    {
        return method == "riskGame" ? guessColour(request) : std::nullopt;
    }
};

} // namespace

std::unique_ptr<Round> cardRisk(Dice& dice, Money win)
{
    return std::make_unique<CardRisk>(dice, win);
}

std::unique_ptr<Round> colourRisk(Dice& dice, Money win)
{
    return std::make_unique<ColourRisk>(dice, win);
}

} // namespace slot::standin
