#include "Player.h"

namespace slot::standin {
namespace {

constexpr Options lucky{.lucky = true};

TEST(StandinAccount, NeedsItsOwnPasswordAndSurvivesASecondRegistration)
{
    Player player("Tolvarek");
    player.spin();
    // Without a round played first, a registration that reset the purse to its opening sum would
    // pass this comparison unnoticed.
    const double ledger = player.ledger();
    player.accepted("registration");
    EXPECT_EQ(player.ledger(), ledger);

    player.password = "guess";
    for (const char* method : {"registration", "initGame", "reStartGame", "getBalance", "kassaEnabled"})
        EXPECT_TRUE(player.refused(method)) << method;
    // The push channel takes its credentials as l and p inside params, not through ask, so its
    // password check needs a test of its own.
    const QJsonObject guess{{"l", player.login}, {"p", player.password}};
    EXPECT_FALSE(player.server.push({{"type", "checkBalance"}, {"params", guess}}));

    player.login = player.password = "";
    EXPECT_TRUE(player.refused("registration"));
}

TEST(StandinRequests, MalformedOrOutOfTurnAreRefusedAtNoCost)
{
    Player player("Tolvarek", lucky);
    // 11 lies between 1 and 100, both of which other tests stake with success, so being a whole
    // number in range is not enough. 1e300 does not fit an int, and the last value is JSON null.
    for (const QJsonValue& bet : QJsonArray{0, -1, 11, 1.5, 105, 1e300, "x", QJsonValue()})
        EXPECT_TRUE(player.refused("startGame", {{"bet", bet}, {"lines", 9}}));
    // The number of lines depends on the game: Brasmolt takes 15 in the jackpot test.
    EXPECT_TRUE(player.refused("startGame", {{"bet", 1}, {"lines", 15}}));
    // Nothing has been spun yet, so there is no win to risk.
    EXPECT_TRUE(player.refused("riskGame", {{"openCard", 1}}));
    EXPECT_TRUE(player.refused("nonsense"));

    player.spinUntil(isWin);
    EXPECT_TRUE(player.refused("riskGame", {{"openCard", 0}}));
    EXPECT_TRUE(player.refused("startBonusGame"));
    // The open win belongs to Tolvarek, so the same account cannot risk it from another game.
    player.game = "Brasmolt";
    EXPECT_TRUE(player.refused("riskGame", {{"openCard", 1}}));

    player.game = "Tolvarek";
    player.spinUntil([&](const QJsonObject& spin) { return player.isBonus(spin); });
    EXPECT_TRUE(player.refused("riskGame", {{"openCard", 1}}));
    EXPECT_TRUE(player.refused("startSuperBonusGame"));

    player.game = "";
    EXPECT_TRUE(player.refused("startGame", {{"bet", 1}, {"lines", 9}}));
}

TEST(StandinRounds, AnItemIsStakedOnceAndNotAfterTheDevilHasDealt)
{
    Player player("Brasmolt", lucky);
    const auto twoItems = [](const QJsonObject& spin) {
        const QJsonValue list = spin["bonus_prize"];
        // Two different items and no third: 4, 7, 0 will do, but 4, 4, 0 will not, because the
        // second item must be one that has not been staked. A reply without the list reads as 0
        // and is passed over.
        return list[0].toInt() > 0 && list[1].toInt() > 0 && list[0] != list[1] && list[2] == 0;
    };
    const QJsonArray items = player.spinUntil(twoItems).value("bonus_prize").toArray();

    player.accepted("startBonusGame", {{"tile", items[0]}});
    EXPECT_TRUE(player.refused("startBonusGame", {{"tile", items[0]}}));
    // A colour that is turned down does not use up the risk, since red is still accepted next.
    EXPECT_TRUE(player.refused("startBonusRisk", {{"cardColor", "green"}}));
    player.accepted("startBonusRisk", {{"cardColor", "red"}});
    // This item is unused and differs from the first, so it is the deal that rules it out.
    EXPECT_TRUE(player.refused("startBonusGame", {{"tile", items[1]}}));
}

TEST(StandinRounds, AWinLeftBehindStaysInItsOwnMode)
{
    Player player("Quenvisk", lucky);
    player.spinUntil(isWin);
    double ledger = player.ledger();
    // The ledger already holds the win, and opening the game again keeps the money but ends the
    // chance to risk it.
    EXPECT_EQ(player.accepted("initGame").value("balance").toDouble(), ledger);
    EXPECT_TRUE(player.refused("riskGame", {{"openCard", 1}}));

    player.spinUntil(isWin);
    ledger = player.ledger();
    // Sent twice because a repeat must not switch back. This mode has had no deposit, so its
    // balance is 0 and even the smallest spin is refused, whatever the demo purse holds.
    for (int sent = 0; sent < 2; ++sent)
        EXPECT_EQ(player.accepted("kassaEnabled").value("balance").toDouble(), 0);
    EXPECT_TRUE(player.refused("startGame", {{"bet", 1}, {"lines", 1}}));
    EXPECT_EQ(player.accepted("kassaDisabled").value("balance").toDouble(), ledger);
}

TEST(StandinRecovery, RepeatsTheLastAnswerOfThatGameWhateverCameBetween)
{
    Player player("Mirvendel", lucky);
    // With no round to repeat, reStartGame answers as initGame does; the second Player is a
    // temporary with a server of its own.
    EXPECT_TRUE(player.accepted("reStartGame") == Player("Mirvendel").accepted("initGame"));

    const QJsonObject spin = player.spinUntil(isWin);
    const double ledger = player.ledger();
    // None of these answers may take the place of the spin as the one to repeat. They also leave
    // the win open, as the riskGame further down is accepted.
    for (const char* method : {"setOnline", "getBalance", "giveJackPot", "funReCash", "kassaDisabled", "getConfig"})
        player.accepted(method);
    EXPECT_TRUE(player.ask("reStartGame") == spin);
    EXPECT_EQ(player.ledger(), ledger);

    const QJsonObject risk = player.accepted("riskGame", {{"cardColor", "red"}});
    player.game = "Tolvarek";
    EXPECT_FALSE(player.accepted("reStartGame").contains("riskWin"));
    player.game = "Mirvendel";
    EXPECT_TRUE(player.ask("reStartGame") == risk);

    // Were a lost refusal answered by the spin before it, the client would show that spin twice.
    const QJsonObject refusal = player.ask("startGame");
    EXPECT_TRUE(player.ask("reStartGame") == refusal);
}

TEST(StandinRefill, ComesOnceAndOnlyToAnEmptyDemoPurse)
{
    Player player("Tolvarek");
    // A purse that still has credit gets an ok reply, but no top-up.
    EXPECT_EQ(player.accepted("funReCash").value("balance").toDouble(), 5000);
    while (player.ledger() > 0 && !HasFailure()) {
        // The stake drops to 1 once fewer than 100 are left, so the purse can be emptied to
        // exactly 0. Each win is risked until it is lost, or it would keep the purse filled.
        if (isWin(player.spin(player.ledger() >= 100 ? 100 : 1, 1))) {
            while (player.accepted("riskGame", {{"openCard", 1}}).value("win").toDouble() > 0) {
            }
        }
    }
    // The first request refills the empty purse; the second finds it full and must answer 5000
    // again, not 10000.
    for (int sent = 0; sent < 2; ++sent)
        EXPECT_EQ(player.accepted("funReCash").value("balance").toDouble(), 5000);

    player.accepted("kassaEnabled");
    EXPECT_EQ(player.accepted("funReCash").value("balance").toDouble(), 0);
}

TEST(StandinJackpot, WaitsForItsClaimAndIsPaidOnce)
{
    Player player("Brasmolt", lucky);
    const auto pot = [&](bool mode) {
        return player.server.push({{"type", "checkJackpot"}, {"params", QJsonObject{{"mode", mode}}}})
            ->value("jackpot")
            .toDouble();
    };
    const double opening = pot(true);
    EXPECT_EQ(pot(true), opening + 1);
    // The reply counts neither push step: it is one below the first push's figure, plus 15, which
    // is one percent of the 100 × 15 = 1500 staked.
    EXPECT_EQ(player.spin(100, 15).value("jackpot").toDouble(), opening - 1 + 15);

    const QJsonObject spin = player.spinUntil([&](const QJsonObject& s) { return s["jackpotWinner"] == player.login; });
    const double win = spin["jackpotWin"].toDouble();
    EXPECT_GT(win, spin["jackpot"].toDouble());
    // The win is announced but not yet in the balance; giveJackPot adds it below, and only once
    // for two claims.
    EXPECT_EQ(player.ledger(), spin["balance"].toDouble());
    EXPECT_EQ(player.accepted("initGame").value("jackpotWin").toDouble(), win);

    for (int sent = 0; sent < 2; ++sent)
        EXPECT_EQ(player.accepted("giveJackPot").value("balance").toDouble(), spin["balance"].toDouble() + win);
    EXPECT_TRUE(player.accepted("initGame").value("jackpotWinner") == "");
}

TEST(StandinCashier, CreditsAnOrderOnceAndRepeatsAPayOut)
{
    // The cashier works without a game, whereas startGame is refused when the name is empty.
    Player player("");
    const QJsonObject payOut{{"pstype", "yandex"}, {"vallet", "41001000000000"}};
    // Refused in the demo although that purse holds 5000, and again after the switch because the
    // other purse is empty.
    EXPECT_TRUE(player.refused("payOut", payOut));
    player.accepted("kassaEnabled");
    EXPECT_TRUE(player.refused("payOut", payOut));
    // Text is allowed, as the 2500 below shows, so its form matters too. "nan" parses as a double
    // yet compares false with both ends of a range, so a test for lying outside the range would
    // let it through.
    for (const QJsonValue& sum : QJsonArray{999, "14500", "1000.5", "1,000", "nan"})
        EXPECT_TRUE(player.refused("payIn", {{"deposit", sum}, {"pstype", "visa"}}));

    const QJsonValue order = player.accepted("payIn", {{"deposit", "2500"}, {"pstype", "visa"}}).value("order");
    player.accepted("kassaDisabled");
    EXPECT_TRUE(player.server.redeem(order));
    EXPECT_FALSE(player.server.redeem(order));
    // The order was redeemed while the demo was on, yet the money went to the mode that placed it:
    // 5000 here, 2500 after the switch.
    EXPECT_EQ(player.ledger(), 5000);
    EXPECT_EQ(player.accepted("kassaEnabled").value("balance").toDouble(), 2500);

    const QJsonObject paid = player.accepted("payOut", payOut);
    EXPECT_EQ(player.ledger(), 0);
    // The purse is empty now, and the same request was refused on an empty purse before; equality
    // with the first reply shows that it is repeated, not judged anew.
    EXPECT_TRUE(player.ask("payOut", payOut) == paid);
}

} // namespace
} // namespace slot::standin
