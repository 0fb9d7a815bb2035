#include "standin/rules/Reels.h"

namespace slot::standin {
namespace {

// That makes one spin in 70 a bonus, or one in 6.
constexpr Odds reelShowsBonus{.plain = 0.12, .lucky = 0.3};
constexpr int luckyWildFactor = 2;

Reel drawReel(const Game& game, Dice& dice)
{
    std::vector<Weighted> strip;
    for (const int weight : game.weights)
        strip.push_back({.value = int(strip.size()), .weight = weight});
    strip.push_back({.value = game.wild(), .weight = game.wildWeight * (dice.lucky() ? luckyWildFactor : 1)});

    Reel reel;
    for (int& symbol : reel) {
        symbol = dice.draw(strip);
        strip.erase(std::ranges::find(strip, symbol, &Weighted::value));
    }
    if (dice.hit(reelShowsBonus))
        reel.back() = game.bonusSymbol();
    // Later draws lean to the rare symbols; shuffled, every row and so every line has the same odds.
    dice.shuffle(reel);
    return reel;
}

} // namespace

Window drawWindow(const Game& game, Dice& dice)
{
    Window window;
    std::ranges::generate(window, [&] { return drawReel(game, dice); });
    return window;
}

bool startsBonus(const Game& game, const Window& window)
{
    const auto showsBonus = [&](const Reel& reel) { return std::ranges::count(reel, game.bonusSymbol()) > 0; };
    return std::ranges::count_if(window, showsBonus) >= 3;
}

int linePay(const Game& game, const Window& window, int line)
{
    const auto symbolOn = [&](int reel) { return window[reel][payLines[line][reel]]; };
    const auto runOf = [&](int symbol) {
        int count = 0;
        while (count < reelCount && (symbolOn(count) == symbol || symbolOn(count) == game.wild()))
            ++count;
        return count;
    };

    // Leading wilds pay as themselves or as the symbol after them, whichever is more.
    const int wilds = runOf(game.wild());
    const int symbol = symbolOn(std::min(wilds, reelCount - 1));
    return std::max(game.pay(game.wild(), wilds), game.pay(symbol, runOf(symbol)));
}

} // namespace slot::standin
