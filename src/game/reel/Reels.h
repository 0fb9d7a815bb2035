#pragma once

#include "core/Random.h"
#include "core/Scope.h"
#include "stage/Stage.h"

#include <span>

namespace slot {

/// One reel: a column of tiles behind a window three tiles high, and the blur that stands for it at full speed.
class Reels : Pinned {
public:
    static constexpr std::size_t count = 5;
    static constexpr std::size_t rows = 3;

    struct Table {
        const char* tile; ///< its class, less the symbol's number
        QSize tileSize;
        int max_tile;    ///< the number of symbols
        int startTravel; ///< in tiles
    };

    Reels(Clip& game_reel, int index, const Table& table, Random& random);

    void startReel() { motion_.restart(starting()); }
    /// Lands the symbols, from the top down. A symbol that the game lacks is a blank.
    void stopReel(std::span<const int, rows> stop_nums);

    /// The tile in that row of the window; null for a blank.
    Clip* shown(std::size_t row) const { return shown_.at(row); }

    Signal<> stopped;

private:
    using Tiles = std::vector<Clip*>;

    Script starting();
    Script stopping();
    void showBlur(bool running);
    void choose(std::span<const int, rows> symbols);
    Tiles getUnicRandNums();
    /// Stacks the fillers from the bottom up, with the three chosen tiles above the first `below` of them.
    void fullImages(int below);
    double offset(int tiles) const { return tiles * table_.tileSize.height(); }

    const Table& table_;
    Random& random_;
    Clip& images_;
    Clip& blur_;
    Tiles tiles_; // by symbol
    std::vector<std::unique_ptr<Clip>> repeats_;
    std::array<Clip*, rows> shown_{};
    Scope motion_;
};

} // namespace slot
