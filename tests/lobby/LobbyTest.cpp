/*
 * Checks the lobby: its list and footer, the way into and out of native and web games, and its
 * push channel. The tests run against simulated servers, sockets, web views and a clock that moves
 * only when told to, so that periods and waits can be checked to the millisecond. The
 * configuration has to be amended before the start, which is what `startWith` is for. From
 * construction on, the fixture records what the lobby sends over the push channel, so the greeting
 * at the start is in the log too.
 */
#include "support/GameTest.h"

namespace slot::test {
namespace {

const QString list = "LobbyApp.swipeContainer.listGame.";
const QString menu = "LobbyApp.menu.";

class Lobby : public GameTest {
protected:
    /// Starts with the stand-in's configuration, but for these fields.
    void startWith(const QJsonObject& fields)
    {
        amendConfig(fields);
        start();
    }

    /// The footer's cashier button, or the version that stands in its place.
    std::string offer() { return showing(menu, {"kassaBtn", "versionLabel", "versionNumber"}); }

    // The tap must really open a page, since the newest one is returned whether or not it is new.
    VirtualWebViews::Page& openWebGame()
    {
        tapTile("WebDice");
        return webViews.pages.back();
    }

    Log takePushed() { return std::exchange(pushed, {}); }

    Log pushed;
    std::map<QString, QJsonObject> params;
    // Declared last, so that it is destroyed before the log and the map that its handler writes
    // to. The map keeps just the latest parameters of each type.
    Handle hearing = push.heard.listen([this](const QJsonObject& message) {
        pushed.push_back(std::to_string(clock.now().count()) + ' ' + message["type"].toString().toStdString());
        params[message["type"].toString()] = message["params"].toObject();
    });
};

// The list and the footer

TEST_F(Lobby, IsBuiltFromTheConfigurationAndCountsGamesThatHaveNoPicture)
{
    const QJsonDocument groups = QJsonDocument::fromJson(R"([
        {"games": ["Brasmolt", "Unknown"], "pos": [{"x": 5, "y": 7}, {"x": 430, "y": 7}]},
        {"games": ["Unheard", "WebKeno"], "pos": [{"x": 5, "y": 180}, {"x": 431, "y": 181}]}])");
    startWith({{"arrGameList", groups.array()}, {"balance", 12.5}, {"jackpot", "007.10"}, {"kassaBtn", false}});

