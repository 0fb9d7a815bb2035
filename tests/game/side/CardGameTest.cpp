/*
 * Checks the card game that stakes a spin's win on one of four cards, and then what the risk games
 * and bonuses have in common. A test spins to a known win, enters the side game and queues the
 * server's reply before it presses a button, since the request may be answered at once. Cards,
 * texts, sounds and credit are then compared at exact times of a simulated clock, counted from the
 * last mark. The second half runs the same two tests over a table of games and ends by comparing
 * the credit with the ledger.
 */
#include "game/side/SideTest.h"

namespace slot::test {
namespace {

class CardGameTest : public SideTest {
protected:
    /// Wins 45 against the dealer's card 20, with a credit of 991, and risks it.
    void risk(double win = 45)
    {
        spinToWin(991, win, 20);
        mark();
        tap("double");
    }

    // Queues the reply before pressing, with fields of `more` replacing the defaults. A card's
    // frame is its number plus one, so the default cards show as 21, 1, 52, 8 and 34, and the new
    // card 9 as 10.
    void pick(double win, const QJsonObject& more = {}, const QString& button = "line3")
    {
        const QJsonObject reply{{"cards", QJsonArray{20, 0, 51, 7, 33}}, {"win", win}, {"newCard", 9}};
        server.reply("riskGame", merged(reply, more));
        ask(button);
    }

    std::string field(const QString& name) { return text("game_double." + name); }

    Numbers faces()
    {
        Numbers frames;
        for (const char place : showing("game_double.card"))
            frames.push_back(frame(QString("game_double.card") + place));
        return frames;
    }

    /// The player's cards that are marked as picked.
    std::string picked()
    {
        // Place 0 holds the dealer's card, which Quenvisk marks after a deal, so it is dropped to
        // leave the player's choice.
        std::string places = showing("game_double.pick");
        std::erase(places, '0');
        return places;
    }

