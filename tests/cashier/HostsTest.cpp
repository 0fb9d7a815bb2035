/*
 * Plays the cashier's switch between demo and real money, with the payments that real mode allows,
 * against a scripted server. EveryHost runs the same cases in the lobby and in four games; the
 * fixture's helpers pick the right buttons from `host`, which enter() sets. The Hosts cases need
 * one particular host, or a move from one to another. Time passes only through advance() and its
 * like, so delays can be checked to the millisecond.
 */
#include "cashier/CashierTest.h"
#include "support/Trace.h"

#include <QRegularExpression>

namespace slot::test {
namespace {

// Title, message and the two buttons, joined by bars as dialogs.texts() gives them.
constexpr auto question =
    "Активируйте Кассу|"
    "Сейчас Вы играете в DEMO режиме! После активации Кассы Вам станут доступны, выплаты и пополнение счета.\n"
    "Вы всегда сможете вернуться в DEMO режим!\n\nВключить режим - на реальные деньги?|НЕТ|ДА";

// Enters the host named by the parameter and notes which buttons are enabled before the cashier is
// touched.
class EveryHost : public CashierTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        enter(GetParam());
        wholeRow = row();
    }

    /// The game's enabled buttons. The lobby has no row.
    std::string row() { return inLobby() ? "" : enabled(); }

    // What row() must return to once the window has closed; empty for the lobby.
    std::string wholeRow;
};

// The host's name becomes the end of the test's name, so a failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(Cashier, EveryHost,
                         testing::Values("LobbyApp", "Tolvarek", "Mirvendel", "Brasmolt", "Quenvisk"),
                         [](const auto& host) { return host.param; });

TEST_P(EveryHost, SwitchesToRealMoneyAndBackBehindTheOverlay)
{
    // Kept to show that the 77.5 in the reply to the switch does not reach the lobby's own
    // jackpot. In a game that sum appears in the game's display instead.
    const std::string lobbyJackpot = text("LobbyApp.menu.jackpot");
    tapCash();
    EXPECT_THAT(dialogs.texts(), ElementsAre(question));
    answer("НЕТ");
    EXPECT_FALSE(switching());
    EXPECT_EQ(row(), wholeRow);

    // The first attempt is lost, so the request goes out twice. The credit must end at 250 and not
    // at the 1 of the earlier reply.
    server.lose("kassaEnabled", 502);
    server.reply("kassaEnabled", {{"balance", 1}});
    server.reply("kassaEnabled", {{"balance", 250}, {"jackpot", 77.5}});
    tapCash();
    answer("ДА");
    // The overlay stands for 2 s before anything is sent: at 1999 ms the server has heard nothing,
    // and one millisecond later the request and its repeat are there.
    advance(1999ms);
    EXPECT_TRUE(switching());
    EXPECT_EQ(row(), "");
    EXPECT_THAT(server.takeMethods(), IsEmpty());
    advance(1ms);
    EXPECT_THAT(server.takeMethods(), ElementsAre("kassaEnabled", "kassaEnabled"));
    EXPECT_EQ(server.lastOf("kassaEnabled"), QJsonObject());
    EXPECT_FALSE(switching());
    // The row stays disabled although the overlay has gone, because the cashier's window is now
    // open.
    EXPECT_EQ(row(), "");
    EXPECT_EQ(credit(), "250");
    EXPECT_EQ(text("LobbyApp.menu.jackpot"), lobbyJackpot);
    if (!inLobby()) {
        EXPECT_EQ(jackpot(), "77.5");
    }
    const Clip& window = clip(kassa());
    // In a game the window is smaller but has the same horizontal middle: 112 + 644 / 2 = 434,
    // which is half of the lobby's 868.
    EXPECT_EQ(QRectF(window.toStage({}), window.toStage(window.bounds().bottomRight())),
              inLobby() ? QRectF(0, 0, 868, 584) : QRectF(112, 47, 644, 484));

    server.lose("kassaDisabled");
    tap(kassa("backDemo"));
    // A second press and an attempt to close must do nothing while the switch is under way. The
    // two requests counted below are the lost one and its repeat.
    tap(kassa("backDemo"));
    tap(kassa("closeKassa"));
    advance(1999ms);
    EXPECT_TRUE(switching() && shows(kassa()));
    advance(1ms);
    EXPECT_THAT(server.takeMethods(), ElementsAre("kassaDisabled", "kassaDisabled"));
    EXPECT_FALSE(switching() || find(kassa()));
    EXPECT_EQ(row(), wholeRow);
    // The demo credit is shown again, untouched by the 250 of real mode.
    EXPECT_EQ(credit(), "5000");
    tapCash();
    EXPECT_THAT(dialogs.texts(), ElementsAre(question));
}

