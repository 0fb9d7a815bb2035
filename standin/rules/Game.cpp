/*
 * Holds the fixed table of native games and answers from it: pays for a run, a game by its name,
 * and the lobby's tiles. Each entry ties a pay table to reel weights and to the functions that
 * create its risk and bonus rounds.
 */
#include "standin/rules/Game.h"

#include <QStringList>

namespace slot::standin {
namespace {

// Tuned, together with the bonus odds, for a return of 90 to 98 %. The wild's weight moves it most.
constexpr std::array nineSymbolWeights{62, 48, 37, 25, 17, 12, 8};
// One weight per plain symbol, so two fewer than the rows of tenSymbolPays: the bonus symbol and
// the wild have none here.
constexpr std::array brasmoltWeights{52, 42, 34, 21, 13, 10, 7, 4};
constexpr std::array quenviskWeights{50, 42, 34, 22, 14, 11, 7, 4};

constexpr Game games[]{
    {
        .name = "Tolvarek",
        .lineCounts = {1, 3, 5, 7, 9},
        .pays = nineSymbolPays,
        .weights = nineSymbolWeights,
        .wildWeight = 12,
        .risk = cardRisk,
        .bonus = tolvarekBonus,
    },
    {
        .name = "Mirvendel",
        .lineCounts = {1, 3, 5, 10, 15},
        .pays = nineSymbolPays,
        .weights = nineSymbolWeights,
        .wildWeight = 12,
        .risk = colourRisk,
        .bonus = mirvendelBonus,
    },
    {
        .name = "Brasmolt",
        .lineCounts = {1, 3, 5, 10, 15},
        .pays = tenSymbolPays,
        .weights = brasmoltWeights,
        .wildWeight = 12,
        .risk = cardRisk,
        .bonus = brasmoltBonus,
    },
    {
        .name = "Quenvisk",
        .lineCounts = {1, 3, 5, 7, 9},
        .pays = tenSymbolPays,
        .weights = quenviskWeights,
        .wildWeight = 11,
        .risk = cardRisk,
        .bonus = quenviskBonus,
    },
};

} // namespace

int Game::pay(int symbol, int count) const
{
    // Runs of 3, 4 and 5 map to columns 0, 1 and 2; other counts and unknown symbols return 0
    // before the table is indexed.
    constexpr int shortestRun = 3;
    if (symbol < 0 || symbol > wild() || count < shortestRun || count > reelCount)
        return 0;
    return pays[symbol][count - shortestRun];
}

const Game* findGame(const QString& name)
{
    // The pointer leads into the static table, so it stays valid and can serve as a key, as in
    // Account::lastAnswers. Web games are not in it and give null.
    const auto found = std::ranges::find(games, name, &Game::name);
    return found == std::end(games) ? nullptr : found;
}

QJsonArray gameList()
{
    constexpr int left = 4;
    constexpr int right = 427;
    constexpr int top = 8;
    constexpr int rowHeight = 171;

    QStringList names;
    for (const Game& game : games)
        names += game.name;
    for (const char* name : webGames)
        names += name;

    // The loop below halves the count, so an odd last tile would be dropped from the list.
    static_assert((std::size(games) + webGames.size()) % 2 == 0, "the tiles stand in pairs");
    QJsonArray groups;
    for (int row = 0; row < names.size() / 2; ++row) {
        const int y = top + rowHeight * row;
        groups += QJsonObject{
            {"games", QJsonArray::fromStringList(names.mid(2 * row, 2))},
            {"pos", QJsonArray{QJsonObject{{"x", left}, {"y", y}}, QJsonObject{{"x", right}, {"y", y}}}},
        };
    }
    return groups;
}

} // namespace slot::standin
