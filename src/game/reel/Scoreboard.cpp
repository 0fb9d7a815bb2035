/*
 * Puts amounts into a board's named text fields, showing a negative one as 0 and clearing the
 * field for a missing one.
 */
#include "game/reel/Scoreboard.h"

namespace slot {

void Scoreboard::showBets(int bet, int lines)
{
    draw("total_bet", bet * lines);
    draw("line_play", lines);
    draw("bet_per_line_l", bet);
    draw("bet_per_line_r", bet);
}

void Tablo::draw(const QString& field, std::optional<Money> number)
{
    if (Clip* text = tablo_.find(field))
        text->setText(number ? toText(std::max<Money>(0, *number)) : QString());
}

} // namespace slot
