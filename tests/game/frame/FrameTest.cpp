/*
 * Follows a game from the tap on its lobby tile to the way back: opening, refusals, unplayable
 * answers, sound and leaving. Tests on GameFrame run once for each game in allGames and branch on
 * facts where the games differ, while those on ReelTest name one game. A typical test scripts the
 * server, taps and advances the test's clock, and then reads the screen, the dialogs and the log
 * of requests. Replies, delays and losses have to be set before the tap that leads to the request.
 */
#include "game/reel/ReelTest.h"

namespace slot::test {
namespace {

// Short words unlike the built-in ones, so that a dialog reveals where its words come from: "Read"
// can only come from this table, "ОЗНАКОМЛЕН" only from elsewhere.
const QJsonObject ownTexts{{"accessDenied", "Denied"}, {"oznakomlen", "Read"}, {"hasError", "Fault"},
                           {"sendReport", "Report?"},  {"no", "No"},           {"yes", "Yes"}};

class GameFrame : public EveryGame {
protected:
    // Passes only if setOnline with "0" is the very last request, sent under the game's folder.
    // Call it right after the game is left, since any later request would make it fail.
    void expectOfflineInTheLobby()
    {
        EXPECT_EQ(game(), nullptr);
        EXPECT_TRUE(shows("LobbyApp"));
        EXPECT_THAT(dialogs.texts(), IsEmpty());
        EXPECT_EQ(server.calls.back().method(), "setOnline");
        EXPECT_EQ(server.calls.back().folder, name);
        EXPECT_EQ(server.lastOf("setOnline"), (QJsonObject{{"online", "0"}}));
    }

    /// What the game has reported to its own folder, oldest first.
    Log onlineReports() const
    {
        // A report under another folder is passed over, and a report that is repeated after a loss
        // is counted again.
        Log reports;
        for (const auto& call : server.callsOf("setOnline"))
            if (call.folder == name)
                reports.push_back(call.request["online"].toString().toStdString());
        return reports;
    }

