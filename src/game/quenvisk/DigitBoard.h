#pragma once

#include "game/reel/BitmapFont.h"
#include "game/reel/Scoreboard.h"

#include <map>

namespace slot::quenvisk {

/// The scoreboard in counter digits, which the reel screen and the risk screen have in the same place.
class DigitBoard final : public Scoreboard {
public:
    explicit DigitBoard(Clip& screen);

private:
    void draw(const QString& field, std::optional<Money> number) override { txt_.at(field).draw_numbers(number); }

    std::map<QString, BitmapFont> txt_;
};

} // namespace slot::quenvisk