TEST_P(EveryHost, InRealModeOpensAndClosesTheWindowWithoutAQuestion)
{
    switchToReal();
    // The second round shows that a window opened by the button closes and opens again like the
    // first one.
    for (int opening = 0; opening < 2; ++opening) {
        press(kassa("closeKassa"));
        EXPECT_FALSE(find(kassa()));
        EXPECT_EQ(row(), wholeRow);

        tapCash();
        if (inLobby()) {
            // The lobby's button plays an animation before the window opens. A press at frame 10
            // must neither open the window at once nor start the wait again, so the window follows
            // within 50 ms.
            advanceUntil([this] { return frame("LobbyApp.menu.kassaBtn") == 10; });
            tapCash();
            EXPECT_FALSE(find(kassa()));
            EXPECT_LT(advanceUntil([this] { return shows(kassa()); }), 50ms);
            EXPECT_EQ(frame("LobbyApp.menu.kassaBtn"), 1);
        }
        EXPECT_TRUE(shows(kassa()));
        EXPECT_EQ(row(), "");
    }
    EXPECT_THAT(server.takeMethods(), IsEmpty());
}

TEST_P(EveryHost, AnAcknowledgedRefusalOfTheSwitchEndsTheHost)
{
    server.refuse("kassaEnabled", "Касса закрыта");
    switchToReal();
    EXPECT_THAT(dialogs.texts(), ElementsAre("Отказ|Касса закрыта|ОЗНАКОМЛЕН"));
    // The overlay stays up behind the alert, and nothing ends until the player has acknowledged
    // it.
    EXPECT_TRUE(switching());
    EXPECT_FALSE(app.exitCode);

    answer("ОЗНАКОМЛЕН");
    EXPECT_FALSE(find(kassa()) || game());
    // Acknowledging the refusal ends the program with code 0 in the lobby. In a game it only
    // closes the game, which reports the player offline.
    if (inLobby()) {
        EXPECT_EQ(app.exitCode, 0);
    } else {
        EXPECT_FALSE(app.exitCode);
        EXPECT_EQ(server.lastOf("setOnline"), (QJsonObject{{"online", "0"}}));
    }
}

TEST_P(EveryHost, APlayerPaysInEveryWayPaysOutAndReturnsToTheDemoLeavingNoSecretInLogOrFile)
{
    const Trace trace;
    // The push messages are answered by the same rules that hold the accounts, so a redeemed order
    // can show up in the balance sent to the client.
    const Handle pushServer = push.heard.listen([this](const QJsonObject& message) {
        if (const auto reply = server.rules.push(message))
            push.say(*reply);
    });
    // Plays the part of the browser: waits out the two dialogs before the hand-off, checks the
    // address, pays the order it carries and leaves 3 s for the new balance to arrive.
    const auto payInBrowser = [this](const QString& button) {
        app.urls.clear();
        tap(button);
        advance(4s);
        // Leaves the lambda if no address was opened, before the first one is read below.
        ASSERT_EQ(app.urls.size(), 1);
        EXPECT_EQ(app.urls[0].section("?q=", 0, 0), "https://game.test/html5/" + (inLobby() ? "" : host + '/'));
        EXPECT_TRUE(server.rules.redeem(handedOff()["order"]));
        advance(3s);
    };

    switchToReal();
    EXPECT_EQ(credit(), "0");
    payInBrowser(kassa("visaFastPayment"));
    EXPECT_EQ(credit(), "1000");

    const QString visa = kassa("PayinPage.visaPage.");
    tap(visa + "kassaInputSumm.summa2500");
    payInBrowser(visa + "submit");
    // Half way along the slider lies 7500, the middle between 1000 and 14000.
    drag(visa + "kassaInputSumm.summaSlider_mc.summaSlider", 0, 0.5);
    payInBrowser(visa + "submit");
    tap(kassa("PayinPage.yandex"));
    const QString wallet = kassa("PayinPage.yandexPage.");
    type(wallet + "kassaInputSumm.summapayin", "1234");
    payInBrowser(wallet + "submit");
    EXPECT_EQ(ledger(), 1000 + 2500 + 7500 + 1234);

    // Forgets the payments so far, because complaint() expects that no request at all has been
    // recorded.
    server.takeMethods();
    tap(wallet + "kassaInputSumm.summa14500");
    EXPECT_EQ(complaint(wallet + "submit"), information("1. Максимальная сумма депозита 14000 RUB\n"));
    type(wallet + "kassaInputSumm.summapayin", "999");
    EXPECT_EQ(complaint(wallet + "submit"), information("1. Минимальная сумма депозита 1000 RUB\n"));
    type(wallet + "kassaInputSumm.summapayin", "");
    EXPECT_EQ(complaint(wallet + "submit"), information("1. Укажите сумму депозита\n"));

    tap(kassa("btnPagePayout"));
    const QString purse = kassa("PayoutPage.yandexPage.");
    EXPECT_EQ(complaint(purse + "submit"), information("1. Введите номер Юmoney кошелька\n"));
    type(purse + "kassaInput.valletInput", "41001777");
    EXPECT_EQ(complaint(purse + "submit"), information("1. Укажите правильный номер Юmoney кошелька\n"));
    tap(kassa("PayoutPage.plasticCard"));
    const QString card = kassa("PayoutPage.plasticCardPage.");
    EXPECT_EQ(complaint(card + "submit"), information("1. Введите номер карты\n"));
    type(card + "kassaInput.valletInput", "42761234");
    EXPECT_EQ(complaint(card + "submit"), information("1. Укажите правильный номер карты\n"));

    type(card + "kassaInput.valletInput", "4276123456789012");
    // The pay-out is lost once and must still end in one answer for the whole 12234, the sum of
    // the four deposits, with a ledger of 0.
    server.lose("payOut");
    push.hangUp("reset by peer"); // failures are where traces get written
    tap(card + "submit");
    advance(2s);
    EXPECT_THAT(dialogs.top().message.toStdString(), testing::HasSubstr("Выплата 12234 RUB принята"));
    answer("ОК");
    EXPECT_FALSE(find(kassa()));
    EXPECT_EQ(row(), wholeRow);
    EXPECT_EQ(ledger(), 0);

    tapCash();
    advance(1s);
    tap(kassa("backDemo"));
    advance(2s);
    EXPECT_EQ(credit(), "5000");
    EXPECT_FALSE(find(kassa()) || switching() || dialogs.any());

    // Without this check the searches below would also pass on a log that was never captured.
    ASSERT_TRUE(Trace::text.contains("reset by peer")) << "the log is not being heard";
    QString written = Trace::text;
    for (const auto& [name, content] : storage.files)
        written += QString::fromUtf8(content);
    // The short wallet and card numbers were typed into forms that were turned down, and even
    // those must not be written anywhere.
    for (const QString& secret : QStringList{*secrets.secret, "41001777", "42761234"})
        EXPECT_FALSE(written.contains(secret)) << written.toStdString();
    // A run of 32 Base64 characters would mean that an encrypted message was written out.
    const QRegularExpression envelope("[A-Za-z0-9+/]{32}");
    EXPECT_FALSE(written.contains(envelope)) << written.toStdString();
}

