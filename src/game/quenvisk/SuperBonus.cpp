// The super bonus. The pull that led here has already fixed the prize; the player only picks where it is found.
#include "game/quenvisk/Bonus.h"

namespace slot::quenvisk {
namespace {

// Plays the super bonus from its intro to the end of the bonus game. `playSuperBonus` swaps the
// wheel's screen for this one, waits for a rope, and reveals plates that are arranged only after
// the pick. The total is reckoned by `setTotal`, which the wheel uses too. `rehearseSuperBonus`
// and `super_bonus` go through the same list of parts, so what is drawn ahead is what is shown.
constexpr Cue superBonusBackground{.key = "SuperBonusBackground", .loop = 9999};
constexpr std::array<Money, 5> lose_prize{100, 200, 300, 400, 500};
/// All that shows of the screen in the super bonus.
constexpr std::array parts{"bg_super_bonus", "superbonus_quen_anim", "quen_black_static", "supercredit",
                           "supertotal_bet", "supertotal_prize_0",   "supertotal_win"};

} // namespace

Script Bonus::playSuperBonus(Money prizewin)
{
    snd.playSoundId("SuperBonusIntro");
    co_await wait(1500ms);
    super_bonus();

    const int picked = co_await pickBlackRope();
    snd.stop(superBonusBackground.key);
    snd.playSoundId("SuperBonusExit");
    showPlates(picked, prizewin);
    setTotal(prizewin);
    // Reads `total_win_`, so it has to follow `setTotal`, which multiplies the prize by the whole
    // bet.
    mc["supertotal_win"].setNumber(total_win_);

    readyReturn();
    co_await wait(11111ms);
    co_await stopBonusGame(10ms);
}

std::vector<Handle> Bonus::rehearseSuperBonus() const
{
    std::vector<Handle> rehearsed;
    rehearsed.reserve(parts.size());
    for (const char* name : parts)
        rehearsed.push_back(mc.stage().rehearse(mc[name]));
    return rehearsed;
}

void Bonus::super_bonus()
{
    for (Clip* child : mc.children())
        child->hide();
    for (const char* name : parts)
        mc[name].show();
    mc["supercredit"].setNumber(ref.credit());
    mc["supertotal_bet"].setNumber(allbet());
    mc["supertotal_win"].setNumber(0);
    snd.play(superBonusBackground);
}

Task<int> Bonus::pickBlackRope()
{
    Clip& blackRopes = mc["superbonus_quen_anim"];
    Choice choice(btn);
    for (int rope = 0; rope < ropes; ++rope) {
        choice.offer(rope, btn.line(rope));
        // The rope pictures are named by the line count of their button, not by their place in the
        // row.
        choice.offer(rope, blackRopes.at("super_rope_black", btn.lines().at(rope)));
    }
    const int picked = co_await choice.made();
    blackRopes.hide();
    co_return picked;
}

void Bonus::showPlates(int picked, Money prizewin)
{
    std::vector<Money> plates(lose_prize.begin(), lose_prize.end());
    std::erase(plates, prizewin);
    random().shuffle(plates);
    // With a prize of 300 and rope 1 picked, 100, 200, 400 and 500 are shuffled, perhaps to 500,
    // 100, 400, 200, and become 500, 300, 100, 400, 200. A prize that is not in the table removes
    // nothing, and still lands on the picked rope.
    plates.insert(plates.begin() + picked, prizewin);
    for (int rope = 0; rope < ropes; ++rope)
        mc["quen_black_static"].at("lose_prize", rope).setNumber(plates[rope]);

    Clip& prize = mc.at("super_rope", picked);
    prize["super_prize"].setNumber(prizewin);
    prize.show();
}

} // namespace slot::quenvisk