    const QJsonObject tie{{"forward", "forward"}};
};

TEST_F(CardGameTest, TheBacksAreDealtOneByOneAndOnlyThenMayThePlayerPick)
{
    for (const auto& [name, buttons] : {std::pair{"Tolvarek", "line3 line5 line7 line9 start"},
                                        std::pair{"Brasmolt", "line3 line5 line10 line15 start"}}) {
        SCOPED_TRACE(name);
        open(name);
        risk();
        EXPECT_EQ(frame("msg"), 1);
        EXPECT_EQ(field("winning") + ' ' + field("attempt"), "45 1");
        // Stops 1 ms before the buttons come on at 600 ms, so the tap below falls into the deal
        // and must send nothing.
        EXPECT_THAT(changes(599ms, [&] { return showing("game_double.rubaha"); }),
                    ElementsAre("100 0", "200 01", "300 012", "400 0123", "500 01234"));
        tap("game_double.click_card3");
        EXPECT_THAT(server.callsOf("riskGame"), IsEmpty());
        EXPECT_THAT(faces(), IsEmpty());

        EXPECT_EQ(whenEnabled(buttons), 600ms);
        EXPECT_THAT(faces(), ElementsAre(21));
        EXPECT_THAT(sounds(), ElementsAre(testing::MatchesRegex("0 RiskGameBackground.* 0.2 loop"),
                                          "0 CardsAlignmentTolvarek 1"));

        const QString music = heard.front().playback.sound.className;
        tap("start");
        EXPECT_FALSE(find("game_double"));
        EXPECT_FALSE(plays(music));
        EXPECT_EQ(creditWhenIdle(), "1036");
        leaveGame();
    }
}

TEST_F(CardGameTest, EachCardIsPickedByItsButtonAndByTouchButOnlyOnce)
{
    const struct {
        const char* name;
        // For cards 1 to 4. The touch areas carry the same numbers: Brasmolt's third card is both
        // `line10` and `click_card10`.
        std::array<int, 4> buttons;
        int lines;
    } games[] = {{"Tolvarek", {3, 5, 7, 9}, 9}, {"Brasmolt", {3, 5, 10, 15}, 15}, {"Quenvisk", {3, 5, 7, 9}, 9}};

    for (const auto& [name, buttons, lines] : games) {
        open(name);
        setBet(2);
        risk();
        for (const QString stem : {"line", "game_double.click_card"}) {
            for (int card = 1; card <= 4; ++card) {
                const QString target = stem + QString::number(buttons.at(card - 1));
                SCOPED_TRACE(name + (' ' + target.toStdString()));
                untilOffered();
                // Wins just the stake back, which therefore stays at 45 through all eight picks
                // and makes the final credit 991 + 45 = 1036.
                server.reply("riskGame", {{"win", 45}});
                // Keeps the request on its way for a second, so that the two further taps below
                // land before its answer.
                server.delay("riskGame", 1s);
                const std::size_t before = server.callsOf("riskGame").size();
                tap(target);
                tap("game_double.click_card5");
                tap("start");

                EXPECT_EQ(server.callsOf("riskGame").size(), before + 1);
                // The server is told the card's place, not the button's number: Brasmolt's
                // `line10` is sent as 3.
                EXPECT_EQ(server.lastOf("riskGame"), QJsonObject({{"bet", 2}, {"lines", lines}, {"openCard", card}}));
                EXPECT_EQ(picked(), std::to_string(card));
                EXPECT_EQ(enabled(), "");
            }
        }
        untilOffered();
        tap("start");
        EXPECT_EQ(creditWhenIdle(), "1036");
        leaveGame();
    }
}

TEST_F(CardGameTest, AWinShowsAllFacesAndThenDealsTheNewCard)
{
    open("Tolvarek");
    risk();
    // The fraction is cut, not rounded: 90.7 shows as 90, and taking it gives 991 + 90 = 1081.
    pick(90.7);
    EXPECT_THAT(faces(), ElementsAre(21, 1, 52, 8, 34));
    EXPECT_EQ(showing("game_double.rubaha"), "");
    EXPECT_EQ(field("winning"), "90");
    EXPECT_EQ(score("winall"), "90");

    EXPECT_THAT(changes(1700ms, [&] { return showing("game_double.card") + '/' + showing("game_double.pick"); }),
                ElementsAre("1100 /", "1700 0/"));
    EXPECT_THAT(faces(), ElementsAre(10));
    EXPECT_EQ(field("attempt"), "2");
    EXPECT_THAT(sounds(), ElementsAre("0 CardWin1 1", "1100 CardsAlignmentTolvarek 1"));
    tap("start");
    EXPECT_EQ(creditWhenIdle(), "1081");
}

TEST_F(CardGameTest, TheWinSoundRisesToTheFifthSkipsTiesAndStartsAfreshInTheNextGame)
{
    open("Tolvarek");
    risk();
    Log outcomes;
    for (const int win : {90, 180, 180, 360, 720, 1440, 2880}) {
        // A win equal to the stake on display is sent as a tie, which here happens for the second
        // 180 alone.
        pick(win, field("winning") == std::to_string(win) ? tie : QJsonObject());
        outcomes.push_back(takeSounds().at(0));
    }
    EXPECT_THAT(outcomes, ElementsAre("CardWin1", "CardWin2", "CardForwardTolvarek", "CardWin3", "CardWin4", "CardWin5",
                                      "CardWin5"));
    pick(0);
    // The count starts at 1 and rose with each of the seven picks above, the tie included; the
    // losing pick does not raise it.
    EXPECT_EQ(field("attempt"), "8");
    untilIdle();

    risk();
    pick(90);
    EXPECT_EQ(field("attempt"), "1");
    EXPECT_THAT(takeSounds(), ElementsAre("CardWin1"));
}

TEST_F(CardGameTest, NothingLeftAtStakeEndsTheGameAfterThePause)
{
    const struct {
        // Merged over a reply whose `win` is 0; a `win` that is not a number counts as 0 too.
        QJsonObject reply;
        const char* sound;
        const char* winning;
    } cases[] = {
        {{}, "0 CardLossTolvarek 1", "0"},
        {{{"win", "plenty"}}, "0 CardLossTolvarek 1", "0"},
        {tie, "0 CardForwardTolvarek 1", "45"},
    };

    open("Brasmolt");
    for (const auto& [reply, sound, winning] : cases) {
        SCOPED_TRACE(testing::PrintToString(reply));
        risk();
        pick(0, reply);
        EXPECT_THAT(sounds(), ElementsAre(sound));
        EXPECT_EQ(field("winning"), winning);
        EXPECT_EQ(whenClosed("game_double"), 1100ms);
        EXPECT_TRUE(idle());
        // Nothing is paid out, not even the 45 that a tie leaves on display.
        EXPECT_EQ(score("credit"), "991");
    }
}

TEST_F(CardGameTest, ACardThatTheDeckLacksShowsABack)
{
    constexpr int back = 53;
    // Quenvisk's table has backs of its own under the cards, and leaves such a card off.
    const struct {
        const char* name;
        const char* shown;
        Numbers faces;
        const char* dealtNext;
    } games[] = {{"Tolvarek", "01234", {back, back, back, 8, back}, "0"}, {"Quenvisk", "3", {8}, ""}};

    for (const auto& [name, shown, frames, dealtNext] : games) {
        SCOPED_TRACE(name);
        open(name);
        risk();
        // The numbers -1, 52 and 1e12 lie outside the deck's 0 to 51, and the fifth place gets no
        // entry at all. The 6.5 comes out as frame 8, the one that card 7 has.
        pick(90, {{"cards", QJsonArray{-1, 52, 1e12, 6.5}}, {"newCard", "ace"}});
        EXPECT_EQ(showing("game_double.card"), shown);
        EXPECT_EQ(faces(), frames);
        advanceTo(1700ms);
        EXPECT_EQ(showing("game_double.card"), dealtNext);
        // Also holds for an empty list, which is Quenvisk's case; the line above pins down which
        // places show.
        EXPECT_THAT(faces(), testing::Each(back));
        tap("start");
        untilIdle();
        leaveGame();
    }
}

TEST_F(CardGameTest, AWinDoubledThirtyTimesIsStillExact)
{
    open("Tolvarek");
    risk(45.9);
    EXPECT_EQ(field("winning"), "45");
    // The stake of 45.9 is cut to 45 first, so the last win is 45 * 2^30 = 48318382080: beyond 32
    // bits, but exact in a double.
    for (int times = 1; times <= 30; ++times)
        pick(45 * std::exp2(times));
    EXPECT_EQ(field("winning"), "48318382080");
    advanceTo(1700ms);
    tap("start");
    EXPECT_EQ(creditWhenIdle(), "48318383071");
}

TEST_F(CardGameTest, QuenviskDealsAtOnceAndKeepsItsOwnScoreboard)
{
    const auto board = [&] {
        return field("winall") + ' ' + field("credit") + ' ' + field("win_up_credits") + ' ' +
               field("win_up_to_credits");
    };

    open("Quenvisk");
    setBet(2);
    risk();
    EXPECT_EQ(enabled(), "line3 line5 line7 line9 start");
    EXPECT_THAT(faces(), ElementsAre(21));
    EXPECT_EQ(showing("game_double.pick"), "0");
    EXPECT_TRUE(clip("game_double.center_anim").playing());
    // The parentheses matter: they make a log of four equal entries, one for each of four sounds
    // at the same moment.
    EXPECT_EQ(sounds(), Log(4, "0 QuenChangeCard 1"));
    EXPECT_EQ(board(), "45 991 45 90");
    EXPECT_EQ(field("bet_per_line_l") + field("bet_per_line_r") + ' ' + field("line_play") + ' ' + field("total_bet"),
              "22 9 18");

    // The `balance` changes the credit on this scoreboard and stays there while later replies
    // bring none. The credit outside is not touched, and is still 991 at the end.
    pick(90, {{"balance", 700}});
    EXPECT_THAT(sounds(), ElementsAre("0 QuenRiskGameWin 1"));
    EXPECT_EQ(board(), "90 700 90 180");
    EXPECT_EQ(whenEnabled("line3 line5 line7 line9 start"), 1100ms);
    EXPECT_THAT(faces(), ElementsAre(10));
    EXPECT_EQ(showing("game_double.pick"), "0");

    pick(90, tie);
    EXPECT_THAT(sounds(), ElementsAre("0 QuenRiskGameForward 1"));
    EXPECT_EQ(board(), "90 700 90 180");

    pick(0);
    EXPECT_THAT(sounds(), ElementsAre("0 QuenRiskGameLose 1"));
    EXPECT_EQ(board(), "0 700 0 0");
    EXPECT_EQ(whenClosed("game_double"), 1100ms);
    EXPECT_EQ(creditWhenIdle(), "991");
}

// What all side games share

/// A side game, and how to get to its first request.
struct Side {
    const char* name;
    const char* game;
    const char* method;
    const char* button;
    int stepsBefore; ///< of the bonus that leads to it
    // The dialog's title, message and button, parted by bars. The served texts "Denied" and
    // "Noted" stand only in the rows whose game shows them.
    const char* refusal;
    // The reply's 777.5 shows rounded as 778; a row with 5000 expects the reply's jackpot to be
    // left unused.
    const char* jackpotWhenOk;
    const char* jackpotWhenRefused;
};

// GoogleTest finds this function by its signature, and the tests are named by what it prints, so a
// name may hold only letters, digits and underscores.
void PrintTo(const Side& side, std::ostream* out)
{
    *out << side.name;
}

constexpr Side sides[] = {
    {"TolvarekRisk", "Tolvarek", "riskGame", "line7", 0, "Доступ закрыт|Нет|ОЗНАКОМЛЕН", "778", "5000"},
    {"BrasmoltRisk", "Brasmolt", "riskGame", "line10", 0, "Denied|Нет|ОЗНАКОМЛЕН", "778", "5000"},
    {"QuenviskRisk", "Quenvisk", "riskGame", "line7", 0, "Denied|Нет|Noted", "778", "5000"},
    {"MirvendelRisk", "Mirvendel", "riskGame", "bet", 0, "Доступ закрыт|Нет|ОЗНАКОМЛЕН", "5000", "5000"},
    {"TolvarekBonus", "Tolvarek", "startBonusGame", "start", 0, "Доступ закрыт|Нет|ОЗНАКОМЛЕН", "778", "778"},
    {"MirvendelBonus", "Mirvendel", "startBonusGame", "start", 0, " Доступ закрыт|Нет|ОЗНАКОМЛЕН", "778", "778"},
    {"TolvarekSuper", "Tolvarek", "startSuperBonusGame", "line9", 5, " Доступ закрыт|Нет|ОЗНАКОМЛЕН", "778", "778"},
    {"MirvendelSuper", "Mirvendel", "startSuperBonusGame", "start", 4, " Доступ закрыт|Нет|ОЗНАКОМЛЕН", "778", "778"},
};

class SideGameTest : public SideTest, public testing::WithParamInterface<Side> {
protected:
    SideGameTest()
    {
        serveTexts({{"accessDenied", "Denied"}, {"oznakomlen", "Noted"}});
        open(side.game);
        if (method == "riskGame") {
            spinToWin(900, 45);
            tap(QString(side.game) == "Mirvendel" ? "bet" : "double");
        } else if (side.stepsBefore > 0) {
            enterSuperBonus(side.stepsBefore);
        } else {
            enterBonus();
        }
    }