using Hosts = CashierTest;

TEST_F(Hosts, TheLobbyAsksForTheJackpotOfItsOwnModeWhichNoGameChanges)
{
    // Holds the mode of the latest "checkJackpot", so each expectation below sees what the lobby
    // asks for at that moment.
    QJsonValue asked;
    const Handle hearing = push.heard.listen([&](const QJsonObject& message) {
        if (message["type"] == "checkJackpot")
            asked = message["params"]["mode"];
    });
    enter("Brasmolt");
    switchToReal();
    leaveGame();
    advance(1s);
    EXPECT_EQ(asked, false);

    // The game has been left without enter(), so the host is set by hand; otherwise the helpers
    // would still press the game's buttons.
    host = theLobby;
    switchToReal();
    advance(1s);
    EXPECT_EQ(asked, true);
}

TEST_F(Hosts, ARefusedReturnToTheDemoLeavesTheGameWithItsOpenWindow)
{
    enter("Quenvisk");
    switchToReal();
    server.refuse("kassaDisabled", "Нельзя");
    tap(kassa("backDemo"));
    advance(2s);
    EXPECT_THAT(dialogs.texts(), ElementsAre("Отказ|Нельзя|ОЗНАКОМЛЕН"));
    // The window stays open behind the overlay until the refusal is acknowledged, and then the
    // whole game closes.
    EXPECT_TRUE(switching() && shows(kassa()));

    answer("ОЗНАКОМЛЕН");
    EXPECT_FALSE(game());
}

TEST_F(Hosts, AGamesCashButtonStillAsksAfterASpinHasChangedTheMode)
{
    open("Tolvarek");
    // The spin's reply says that the mode is real, yet the cash button must go by the switch that
    // the player has not made.
    spinForNothing(990, {{"mode", true}, {"kassaBtn", true}});
    press("cash");
    EXPECT_THAT(dialogs.texts(), ElementsAre(question));
}

TEST_F(Hosts, AGameOpenedDuringTheButtonsAnimationFindsNoWindowLeftBehind)
{
    enter(theLobby);
    switchToReal();
    tap(kassa("closeKassa"));
    // Starts the button's animation and opens a game before it ends. The window that was due must
    // not turn up after the game is left.
    tapCash();
    openGame("Tolvarek");
    leaveGame();
    advance(1s);
    EXPECT_FALSE(find(kassa()));

    tapCash();
    advance(100ms);
    // The same again with a game that runs in a web view and closes itself by a message.
    tapTile("WebDice");
    advance(1s);
    EXPECT_FALSE(find(kassa()));
    webViews.pages.back().client.message(R"({"type":"closeGame"})");
    advance(1s);
    EXPECT_FALSE(find(kassa()));
    EXPECT_EQ(frame("LobbyApp.menu.kassaBtn"), 1);
}

} // namespace
} // namespace slot::test
