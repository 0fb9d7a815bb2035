#pragma once

#include "standin/rules/PayTables.h"
#include "standin/rules/Round.h"

#include <QJsonArray>

namespace slot::standin {

/// All that sets one native game apart.
struct Game {
    const char* name;
    std::array<int, 5> lineCounts;
    std::span<const Pays> pays;
    std::span<const int> weights; ///< of the plain symbols, from symbol 0 on
    int wildWeight;
    std::unique_ptr<Round> (*risk)(Dice&, Money win);
    std::unique_ptr<Round> (*bonus)(Dice&, Money totalBet);

    int bonusSymbol() const { return wild() - 1; }
    int wild() const { return int(pays.size()) - 1; }
    int pay(int symbol, int count) const;
};

const Game* findGame(const QString& name);

inline constexpr std::array webGames{"WebDice", "WebCards", "WebWheel", "WebKeno"};

/// The lobby's list: every game, native and web, with the place of its tile.
QJsonArray gameList();

} // namespace slot::standin