    void setActive(bool active)
    {
        // Advancing by 0 ms lets work that is due at once run, so a caller sees the effects of the
        // change without moving the clock.
        app.activeChanged.emit(active);
        advance(0ms);
    }
};

INSTANTIATE_TEST_SUITE_P(, GameFrame, testing::ValuesIn(allGames), EveryGame::nameOf);

TEST_P(GameFrame, OpensWithItsTextsThenTheAccountsStateAndFadesTheLoadingScreenInASecond)
{
    start();
    // Forgets the lobby's requests, so that calls[0] and calls[1] below are the first two of the
    // game.
    server.calls.clear();
    server.reply("initGame", {{"balance", "1234"}, {"jackpot", "777.5"}, {"kassaBtn", true}});
    server.delay("initGame", 2s);
    tapTile(name);
    advance(GameRoot::configuredAfter);

    ASSERT_EQ(server.calls.size(), 2);
    EXPECT_EQ(server.calls[0].request, (QJsonObject{{"method", "getConfig"}}));
    EXPECT_EQ(server.calls[1].request,
              (QJsonObject{{"method", "initGame"}, {"username", login()}, {"password", *secrets.secret}}));
    EXPECT_EQ(server.calls[0].folder, name);
    EXPECT_EQ(server.calls[1].folder, name);
    EXPECT_THAT(text("loadingApp.copiright"), testing::StartsWith("2026 "));
    EXPECT_EQ(enabled(), "");

    // initGame goes out at configuredAfter and is answered 2 s later, and the loading screen then
    // takes 1 s to fade, which makes 3 s from here.
    EXPECT_EQ(advanceUntil([this] { return !shows("loadingApp"); }), 3s);
    EXPECT_TRUE(idle());
    EXPECT_EQ(enabled(), facts.wholeRow());
    EXPECT_EQ(score("credit"), "1234");
    EXPECT_EQ(score("winall"), "");
    EXPECT_EQ(score("total_bet"), std::to_string(facts.lines));
    // The jackpot is shown as a whole number, with 777.5 rounded up to 778.
    EXPECT_EQ(jackpot(), "778");
    EXPECT_EQ(text("bg_game.login"), "");
}

// A server next door answers at once; the game then sets itself up under its loading screen at the pace of one 50 ms
// away, which leaves the drawing and the designing beside the loading screen the time that they need before a frame
// shows what they make. A server further away is waited for no longer than its answers take.
TEST_P(GameFrame, TakesItsConfigurationAndStandingNoSoonerThanAServerFiftyMillisecondsAwayGivesThem)
{
    start();
    // The minimum times and the server's delays do not add up. A delay of 0 gives way to the
    // minimum, and a longer one stands alone, so 150 ms and 150 ms bring the frame at 150 ms and
    // the reels at 300 ms.
    const struct {
        Duration configuration;
        Duration standing; ///< after the configuration
        Duration framed;   ///< from the tap until the game's frame shows under the loading screen
        // Also from the tap, so the wait after the frame is reels - framed, 300 - 150 = 150 ms in
        // the last case.
        Duration reels;
    } cases[] = {
        {0ms, 0ms, GameRoot::configuredAfter, GameRoot::standingAfter},
        {150ms, 0ms, 150ms, GameRoot::standingAfter},
        {0ms, 300ms, GameRoot::configuredAfter, 400ms},
        {150ms, 150ms, 150ms, 300ms},
    };
    for (const auto& [configuration, standing, framed, reels] : cases) {
        SCOPED_TRACE(configuration.count());
        SCOPED_TRACE(standing.count());
        server.delay("getConfig", configuration);
        server.delay("initGame", standing);
        tapTile(name);
        EXPECT_EQ(advanceUntil([this] { return shows("bg_game"); }), framed);
        EXPECT_FALSE(shows("game_reel"));
        EXPECT_EQ(advanceUntil([this] { return shows("game_reel"); }), reels - framed);
        EXPECT_TRUE(shows("loadingApp")) << "fading from here on";
        // Lets the fade finish before leaving, so that the next case does not find the loading
        // screen of this one.
        advanceUntil([this] { return !find("loadingApp"); });
        leaveGame();
    }
}

TEST_F(ReelTest, AGameThatFindsNoAccountRegistersOneWithANickname)
{
    start();
    // Without the stored file there is no login, and the game has to register before it asks for
    // its configuration.
    storage.files.clear();
    server.takeMethods();
    openGame("Tolvarek");

    EXPECT_THAT(server.takeMethods(), ElementsAre("registration", "getConfig", "initGame"));
    EXPECT_EQ(server.lastOf("registration"), (QJsonObject{{"nicname", "player"},
                                                          {"emails", ""},
                                                          {"brand", "Bench 3"},
                                                          {"device", ""},
                                                          {"model", ""},
                                                          {"android", "Test 12"},
                                                          {"serialDevice", ""}}));
    EXPECT_EQ(storage.files.at("configApp.xml"), "<xml><login>" + login() + "</login><nicname>player</nicname></xml>");
    EXPECT_EQ(text("bg_game.login"), "player");
}

// A refusal this early stops the opening at getConfig: neither initGame nor setOnline follows,
// whereas a refused initGame does report the game offline. The empty exit code shows that the app
// itself goes on.
TEST_F(ReelTest, ARefusedConfigurationIsShownAndLeadsBackToTheLobby)
{
    start();
    server.takeMethods();
    server.refuse("getConfig", "closed");
    tapTile("Brasmolt");
    EXPECT_THAT(dialogs.texts(), ElementsAre("Ошибка!|closed|ЗАКРЫТЬ"));

    answer("ЗАКРЫТЬ");
    EXPECT_EQ(game(), nullptr);
    EXPECT_EQ(app.exitCode, std::nullopt);
    EXPECT_THAT(server.takeMethods(), ElementsAre("getConfig"));
}

// initGame is sent only once, and both retries are reStartGame. The first of them is lost too, the
// second is answered, and the balance of 321 reaches the credit.
TEST_F(ReelTest, ALostOpeningIsAskedForAgainUntilItComes)
{
    start();
    server.takeMethods();
    server.reply("initGame", {{"balance", 321}});
    server.lose("initGame", 500);
    server.lose("reStartGame", 0);
    openGame("Mirvendel");

    EXPECT_THAT(server.takeMethods(), ElementsAre("getConfig", "initGame", "reStartGame", "reStartGame"));
    EXPECT_EQ(score("credit"), "321");
}

TEST_P(GameFrame, AnAcknowledgedRefusalReportsTheGameOfflineAndLeavesIt)
{
    serveTexts(ownTexts);
    server.refuse("initGame", "banned");
    tapTile(name);
    advance(5s);
    // Quenvisk takes this button from the served texts, and the other games show a word of their
    // own.
    const std::string button = facts.is("Quenvisk") ? "Read" : "ОЗНАКОМЛЕН";
    EXPECT_THAT(dialogs.texts(), ElementsAre("Denied|banned|" + button));
    EXPECT_TRUE(shows("loadingApp"));
    answer(button.c_str());
    expectOfflineInTheLobby();

    serveTexts(ownTexts);
    open();
    server.refuse("startGame", "too poor");
    tap("start");
    advance(5s);
    // Tolvarek and Mirvendel use titles of their own here instead of the served one. The space at
    // the start of Mirvendel's belongs to the expected text.
    const std::string title = facts.is("Tolvarek")    ? "Доступ закрыт"
                              : facts.is("Mirvendel") ? " Доступ закрыт"
                                                      : "Denied";
    EXPECT_THAT(dialogs.texts(), ElementsAre(title + "|too poor|ОЗНАКОМЛЕН"));
    EXPECT_TRUE(shows("animReel_4"));
    // Loses the offline report of this second exit, so that it has to be sent twice. With the one
    // from the refused opening that makes the three zeros below.
    server.lose("setOnline");
    answer("ОЗНАКОМЛЕН");
    expectOfflineInTheLobby();
    EXPECT_THAT(onlineReports(), ElementsAre("0", "0", "0")) << "the lost report is sent again from the lobby";
}

// Tries a balance that is text, too large or null, and a matrix of fourteen symbols. The buttons
// alternate between the cases to show that No and Yes lead to the same end.
TEST_P(GameFrame, AnAnswerThatCannotBePlayedEndsTheGameWithAnAlert)
{
    const QJsonArray fourteen{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1};
    const struct {
        QString method;
        QJsonObject fields;
        const char* button;
    } cases[] = {
        {"initGame", {{"balance", "plenty"}}, "No"},
        {"initGame", {{"balance", 1e300}}, "Yes"},
        {"startGame", {{"balance", QJsonValue::Null}}, "No"},
        {"startGame", {{"matrix", fourteen}}, "Yes"},
    };
    for (const auto& [method, fields, button] : cases) {
        SCOPED_TRACE(testing::PrintToString(fields));
        serveTexts(ownTexts);
        // A bad answer to initGame has to be in place before the tile is tapped, while a bad spin
        // needs a game that has opened properly.
        if (method == "initGame") {
            server.reply(method, fields);
            tapTile(name);
            advance(GameRoot::standingAfter);
        } else {
            open();
            nextSpin(991, fields);
            tap("start");
        }

        // Quenvisk handles such an answer like a refusal, with the same title and button and
        // without an appError.
        if (facts.is("Quenvisk")) {
            EXPECT_THAT(server.callsOf("appError"), IsEmpty());
            ASSERT_THAT(dialogs.texts(), ElementsAre(testing::StartsWith("Denied|")));
            answer(method == "initGame" ? "Read" : "ОЗНАКОМЛЕН");
        } else {
            // The error report is already out while the question is still on the screen. The
            // offline report follows after the answer, which is why it is the last request again
            // below.
            EXPECT_EQ(server.calls.back().method(), "appError");
            ASSERT_THAT(dialogs.texts(), ElementsAre("Fault|Report?|No|Yes"));
            answer(button);
        }
        expectOfflineInTheLobby();
    }
}

TEST_F(ReelTest, TheErrorReportEscapesItsValuesAndIsSentOnlyOnce)
{
    start();
    // The login is unescaped when the file is read and escaped anew for the report. The bare quote
    // at its end proves the second step, since it arrives there escaped.
    storage.files["configApp.xml"] = "<xml><login>&lt;b&gt;&amp;\"</login></xml>";
    open("Tolvarek", 1000, {{"mode", true}});
    tap("bet");
    // One tap raises the bet from 1 to 2, and 2 on each of 9 lines costs 18, so the balance after
    // the spin is 1000 - 18 = 982.
    nextSpin(982, {{"matrix", "none"}});
    // The report is lost, and 10 s pass without a second attempt, unlike a lost setOnline, which
    // is sent again.
    server.lose("appError", 500);
    tap("start");
    advance(10s);

    ASSERT_EQ(server.callsOf("appError").size(), 1);
    EXPECT_EQ(server.callsOf("appError")[0].request,
              (QJsonObject{{"method", "appError"},
                           {"message", "<div><div style=''>Ответ сервера: 200</div><div style=''>POST данные:</div>"
                                       "<div style=''>Метод: startGame</div>"
                                       "<div style=''>Логин: &lt;b&gt;&amp;&quot;</div>"
                                       "<div style=''>Режим игры: true</div><div style=''>bet: 2</div>"
                                       "<div style=''>lines: 9</div></div>"}}));
}

TEST_P(GameFrame, MutesAndStaysSilentWhenItComesBackToTheFront)
{
    // Volume and picture are read together because they can differ: in the background the volume
    // is 0 while the button keeps frame 1. Frame 2 stands for a mute by the player.
    const auto sound = [this] { return std::pair(context.mixer.volume(), frame("bg_game.mute_btn.mute_anim")); };
    open();
    EXPECT_EQ(sound(), std::pair(1.0, 1));

    press("bg_game.mute_btn");
    EXPECT_EQ(context.mixer.volume(), facts.is("Quenvisk") ? 1 : 0) << "Quenvisk waits for the release";
    release("bg_game.mute_btn");
    EXPECT_EQ(sound(), std::pair(0.0, 2));
    // Going to the back and returning must not undo the player's mute.
    setActive(false);
    setActive(true);
    EXPECT_EQ(sound(), std::pair(0.0, 2));

    // Unmuting gives 0.6 and not the 1.0 that the game opened with, and a return to the front
    // brings back the same 0.6.
    tap("bg_game.mute_btn");
    EXPECT_EQ(sound(), std::pair(0.6, 1));
    setActive(false);
    EXPECT_EQ(sound(), std::pair(0.0, 1));
    setActive(true);
    EXPECT_EQ(sound(), std::pair(0.6, 1));
    // A trip to the back reports 0 and the return reports 1, whether the game is muted or not, so
    // two trips give four reports.
    EXPECT_THAT(onlineReports(), ElementsAre("0", "1", "0", "1"));

    // Leaves while muted, to show that the mute ends with the game and the next opening starts at
    // full volume.
    tap("bg_game.mute_btn");
    leaveGame();
    open();
    EXPECT_EQ(sound(), std::pair(1.0, 1));
}

TEST_P(GameFrame, CannotBeLeftFromTheSpinUntilItsWinIsTaken)
{
    // Answers the notice each time, so that the next check finds one notice and not two.
    const auto expectHeld = [this] {
        tap("bg_game.appClose");
        EXPECT_THAT(dialogs.texts(), ElementsAre("Внимание!!!|Сейчас Вы не можете выйти в меню|OK"));
        answer(dialogs.top().buttons.first());
    };
    open();
    nextSpin(991, {{"winall", 90}});
    tap("start");
    expectHeld();
    untilTakeOrRisk();
    expectHeld();
    // This tap takes the win, and the way out stays closed until the game is idle again.
    tap("start");
    expectHeld();
    untilIdle();
    leaveGame();
    EXPECT_EQ(game(), nullptr);
}

TEST_P(GameFrame, LeavesNoTimerSoundDialogOrRequestBehind)
{
    const std::pair<const char*, Callback> moments[] = {
        {"on the jackpot page", [this] { open(1000, jackpotOf(123456)); }},
        {"on the help pages",
         [this] {
             open();
             tap("help");
             tap("line1");
         }},
        {"while a risked win is counted in",
         [this] {
             open();
             spinToWin(991, 9000);
             riskAndCollect(facts.riskButton);
         }},
        {"while the play money is refilled",
         [this] {
             open(facts.lines);
             // The balance equals the number of lines, which is the stake that the game opens
             // with, so one losing spin brings it to 0.
             spinForNothing(0);
         }},
        {"while the balance is polled",
         [this] {
             open(0, {{"mode", true}});
             // A poll sent within the next 3 s is still unanswered when the game is left, and its
             // answer would fall due during the 10 s wait at the end.
             server.delay("getBalance", 10s);
             advance(3s);
         }},
    };

    start();
    advance(1min);
    // Counted after a quiet minute in the lobby, because the comparison below is exact and would
    // fail on timers that only belong to the start.
    const std::size_t timersOfTheLobby = clock.pendingTimers();
    for (const auto& [moment, reach] : moments) {
        SCOPED_TRACE(moment);
        reach();
        tapPastDialog("bg_game.appClose");
        advance(100ms); // the lobby's scroller hears every tap, and needs a moment to settle
        answer("ДА");
        advance(2 * Clock::framePeriod); // the lobby readies the loading screens once it is drawn

        EXPECT_EQ(game(), nullptr);
        EXPECT_THAT(dialogs.texts(), IsEmpty());
        EXPECT_FALSE(audio.source);
        EXPECT_EQ(clock.pendingTimers(), timersOfTheLobby);

        mark();
        const std::size_t callsSoFar = server.calls.size();
        // A game that still listened would report itself on these changes, and the 10 s give late
        // timers the time to fire. Requests with an empty folder are the lobby's own and may go
        // on.
        setActive(false);
        setActive(true);
        advance(10s);
        EXPECT_THAT(sounds(), IsEmpty());
        for (const auto& call : std::span(server.calls).subspan(callsSoFar))
            EXPECT_EQ(call.folder, "") << call.method().toStdString();
    }
}

} // namespace
} // namespace slot::test