    // Must stay declared before `method`, which is initialised from it; both are ready when the
    // constructor's body runs.
    const Side& side = GetParam();
    const QString method = side.method;
    const QJsonObject prize{{"win", 90}, {"riskWin", 90}, {"xBet", 2}, {"allwin", 90}};
};

TEST_P(SideGameTest, ALostRequestIsAskedAfterUntilItsAnswerComesAndIsNeverSentAgain)
{
    const std::size_t before = server.callsOf(method).size();
    server.reply(method, merged(prize, {{"jackpot", 777.5}}));
    server.lose(method, 500);
    server.lose("reStartGame");
    ask(side.button);
    advance(1s); // the second resend waits a little

    // The question repeats the request's fields except those removed below. Tolvarek's `line7`
    // sends bet, lines and openCard 3, so only openCard 3 is left; a bonus step sends no fields,
    // so its question has none either.
    QJsonObject fields = server.lastOf(method);
    if (method != "riskGame") {
        EXPECT_EQ(fields, QJsonObject());
    }
    for (const char* key : {"bet", "lines", "cardColor"})
        fields.remove(key);
    EXPECT_EQ(server.lastOf("reStartGame"), fields);
    EXPECT_EQ(server.calls.back().request["username"].toString(), login());
    EXPECT_EQ(server.callsOf("reStartGame").size(), 2U);
    // The first question is lost as well and the second brings the answer, while the step itself
    // has been sent just once.
    EXPECT_EQ(server.callsOf(method).size(), before + 1);
    EXPECT_EQ(jackpot(), side.jackpotWhenOk);

    // The game goes on, and a reply without a jackpot leaves that alone.
    server.reply(method, prize);
    ask(side.button);
    EXPECT_EQ(jackpot(), side.jackpotWhenOk);
}

TEST_P(SideGameTest, ARefusalStopsTheGameAndOnceAcknowledgedLeadsToTheLobbyInSilence)
{
    // The refusal carries a prize and a jackpot as well. The bonuses still take over the jackpot,
    // while the risk games leave it as it was.
    server.reply(method, merged(prize, {{"status", "error"}, {"message", "Нет"}, {"jackpot", 777.5}}));
    ask(side.button);
    advance(10s);
    EXPECT_THAT(dialogs.texts(), ElementsAre(side.refusal));
    EXPECT_EQ(jackpot(), side.jackpotWhenRefused);
    EXPECT_EQ(enabled(), "");
    EXPECT_THAT(sounds(), IsEmpty());

    answer(dialogs.top().buttons.front());
    EXPECT_FALSE(game());
    EXPECT_THAT(context.mixer.playing(), IsEmpty());
    // Gives any timer left over from the closed game time to make itself heard.
    advance(10s);
    EXPECT_THAT(sounds(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, SideGameTest, testing::ValuesIn(sides), testing::PrintToStringParamName());

TEST_F(SideTest, AfterALostStepTheCreditEqualsTheLedger)
{
    const struct {
        const char* name;
        const char* risk;
        const char* step;
    } games[] = {{"Tolvarek", "double", "line5"},
                 {"Brasmolt", "double", "line15"},
                 {"Quenvisk", "double", "line9"},
                 {"Mirvendel", "bet", "double"}};

    for (const auto& [name, risk, step] : games) {
        SCOPED_TRACE(name);
        openGame(name);
        // A spin settles with nothing, with a win to take or risk, or in a bonus. The loop repeats
        // the first kind, and the assertion after it lets only message 3 go on.
        const auto spinSettles = [&] { return idle() || takeOrRisk() || find("game_bonus"); };
        do {
            tap("start");
            advanceUntil(spinSettles);
        } while (idle());
        ASSERT_EQ(frame("msg"), 3);

        tap(risk);
        // Set up after the game has been entered, so that the loss hits the step and not the spin.
        server.lose("riskGame");
        ask(step);
        EXPECT_EQ(server.calls.back().method(), "reStartGame");
        untilOffered();
        // A lost step has already closed the game; otherwise the stake must be taken before the
        // credit can match the ledger.
        if (!idle())
            tap("start");
        EXPECT_EQ(std::stod(creditWhenIdle()), ledger());
        leaveGame();
    }
}

} // namespace
} // namespace slot::test