    // The list begins at (11, 34) on the stage, and a tile's `pos` is added to that.
    EXPECT_EQ(clip(list + "Brasmolt").toStage({}), QPointF(11 + 5, 34 + 7));
    EXPECT_EQ(clip(list + "WebKeno").toStage({}), QPointF(11 + 431, 34 + 181));
    EXPECT_FALSE(find(list + "Unknown"));
    // The two names without a picture get no tile, but they are counted.
    EXPECT_EQ(text(menu + "countgame"), "4 IN 1");
    EXPECT_EQ(text(menu + "credit"), "12.5");
    EXPECT_EQ(text(menu + "jackpot"), "007.10");
    EXPECT_EQ(offer(), "versionLabel versionNumber");
    EXPECT_EQ(text(menu + "versionNumber"), "9.8.7");
}

TEST_F(Lobby, AListThatHasRunAwayIsCutFarBeyondAnyRealOne)
{
    constexpr int longest = 500;
    const QJsonObject at{{"x", 5}, {"y", 7}};
    QJsonArray games;
    QJsonArray places;
    QJsonArray rowOfEach;
    // Runs one past the limit, to 501 games. They are laid out once as 501 rows of one game and
    // once as a single row, because rows and games must both be cut.
    for (int game = 0; game <= longest; ++game) {
        games.append("WebDice");
        places.append(at);
        rowOfEach.append(QJsonObject{{"games", QJsonArray{"WebDice"}}, {"pos", QJsonArray{at}}});
    }
    const QJsonArray oneRow{QJsonObject{{"games", games}, {"pos", places}}};

    for (const auto& [groups, rows] : {std::pair{rowOfEach, longest}, std::pair{oneRow, 1}}) {
        SCOPED_TRACE(rows);
        startWith({{"arrGameList", groups}});
        // Dropping the last character removes the dot, which leaves the path of the list itself.
        EXPECT_EQ(clip(list.chopped(1)).children().size(), longest + 1); // and the background
        EXPECT_EQ(text(menu + "countgame"), std::to_string(longest) + " IN 1");
        const Clip& background = clip(list + "bgListGame");
        // The background grows by 171 for each row that is kept, so one long row leaves it at 171.
        EXPECT_EQ(background.transform().mapRect(background.bounds()).height(), 171 * rows);
    }
}

TEST_F(Lobby, ClosesTheApplicationOnlyOnYesEvenWithNoGames)
{
    startWith({{"arrGameList", QJsonArray()}});
    EXPECT_EQ(text(menu + "countgame"), "0 IN 1");

    tap(menu + "closeApp");
    EXPECT_THAT(dialogs.texts(), ElementsAre("Закрыть приложение?||НЕТ|ДА"));
    answer("НЕТ");
    EXPECT_FALSE(app.exitCode);
    tap(menu + "closeApp");
    answer("ДА");
    EXPECT_EQ(app.exitCode, 0);
}

TEST_F(Lobby, ADragThatEndsOnItsTileOpensNothing)
{
    start();
    // One native and one web game, as the two open in different ways. The drag ends 30 pixels to
    // the right, still on the tile.
    for (const char* name : {"Tolvarek", "WebDice"}) {
        const QPointF end = pointOf(list + name) + QPointF(30, 0);
        press(list + name);
        context.stage.move(end);
        context.stage.release(end);
        advance(1s);
    }
    EXPECT_FALSE(game());
    EXPECT_FALSE(webViews.any());
}

TEST_F(Lobby, TheLastRowCanBeScrolledOutFromUnderTheFooterAndOpened)
{
    start();
    context.stage.press({200, 500});
    // Twenty moves, 16 ms apart, push the list up by 400 pixels; the five seconds after the
    // release let it come to rest.
    for (double y = 480; y >= 100; y -= 20) {
        context.stage.move({200, y});
        advance(16ms);
    }
    context.stage.release({200, 100});
    advance(5s);

    const Clip& tile = clip(list + "WebKeno");
    // The tile's lower edge must lie above the footer's upper one, or the footer would cover part
    // of it.
    EXPECT_LE(tile.toStage(tile.bounds().bottomLeft()).y(), clip("LobbyApp.menu").position().y());
    tapTile("WebKeno");
    EXPECT_TRUE(webViews.any());
}

// Native games

TEST_F(Lobby, LeavingAGameEndsItsTimersSoundsRequestsAndHandlers)
{
    start();
    advance(1s);
    // The lobby has timers of its own, so their number before a game is the measure for what may
    // remain after it.
    const std::size_t timers = clock.pendingTimers();
    for (const char* name : {"Tolvarek", "Mirvendel", "Brasmolt", "Quenvisk"}) {
        SCOPED_TRACE(name);
        open(name, 0, merged(jackpotOf(900), {{"mode", true}})); // it polls, and plays music
        EXPECT_EQ(server.calls.back().folder, name);
        // Holds the balance request open for a minute, so that it is still under way when the game
        // is left.
        server.delay("getBalance", 1min);
        advance(3s);
        ASSERT_THAT(server.takeMethods(), ElementsAre("getBalance"));
        ASSERT_TRUE(audio.source);

        leaveGame();
        takeSounds();
        // A handler of the game that was still connected would react to this signal.
        app.activeChanged.emit(false);
        advance(10s);
        EXPECT_FALSE(game());
        EXPECT_EQ(clock.pendingTimers(), timers);
        EXPECT_THAT(server.takeMethods(), IsEmpty());
        EXPECT_THAT(takeSounds(), IsEmpty());
        EXPECT_FALSE(audio.source);
    }
}

// From the lobby, a tap on a game's tile shows its loading screen and then its frame and reels: the designs of the rest
// of it, such as its help, go when it closes, and are made again when it opens.
TEST_F(Lobby, LeavingAGameForgetsTheDesignsOfAllButWhatItsTileShowsFirst)
{
    start();
    Library& library = context.stage.library();
    const struct {
        const char* game;
        const char* loading;
        const char* help;
    } games[] = {{"Tolvarek", "loadingAppTolvarek", "HelpScreenTolvarek"},
                 {"Quenvisk", "loadingAppQuen", "HelpScreenQuen"}};
    for (const auto& [game, loading, help] : games) {
        SCOPED_TRACE(game);
        open(game);
        tap("help");
        ASSERT_TRUE(find("helpScreen"));
        // Weak pointers watch the designs without keeping them; shared ones would hold them alive,
        // and none could ever expire.
        const std::weak_ptr<const Blueprint> root = library.blueprint(game);
        const std::weak_ptr<const Blueprint> first = library.blueprint(loading);
        const std::weak_ptr<const Blueprint> rest = library.blueprint(help);
        tap("start");
        leaveGame();
        library.settle(); // what the lobby asked of the library is done
        EXPECT_FALSE(root.expired());
        EXPECT_FALSE(first.expired());
        EXPECT_TRUE(rest.expired());

        open(game);
        tap("help");
        EXPECT_TRUE(find("helpScreen")) << "made again";
        tap("start");
        leaveGame();
    }
}

TEST_F(Lobby, AGameCanBeLeftOnlyBetweenRoundsAndOnlyOnYes)
{
    open("Tolvarek");
    nextSpin(990);
    tap("start");
    // The spin is still running, so this brings a notice with a single button instead of the
    // question.
    tap("bg_game.appClose");
    EXPECT_THAT(dialogs.texts(), ElementsAre("Внимание!!!|Сейчас Вы не можете выйти в меню|OK"));
    answer("OK");

    untilIdle();
    press("bg_game.appClose");
    EXPECT_THAT(dialogs.texts(), ElementsAre("Выйти в меню?||НЕТ|ДА"));
    answer("НЕТ");
    ASSERT_TRUE(game());
    leaveGame();
    EXPECT_FALSE(game());
    EXPECT_TRUE(shows(list + "Tolvarek"));
}

TEST_F(Lobby, ASwipeOverAGameMovesTheListUnderItAndHoldsTheGameUntilTheListStops)
{
    open("Tolvarek");
    const QPointF before = clip(list + "Tolvarek").toStage({});
    context.stage.press({60, 400}); // beside the reels, where the game has nothing to press
    for (double y = 370; y >= 190; y -= 30) {
        context.stage.move({60, y});
        advance(16ms);
    }
    context.stage.release({60, 190});
    // The list is still coasting from the swipe, and meanwhile the game does not react to its own
    // close button.
    press("bg_game.appClose");
    EXPECT_FALSE(dialogs.any());

    advance(5s);
    EXPECT_LT(clip(list + "Tolvarek").toStage({}).y(), before.y());
    press("bg_game.appClose");
    EXPECT_THAT(dialogs.texts(), ElementsAre("Выйти в меню?||НЕТ|ДА"));
    answer("НЕТ");
}

// Web games

TEST_F(Lobby, AWebGameOpensOnceAndGetsTheEscapedAccountOnEveryLoad)
{
    // Both the login and the secret hold characters that would end or break a script string. They
    // must be in place before the start.
    storage.files["configApp.xml"] = "<xml><login>a');evil('</login></xml>";
    secrets.secret = "я\\\n$";
    server.reply("getConfig", {{"arrGameList", QJsonArray{QJsonObject{{"games", QJsonArray{"WebDice"}}}}}});
    start();
    advance(1499ms);
    const auto& page = openWebGame();
    // A second tap while the page is open must not open another.
    tapTile("WebDice");
    EXPECT_EQ(webViews.pages.size(), 1);
    EXPECT_EQ(page.url.toString(), "https://game.test/html5/WebDice/index.html?rnd=1781524801");
    EXPECT_THAT(page.scripts, IsEmpty());

    // The page reports two loads, and the account is handed over after each, but not before the
    // first.
    page.client.loaded(200);
    page.client.loaded(200);
    const std::pair handOver{QString(R"(setAutentification('a\u0027);evil(\u0027', '\u044f\u005c\u000a$'))"),
                             QUrl("https://game.test/html5/")};
    EXPECT_THAT(page.scripts, ElementsAre(handOver, handOver));
}

TEST_F(Lobby, AWebGameClosesOnItsOwnWordOrWhenItFailsToLoad)
{
    start();
    const auto& page = openWebGame();
    // Another type, bare text, an array and an empty message: only an object whose `type` is
    // "closeGame" may close the page.
    for (const char* message : {R"({"type":"score"})", "closeGame", R"(["closeGame"])", ""})
        page.client.message(message);
    EXPECT_TRUE(page.open);
    page.client.message(R"({"type":"closeGame"})");
    EXPECT_FALSE(page.open);

    openWebGame().client.failed();
    EXPECT_FALSE(webViews.any());

    // An error status counts as a failure even though the page did load, so the account is not
    // handed over.
    openWebGame().client.loaded(404);
    EXPECT_FALSE(webViews.any());
    EXPECT_THAT(webViews.pages.back().scripts, IsEmpty());
    EXPECT_EQ(webViews.pages.size(), 3);
    EXPECT_FALSE(dialogs.any());
}

// The push channel

TEST_F(Lobby, IntroducesItselfToThePushServerAndThenAsksOnItsThreePeriods)
{
    startWith({{"mode", true}});
    advance(4500ms);

    EXPECT_EQ(pushed.at(0), "0 connect");
    // Periods of 1000, 1500 and 2000 ms give four, three and two checks within 4500 ms. Several
    // fall on the same moment, at 3000 ms for instance, so their order is left open.
    EXPECT_THAT(pushed, testing::UnorderedElementsAre("0 connect", "1000 checkJackpot", "2000 checkJackpot",
                                                      "3000 checkJackpot", "4000 checkJackpot", "1500 checkBalance",
                                                      "3000 checkBalance", "4500 checkBalance", "2000 checkKassa",
                                                      "4000 checkKassa"));
    for (const char* type : {"connect", "checkBalance", "checkKassa"})
        EXPECT_EQ(params[type], (QJsonObject{{"l", login()}, {"p", *secrets.secret}})) << type;
    EXPECT_EQ(params["checkJackpot"], (QJsonObject{{"mode", true}}));
    ASSERT_EQ(sockets.peers.size(), 1);
    EXPECT_EQ(sockets.peers.back().host, "push.test");
}

TEST_F(Lobby, PushMessagesKeepTheFooterCurrentAlsoUnderAGame)
{
    startWith({{"mode", true}, {"jackpot", 1}});
    openGame("Mirvendel");
    // Eleven digits and two decimals have to show in full, not rounded or in exponent form.
    push.say({{"type", "balance"}, {"credit", 12345678901.25}});
    push.say({{"type", "jackpot"}, {"mode", true}, {"jackpot", "0100.50"}});
    // The jackpot counts only when `mode` is the boolean true, like the lobby's own: neither the
    // text "true" nor 1 will do.
    for (const QJsonValue& mode : {QJsonValue(false), QJsonValue("true"), QJsonValue(1), QJsonValue()})
        push.say({{"type", "jackpot"}, {"mode", mode}, {"jackpot", 2}});
    push.say({{"type", "news"}, {"credit", 3}, {"jackpot", 3}, {"mode", true}});
    push.sendBytes(PushPeer::frame("2::"));
    leaveGame();

    EXPECT_EQ(text(menu + "credit"), "12345678901.25");
    EXPECT_EQ(text(menu + "jackpot"), "0100.50");
    EXPECT_EQ(offer(), "kassaBtn");
    EXPECT_TRUE(push.connected());
}

TEST_F(Lobby, ThePushServerWithdrawsAndOffersTheCashier)
{
    start();
    // The status is judged as a script would judge it: 0, the empty text and a missing value
    // withdraw the button, while "0" offers it because it is a text that is not empty.
    const std::pair<QJsonValue, bool> turns[] = {
        {false, false}, {true, true}, {0, false}, {"0", true}, {"", false}, {1, true}, {QJsonValue::Undefined, false}};
    for (const auto& [status, offered] : turns) {
        push.say({{"type", "statusKassa"}, {"status", status}});
        EXPECT_EQ(offer(), offered ? "kassaBtn" : "versionLabel versionNumber");
    }
}

TEST_F(Lobby, AnOpenCashierOutlastsTheWithdrawalOfItsButtonWhichComesBackInRealMode)
{
    startWith({{"mode", true}});
    // Discards the requests made at the start, so that the last line of the test sees just those
    // the cashier would cause.
    server.takeMethods();
    const auto openKassa = [this] {
        tap(menu + "kassaBtn");
        advanceUntil([this] { return find("LobbyApp.kassa") != nullptr; }, 1s);
    };
    openKassa();
    push.say({{"type", "statusKassa"}, {"status", false}});
    EXPECT_EQ(offer(), "versionLabel versionNumber");
    ASSERT_TRUE(shows("LobbyApp.kassa"));
    press("LobbyApp.kassa.closeKassa");
    EXPECT_FALSE(find("LobbyApp.kassa"));

    push.say({{"type", "statusKassa"}, {"status", true}});
    EXPECT_EQ(offer(), "kassaBtn");
    openKassa();
    EXPECT_FALSE(dialogs.any());
    EXPECT_THAT(server.takeMethods(), IsEmpty());
}

TEST_F(Lobby, ReopensAClosedOrBrokenPushChannelAtTheNextCheckAndQueuesNothing)
{
    start();
    takePushed();
    push.hangUp();
    advance(3s);
    // The connection is checked every three seconds. The checks of balance, jackpot and cashier
    // that came due in between are dropped, so the greeting stands alone.
    EXPECT_THAT(takePushed(), ElementsAre("3000 connect"));

    push.hangUp("reset by peer");
    // The probe fails from 3 s to 8 s, so the check at 6 s cannot reconnect and the one at 9 s
    // does.
    server.probeStatus = 0;
    advance(5s);
    server.probeStatus = 200;
    advance(1s);
    EXPECT_THAT(takePushed(), ElementsAre("9000 connect"));
    EXPECT_FALSE(dialogs.any());
}

TEST_F(Lobby, WaitsForAPushServerWhoseRootIsSlowToAnswer)
{
    start();
    std::vector<Duration> greetings;
    // The capture copies the old handler before the assignment replaces it, so the wrapper can
    // note the time and still pass the request on.
    http.serve = [this, &greetings, serve = http.serve](const HttpRequest& request) {
        if (request.url.host() == "push.test")
            greetings.push_back(clock.now());
        return serve(request);
    };
    server.probeDelay = 3500ms;
    push.hangUp();
    takePushed();
    advance(25s);
    // The probe sent at 3 s is answered at 6.5 s. The check at 6 s falls in between and must not
    // send a second one.
    EXPECT_THAT(greetings, ElementsAre(3s));
    ASSERT_FALSE(pushed.empty());
    EXPECT_EQ(pushed.front(), "6500 connect");
    EXPECT_TRUE(push.connected());
}

TEST_F(Lobby, APushAttemptThatHangsIsGivenTenSecondsAndThenReplacedAtTheNextCheck)
{
    start();
    // The new connection is accepted but what it hears goes nowhere, so the attempt never gets its
    // answer. The handle has to live as long as the test needs this.
    const Handle mute = sockets.accepted.listen([](VirtualSockets::Peer& peer) { peer.onHeard = nullptr; });
    const auto alive = [this] {
        std::vector<bool> open;
        for (const VirtualSockets::Peer& peer : sockets.peers)
            open.push_back(peer.open);
        return open;
    };
    push.hangUp();
    advance(3s + WebsocketTransport::longestAttempt - 1ms);
    EXPECT_THAT(alive(), ElementsAre(false, true));
    advance(1ms);
    EXPECT_THAT(alive(), ElementsAre(false, false));
    // The attempt began at 3 s and was dropped at 13 s. The checks fall on multiples of 3 s, so
    // the next one comes at 15 s, two seconds later.
    advance(2s - 1ms);
    EXPECT_EQ(sockets.peers.size(), 2);
    advance(1ms);
    EXPECT_THAT(alive(), ElementsAre(false, false, true));
}

} // namespace
} // namespace slot::test
