// The wheel. The first rope turns it once and the fifth five times, but only the last turn shows the server's answer.
#include "game/quenvisk/Bonus.h"

namespace slot::quenvisk {
namespace {

constexpr Cue bonusBackground{.key = "BonusBackground", .loop = 9999};

constexpr int wheelState = 1;
constexpr int superBonusState = 2;

constexpr int bomb = 0;
constexpr int superSymbol = 1000;
constexpr std::array fakeWin{0,    0,  1000, 2,  4,  5,    7,  8,  9,   10,  12,  0,   13,  15, 16, 17, 18, 19, 20,
                             1000, 22, 24,   26, 27, 28,   0,  29, 30,  33,  34,  35,  40,  41, 48, 49, 50, 51, 53,
                             57,   59, 60,   65, 70, 80,   90, 99, 111, 100, 150, 200, 250, 22, 24, 26, 27, 28, 0,
                             29,   30, 33,   34, 35, 1000, 41, 48, 49,  50,  51,  53,  57,  59, 55, 88, 33, 37, 18};

constexpr FrameTable alternating{2, 1};
constexpr int ropeStill = 3;
constexpr int bombBlast = 10;
constexpr double swing = 34;

} // namespace

Script Bonus::playWheel()
{
    const Handle flicker = mc.stage().keepReady(mc["bg_bonus_anim"]);            // behind the wheel while it turns
    const Handle gameOver = mc.stage().keepReady(mc["bonus_infotext_gameover"]); // on the frame after the last turn
    // Each turn shows one of them, while the wheel is swung out.
    const Clip& symbols = mc["bonus_rotate.bonus_symbols"];
    const std::array<Handle, 3> symbolsToCome{mc.stage().keepReady(symbols["bonsym_prize"]),
                                              mc.stage().keepReady(symbols["bonsym_bomba"]),
                                              mc.stage().keepReady(symbols["bonsym_superquen"])};
    snd.play(bonusBackground);
    for (int pulls = 0; pulls < ropes; ++pulls) {
        const int rope = co_await pickRope(pulls > 0);
        if (rope == collect)
            co_return co_await collect_bonus();
        snd.playSoundId("SelectBet");
        mc.at("rope", rope).hide();

        const ReplyRecord reply = co_await ask(record("startBonusGame"));
        if (reply.text("state") == "bonus_end")
            co_return;
        const auto state = reply.number("state");
        const Money xBet = reply.number("xBet").value_or(0);
        // Its screen shows at once after the turn and an intro, and is drawn meanwhile.
        const std::vector<Handle> superBonus = state == superBonusState ? rehearseSuperBonus() : std::vector<Handle>{};
        co_await generater(rope + 1, state == superBonusState ? superSymbol : whole(xBet));

        if (state == superBonusState) {
            co_await wait(400ms);
            snd.stop(bonusBackground.key);
            co_return co_await playSuperBonus(xBet);
        }
        setTotal(xBet);
        if (state == wheelState && xBet == bomb)
            co_return co_await collect_bomba();
    }
    mc["bonus_infotext_gameover"].show();
    co_await wait(400ms);
    co_await collect_bonus();
}

/// The ropes that are left swing, and the hint alternates, until the player decides.
Task<int> Bonus::pickRope(bool mayCollect)
{
    Scope waiting(scope.clock());
    Clip& hint = mc[mayCollect ? "bonus_infotext2" : "bonus_infotext1"];
    hint.gotoAndStop(1);
    hint.show();
    waiting.run(loopFrames(hint, alternating, 1300ms));

    Choice choice(btn);
    if (mayCollect)
        choice.offer(collect, "start");
    for (int index = 0; index < ropes; ++index) {
        Clip& rope = mc.at("rope", index);
        if (!rope.visible())
            continue;
        choice.offer(index, rope);
        choice.offer(index, btn.line(index));
        rope.gotoAndStop(1);
        waiting.run(loopFrames(rope, alternating, 300ms));
    }

    const int chosen = co_await choice.made();
    hint.hide();
    for (int index = 0; index < ropes; ++index)
        mc.at("rope", index).gotoAndStop(ropeStill);
    co_return chosen;
}

Script Bonus::generater(int turns, Money last)
{
    Clip& wheel = mc["bonus_rotate"];
    Clip& flicker = mc["bg_bonus_anim"];
    for (int currentCount = turns; currentCount > 0; --currentCount) {
        co_await wait(100ms);
        mc["total_win"].setNumber(0);
        mc["current_rope_num"].gotoAndStop(currentCount + 1);
        snd.playSoundId("BonusRotate");
        Scope turning(scope.clock());
        flicker.show();
        turning.run(loopFrames(flicker, alternating, 30ms));

        // The symbol changes while it is swung out of sight.
        co_await tweenRotation(wheel, 0, swing, 300ms);
        showSymbol(currentCount == 1 ? last : random().pick(fakeWin));
        co_await tweenRotation(wheel, -swing, 0, 300ms);
        flicker.hide();
        flicker.gotoAndStop(1);
    }
    mc["current_rope_num"].gotoAndStop(1);
}

void Bonus::showSymbol(Money value)
{
    if (value < 0)
        return;
    const Clip& symbols = mc["bonus_rotate.bonus_symbols"];
    symbols["bonsym_seif"].hide();
    symbols["bonsym_bomba"].setVisible(value == bomb);
    symbols["bonsym_superquen"].setVisible(value == superSymbol);
    symbols["bonsym_prize"].setVisible(value != bomb && value != superSymbol);
    symbols["bonsym_prize.prize"].setNumber(value);
}

void Bonus::setTotal(Money xBet)
{
    total_win_ = std::max<Money>(0, xBet * allbet());
    mc["total_win"].setNumber(total_win_);
}

Script Bonus::collect_bonus()
{
    showAll("rope", 0, ropes - 1, false);
    mc["bonus_infotext_gameover"].show();
    snd.stop(bonusBackground.key);
    snd.playSoundId("BonusWin");
    co_await stopBonusGame(4s);
}

Script Bonus::collect_bomba()
{
    // The blast flashes over the whole machine, and the bomb swells and turns on each of its frames before it bursts:
    // their pictures are made while the player reads that the game is over.
    const Handle blast = mc.stage().keepReady(mc["flashBomb"]);
    Clip& bomba = mc["bonus_rotate.bonus_symbols.bonsym_bomba"];
    std::vector<std::unique_ptr<Clip>> burning;
    for (int frame = 2; frame <= bomba.totalFrames(); ++frame)
        burning.push_back(bomba.rehearse(frame));
    mc["bonus_infotext_gameover"].show();
    co_await wait(800ms);

    snd.stop(bonusBackground.key);
    scope.keep(bomba.onFrame(bombBlast, [this] {
        snd.playSoundId("BonusBomba");
        mc["flashBomb"].show();
        mc["flashBomb"].gotoAndPlay(2);
    }));
    bomba.gotoAndPlay(2);
    co_await stopBonusGame(1500ms);
}

} // namespace slot::quenvisk
