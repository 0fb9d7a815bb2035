#pragma once

#include <QString>

#include <array>

// The help pages and the drawn lines of the games show these tables: change them together.
namespace slot::standin {

constexpr int reelCount = 5;
constexpr int rowCount = 3;

/// The row (0 is the top one) in which each line crosses each reel. Nine-line games use the first nine.
constexpr std::array<std::array<int, reelCount>, 15> payLines{{
    {1, 1, 1, 1, 1},
    {0, 0, 0, 0, 0},
    {2, 2, 2, 2, 2},
    {0, 1, 2, 1, 0},
    {2, 1, 0, 1, 2},
    {0, 0, 1, 0, 0},
    {2, 2, 1, 2, 2},
    {1, 2, 2, 2, 1},
    {1, 0, 0, 0, 1},
    {0, 1, 1, 1, 0},
    {2, 1, 1, 1, 2},
    {1, 0, 1, 0, 1},
    {1, 2, 1, 2, 1},
    {0, 1, 0, 1, 0},
    {2, 1, 2, 1, 2},
}};

/// What three, four and five of a symbol pay, in bets per line.
using Pays = std::array<int, 3>;

// By symbol. The last two are the bonus symbol, which pays on no line, and the wild.
constexpr std::array<Pays, 9> nineSymbolPays{{
    {3, 10, 30},
    {5, 15, 50},
    {5, 20, 75},
    {10, 30, 100},
    {15, 50, 200},
    {25, 100, 500},
    {50, 200, 1000},
    {0, 0, 0},
    {100, 500, 2000},
}};
constexpr std::array<Pays, 10> tenSymbolPays{{
    {3, 10, 30},
    {5, 15, 50},
    {5, 20, 75},
    {10, 30, 100},
    {15, 50, 150},
    {20, 75, 250},
    {30, 100, 500},
    {50, 200, 1000},
    {0, 0, 0},
    {100, 500, 2000},
}};

/// What `count` of a symbol, from the leftmost reel on, pay in bets per line; 0 if they pay nothing.
int payFor(const QString& game, int symbol, int count);

} // namespace slot::standin
