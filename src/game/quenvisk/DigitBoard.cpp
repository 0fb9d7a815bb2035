/*
 * Makes one bitmap font for each number on the scoreboard, under the name by which `draw` looks it
 * up.
 */
#include "game/quenvisk/DigitBoard.h"

namespace slot::quenvisk {
namespace {

constexpr BitmapFont::Font quen_bet_per_line2{"quen_bet_per_line2"};

// A field that is missing here makes `draw` throw, as `at` does for an unknown key. Those without
// an alignment are set to the right.
constexpr struct {
    const char* name;
    QPointF anchor;
    BitmapFont::Align align = BitmapFont::Align::right;
} fields[] = {
    {"winall", {140, 13}},
    {"credit", {328, 13}},
    {"line_play", {430, 13}},
    {"total_bet", {613, 13}},
    {"bet_per_line_l", {29, 46}, BitmapFont::Align::center},
    {"bet_per_line_r", {611, 46}, BitmapFont::Align::center},
};

} // namespace

DigitBoard::DigitBoard(Clip& screen)
{
    for (const auto& [name, anchor, align] : fields)
        txt_.try_emplace(name, screen, name, quen_bet_per_line2, anchor, align);
}

} // namespace slot::quenvisk
