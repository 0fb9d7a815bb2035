/*
 * Shared by the rounds: an even bet on a colour, and a check of a requested number against a list.
 */
#include "standin/rules/Round.h"

namespace slot::standin {

Round::Outcome Round::guessColour(const QJsonObject& request)
{
    const QString guess = request["cardColor"].toString();
    if (prize_ == 0 || (guess != "red" && guess != "black"))
        return std::nullopt;

    const QString colour = dice_.below(2) == 0 ? "red" : "black";
    // A prize of 40 becomes 80 or 0, and at 0 the check above refuses another guess.
    prize_ = colour == guess ? prize_ * 2 : 0;
    return QJsonObject{{"cardColor", colour}, {"riskWin", prize_}};
}

std::optional<int> oneOf(const QJsonValue& value, std::span<const int> allowed)
{
    const auto number = json::number(value);
    // An empty number equals no choice, so it ends as nullopt.
    const auto found = std::ranges::find_if(allowed, [&](int choice) { return number == choice; });
    return found == allowed.end() ? std::nullopt : std::optional(*found);
}

} // namespace slot::standin
