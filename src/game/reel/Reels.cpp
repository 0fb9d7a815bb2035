/*
 * Moves one reel by stacking its tiles in a column and sliding that column down behind a masked
 * window. `choose` picks the three tiles for the window, and `fullImages` then places them among
 * shuffled fillers, so it must run second. A start slides the column away and shows the blur; a
 * stop hides the blur, stacks anew and slides the chosen tiles in.
 */
#include "game/reel/Reels.h"

#include "stage/Animation.h"

#include <numeric>

namespace slot {

Reels::Reels(Clip& game_reel, int index, const Table& table, Random& random)
    : table_(table),
      random_(random),
      images_(game_reel.at("reel_", index).add({}, "images")),
      blur_(game_reel.at("animReel_", index)),
      motion_(game_reel.stage().clock())
{
    game_reel.at("reel_", index).setMask({0, 0, double(table.tileSize.width()), offset(rows)});
    images_.keepReady();
    blur_.keepReady();
    for (int symbol = 0; symbol < table.max_tile; ++symbol)
        tiles_.push_back(&images_.add(table.tile + QString::number(symbol), "img" + QString::number(symbol)));

    // The reels open with the highest symbol all along the middle row.
    std::vector<int> others(table.max_tile - 1);
    std::iota(others.begin(), others.end(), 0);
    random.shuffle(others);
    choose(std::array{others[0], table.max_tile - 1, others[1]});
    fullImages(0);
    // The chosen tiles are at places 0 to 2 and a place's y is negative, so two tiles down puts
    // the lowest in the bottom row.
    images_.setY(offset(2));
}

void Reels::stopReel(std::span<const int, rows> stop_nums)
{
    showBlur(false);
    choose(stop_nums);
    motion_.restart(stopping());
}

Script Reels::starting()
{
    fullImages(1); // one tile below the window, for the wind-up to show
    // The easing first pulls back upwards, which brings the tile at place 0 into the window from
    // below.
    co_await tweenY(images_, offset(3), offset(3 + table_.startTravel), 800ms, backIn(1));
    showBlur(true);
}

Script Reels::stopping()
{
    // With 10 symbols and three different ones chosen there are 7 fillers: 6 go below and 1 above.
    // The slide from 2 to 8 tiles then ends with the chosen ones in the window. Repeats and blanks
    // free more fillers, which land on top and leave the slide unchanged.
    fullImages(table_.max_tile - 4); // one tile above the window, for the overshoot to show
    co_await tweenY(images_, offset(2), offset(table_.max_tile - 2), 500ms, backOut(0.7));
    stopped.emit();
}

void Reels::showBlur(bool running)
{
    blur_.setVisible(running);
    for (Clip* layer : blur_.children()) {
        layer->gotoAndStop(1);
        if (running)
            layer->play();
    }
}

void Reels::choose(std::span<const int, rows> symbols)
{
    repeats_.clear();
    // Cleared along with repeats_, which owned some of the tiles it pointed to.
    shown_ = {};
    for (std::size_t row = 0; row < rows; ++row) {
        const int symbol = symbols[row];
        if (symbol < 0 || symbol >= table_.max_tile)
            continue;
        Clip* tile = tiles_[symbol];
        // One clip cannot be in two rows, so a symbol's second and third appearance each get a
        // clip of their own, kept until the next choice.
        if (std::ranges::count(shown_, tile) > 0)
            tile = repeats_.emplace_back(images_.open(table_.tile + QString::number(symbol), tile->name())).get();
        shown_[row] = tile;
    }
}

Reels::Tiles Reels::getUnicRandNums()
{
    Tiles fillers = tiles_;
    std::erase_if(fillers, [this](Clip* tile) { return std::ranges::count(shown_, tile) > 0; });
    random_.shuffle(fillers);
    return fillers;
}

void Reels::fullImages(int below)
{
    Tiles order = getUnicRandNums();
    // Reversed, because places count from the bottom up while rows count from the top down.
    order.insert(order.begin() + below, shown_.rbegin(), shown_.rend());
    for (int place = 0; Clip * tile : order) {
        if (tile)
            tile->setY(-offset(place));
        // A blank takes up its place too, which leaves a gap and keeps the tiles above it in their
        // rows.
        ++place;
    }
}

} // namespace slot
