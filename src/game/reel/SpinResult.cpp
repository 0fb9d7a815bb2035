/*
 * Turns a server reply into an account standing and a spin, or into nothing when the balance is
 * missing or the matrix has the wrong size. A missing win or card gets a default instead.
 */
#include "game/reel/SpinResult.h"

namespace slot {

int idOf(std::optional<double> number)
{
    // A missing number becomes -1, for which the card game shows a back.
    return number ? toInt(rounded(*number)) : SpinResult::unknown;
}

std::optional<Standing> Standing::from(const ReplyRecord& reply)
{
    const auto balance = reply.number("balance");
    if (!balance)
        return std::nullopt;
    return Standing{.credit = *balance,
                    .mode = reply.flag("mode"),
                    .kassaBtn = reply.flag("kassaBtn"),
                    .jackpotWinner = reply.text("jackpotWinner"),
                    .jackpotWin = reply.text("jackpotWin")};
}

std::optional<SpinResult> SpinResult::from(const ReplyRecord& reply)
{
    const auto standing = Standing::from(reply);
    const auto matrix = reply.numbers("matrix");
    if (!standing || matrix.size() != Reels::count * Reels::rows)
        return std::nullopt;

    SpinResult spin{
        .standing = *standing, .win = reply.number("winall").value_or(0), .double_card_id = idOf(reply.number("card"))};
    // The array has a fixed size and transform does not check it; the size test above keeps this
    // write in bounds.
    std::ranges::transform(matrix, spin.reels_num.begin(), idOf);
    std::ranges::transform(reply.numbers("bonus_prize"), std::back_inserter(spin.bonus_prize), idOf);
    for (const ReplyRecord& entry : reply.records("winLines"))
        spin.win_lines.push_back({.line = toInt(entry.amount("line")), .win = entry.amount("win")});
    return spin;
}

} // namespace slot
