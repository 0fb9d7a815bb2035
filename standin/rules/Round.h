#pragma once

#include "core/Numbers.h"
#include "standin/rules/Dice.h"

#include <QJsonObject>

#include <memory>
#include <optional>

namespace slot::standin {

/// What follows a spin: a win that may be risked, or a bonus game.
/// The client seldom says that it has finished, so a round knows at every moment what the player would walk away with.
class Round : Pinned {
public:
    /// The fields of a step's reply; nothing for a step that is out of turn or malformed, which changes nothing.
    using Outcome = std::optional<QJsonObject>;

    virtual ~Round() = default;

    Money prize() const { return prize_; }
    /// Adds what the client must know of the round to the spin's reply.
    virtual void announce(QJsonObject& /*spin*/) const {}
    virtual Outcome step(const QString& method, const QJsonObject& request) = 0;

protected:
    Round(Dice& dice, Money prize) : dice_(dice), prize_(prize) {}

    /// Doubles the prize or takes it, on the colour that the request names.
    Outcome guessColour(const QJsonObject& request);

    Dice& dice_;
    Money prize_;
};

std::unique_ptr<Round> cardRisk(Dice& dice, Money win);
std::unique_ptr<Round> colourRisk(Dice& dice, Money win);

std::unique_ptr<Round> tolvarekBonus(Dice& dice, Money totalBet);
std::unique_ptr<Round> mirvendelBonus(Dice& dice, Money totalBet);
std::unique_ptr<Round> brasmoltBonus(Dice& dice, Money totalBet);
std::unique_ptr<Round> quenviskBonus(Dice& dice, Money totalBet);

/// The value, if it is a number that the list holds.
std::optional<int> oneOf(const QJsonValue& value, std::span<const int> allowed);

} // namespace slot::standin
