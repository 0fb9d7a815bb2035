/*
 * Plays the slot games through a player and checks the rules from the client's side. One test
 * gambles for many rounds and compares the server's ledger with its own account before and after
 * each step. Another recomputes the payout of each spin from the reels shown, and a small table
 * pins down how a line is counted. A long run, disabled by default, measures the share of the
 * stakes that is returned.
 */
#include "Player.h"

#include "standin/rules/Reels.h"

#include <gmock/gmock.h>

#include <set>

namespace slot::standin {
namespace {

/// Plays whole rounds and keeps its own account of them, the way the client adds them up.
class Gambler : public Player {
public:
    Gambler(const QString& game, Options options, int bet, int lines) : Player(game, options), bet_(bet), lines_(lines)
    {
    }

    /// What the round brings; `daring` is the chance in percent of taking each gamble that is offered.
    double playRound(int daring)
    {
        daring_ = daring;
        if (ledger() < totalBet())
            deposit(14000);
        // The stake leaves the balance at once, while a win is kept apart in won_. The ledger must
        // equal the sum of the two whenever the player could leave.
        credit_ = ledger() - totalBet();

        const QJsonObject reply = spin(bet_, lines_);
        EXPECT_EQ(reply["balance"].toDouble(), credit_);
        won_ = reply["winall"].toDouble();
        if (isBonus(reply))
            playBonus(reply);
        else if (game == "Mirvendel")
            guessColours("riskGame");
        else
            pickCards(reply["card"].toInt());
        EXPECT_EQ(ledger(), credit_ + won_);
        return won_;
    }

    int totalBet() const { return bet_ * lines_; }

    std::set<std::string> seen;

private:
    // With a daring of 0 this is never true, and with 100 always. The fixed seed makes the
    // player's choices repeatable.
    bool dares() { return whim_.below(100) < daring_; }

    /// The player may walk away before any step, so the ledger must be right there too.
    QJsonObject step(const QString& method, const QJsonObject& fields = {})
    {
        EXPECT_EQ(ledger(), credit_ + won_) << "before " << qPrintable(method);
        return accepted(method, fields);
    }

    void pickCards(int dealer)
    {
        while (won_ > 0 && dares()) {
            const int place = 1 + whim_.below(4);
            const QJsonObject reply = step("riskGame", {{"openCard", place}});
            std::set<int> distinct;
            for (const QJsonValue card : reply["cards"].toArray())
                distinct.insert(card.toInt());
            EXPECT_THAT(distinct, testing::AllOf(testing::SizeIs(5),
                                                 testing::Each(testing::AllOf(testing::Ge(0), testing::Lt(52)))));
            EXPECT_EQ(reply["cards"][0].toInt(), dealer);

            // Four cards share a rank, so dividing by 4 compares ranks. Against dealer 20, rank 5,
            // card 24 doubles the win, card 23 ties and keeps it, and card 19 loses it. Only a tie
            // is reported as forward.
            const int lead = reply["cards"][place].toInt() / 4 - dealer / 4;
            won_ *= lead > 0 ? 2 : lead == 0 ? 1 : 0;
            EXPECT_EQ(reply["win"].toDouble(), won_);
            EXPECT_EQ(reply["forward"] == "forward", lead == 0);
            EXPECT_EQ(reply["balance"].toDouble(), credit_);
            dealer = reply["newCard"].toInt();
        }
    }

    void guessColours(const QString& method)
    {
        while (won_ > 0 && dares()) {
            const QString guess = whim_.below(2) ? "red" : "black";
            const QJsonObject reply = step(method, {{"cardColor", guess}});
            won_ *= reply["cardColor"] == guess ? 2 : 0;
            EXPECT_EQ(reply["riskWin"].toDouble(), won_);
        }
    }

    void playBonus(const QJsonObject& spin)
    {
        EXPECT_EQ(won_, 0);
        EXPECT_TRUE(spin["winLines"].toArray().isEmpty());
        seen.insert("bonus");
        if (game == "Tolvarek")
            climb(5, 8, totalBet() >= 45);
        else if (game == "Mirvendel")
            climb(4, 5, totalBet() >= 15);
        else if (game == "Brasmolt")
            openBarrels(spin["bonus_prize"].toArray());
        else
            pullRopes();
        EXPECT_TRUE(refused("startSuperBonusGame"));
        // Brasmolt is exempt because openBarrels may stop with barrels still unopened.
        EXPECT_TRUE(game == "Brasmolt" || refused("startBonusGame"));
    }

    bool winsPrize(const QString& method)
    {
        const QJsonObject reply = step(method);
        EXPECT_EQ(reply["win"].toDouble(), reply["xBet"].toDouble() * totalBet());
        won_ += reply["win"].toDouble();
        EXPECT_EQ(reply["allwin"].toDouble(), won_);
        return reply["win"].toDouble() > 0;
    }

    void climb(int steps, int superSteps, bool extraLife)
    {
        for (int i = 0; i < steps; ++i) {
            // The exchange runs only on a step without a prize, so the extra life is spent by the
            // first blank and the second one ends the climb. The forgiven step still counts. The
            // super steps below have no such rescue.
            if (!winsPrize("startBonusGame") && !std::exchange(extraLife, false))
                return;
        }
        for (int i = 0; i < superSteps; ++i) {
            if (!winsPrize("startSuperBonusGame"))
                return;
        }
        seen.insert("top prize");
    }

    void openBarrels(const QJsonArray& barrels)
    {
        EXPECT_EQ(barrels.size(), 5);
        std::vector<int> items;
        for (qsizetype i = 0; i < barrels.size() && barrels[i].toInt() > 0; ++i) {
            items.push_back(barrels[i].toInt());
            // The barrels before the first zero are owed as soon as the bonus begins, so they are
            // counted before any step compares the ledger.
            won_ += items.back() * totalBet();
        }
        if (items.size() == 5)
            seen.insert("top prize");

        whim_.shuffle(items);
        for (const int item : items) {
            if (!dares())
                break;
            const QJsonObject reply = step("startBonusGame", {{"tile", item}});
            // The item has been counted once already, so only the surplus is added: item 4 at a
            // stake of 30 is worth 120, and an xBet of 3 adds 240.
            won_ += item * totalBet() * (reply["xBet"].toInt() - 1);
        }
        guessColours("startBonusRisk");
    }

    void pullRopes()
    {
        for (int rope = 0; rope < 5; ++rope) {
            const QJsonObject reply = step("startBonusGame");
            // Each reply carries the total so far, so it replaces the win: 10 and then 25 at a
            // stake of 27 makes 675, not 945.
            won_ = reply["xBet"].toDouble() * totalBet();
            if (reply["state"] == 2) {
                EXPECT_THAT(reply["xBet"].toInt(), testing::AnyOf(100, 200, 300, 400, 500));
                seen.insert("top prize");
            }
            if (reply["state"] == 2 || won_ == 0 || !dares())
                break;
        }
        // Sent however the loop ended, even after a rope without a prize or the top prize.
        EXPECT_TRUE(step("stopBonusGame").value("state") == "bonus_end");
    }

    int bet_;
    int lines_;
    int daring_ = 0;
    double credit_ = 0;
    double won_ = 0;
    SeededRandom whim_{7};
};

struct Table {
    const char* game;
    int bet;
    int lines;
};

// The text also becomes part of the test's name, such as Tolvarek_4x9, so it may hold only
// letters, digits and underscores and must differ for each table.
void PrintTo(const Table& table, std::ostream* out)
{
    *out << table.game << '_' << table.bet << 'x' << table.lines;
}

class StandinPlay : public testing::TestWithParam<Table> {};

// On both sides of the shovel's 45 and the crown's 15.
INSTANTIATE_TEST_SUITE_P(, StandinPlay,
                         testing::Values(Table{"Tolvarek", 4, 9}, Table{"Tolvarek", 5, 9}, Table{"Mirvendel", 1, 10},
                                         Table{"Mirvendel", 1, 15}, Table{"Brasmolt", 2, 15}, Table{"Quenvisk", 3, 9}),
                         testing::PrintToStringParamName());

TEST_P(StandinPlay, LedgerFollowsTheClientThroughEveryRiskAndBonus)
{
    const auto [game, bet, lines] = GetParam();
    Gambler gambler(game, {.lucky = true}, bet, lines);
    for (int round = 0; round < 1500 && !HasFailure(); ++round)
        gambler.playRound(70);
    // The set is sorted, so the order here is alphabetical. Both entries are required, which
    // proves that the run really reached a bonus and its top prize.
    EXPECT_THAT(gambler.seen, testing::ElementsAre("bonus", "top prize"));
}

// Too slow for every run. After tuning, run it on a release build with --gtest_also_run_disabled_tests.
TEST_P(StandinPlay, DISABLED_ReturnsNinetyToNinetyEightPercent)
{
    constexpr int rounds = 3'000'000;
    const auto [game, bet, lines] = GetParam();
    Gambler gambler(game, {}, bet, lines);
    double won = 0;
    // A daring of 0 measures a player who takes no gamble, opens no barrel and stops at the first
    // rope that pays.
    for (int round = 0; round < rounds && !HasFailure(); ++round)
        won += gambler.playRound(0);

    const double percent = 100 * won / rounds / gambler.totalBet();
    std::cout << testing::PrintToString(GetParam()) << " returns " << percent << " %\n";
    EXPECT_NEAR(percent, 94, 4);
}

TEST_P(StandinPlay, PaysWhatItsReelsShowOnTheLinesPlayed)
{
    const auto [game, bet, lines] = GetParam();
    Player player(game, {.lucky = true});
    for (int round = 0; round < 300 && !HasFailure(); ++round) {
        const QJsonObject spin = player.spin(bet, lines);
        Window window;
        for (int reel = 0; reel < reelCount; ++reel) {
            // The matrix lists reel after reel, top to bottom. A missing cell becomes -1, and two
            // of them on one reel fail the check for three different symbols.
            for (int row = 0; row < rowCount; ++row)
                window[reel][row] = spin["matrix"][reel * rowCount + row].toInt(-1);
            EXPECT_EQ(std::set(window[reel].begin(), window[reel].end()).size(), 3u);
        }

        QJsonArray expected;
        int total = 0;
        // A bonus spin must pay no line, so the loop is skipped and the expected list stays empty.
        // Lines count from 0 here but from 1 in the reply.
        for (int line = 0; line < lines && !player.isBonus(spin); ++line) {
            const int win = bet * linePay(*findGame(game), window, line);
            total += win;
            if (win > 0)
                expected += QJsonObject{{"line", line + 1}, {"win", win}};
        }
        EXPECT_TRUE(spin["winLines"] == expected);
        EXPECT_EQ(spin["winall"].toInt(), total);
    }
}

TEST(StandinLines, RunFromTheLeftWithWildsCountedTheBetterWay)
{
    constexpr int bonus = 7, wild = 8;
    // A run starts at the first reel and ends at the first other symbol, so 2 2 2 1 2 pays for
    // three. Wilds extend a run of another symbol or count as their own, whichever pays more:
    // three wilds and two 6s pay 1000 as five 6s. A wild does not stand for the bonus, which ends
    // the run.
    const struct {
        std::array<int, reelCount> symbols;
        int pay;
    } cases[]{
        {{2, 2, 2, 1, 2}, 5},
        {{1, 2, 2, 2, 2}, 0},
        {{wild, 4, wild, 4, 3}, 50},
        {{wild, wild, wild, 0, 0}, 100},
        {{wild, wild, wild, 6, 6}, 1000},
        {{wild, wild, wild, wild, wild}, 2000},
        {{wild, wild, bonus, 3, 3}, 0},
        {{5, 5, wild, bonus, 5}, 25},
    };
    for (const auto& [symbols, pay] : cases) {
        // The fourth line is the V.
        const Window window{
            {{symbols[0], 1, 2}, {3, symbols[1], 4}, {5, 6, symbols[2]}, {1, symbols[3], 2}, {symbols[4], 3, 4}}};
        EXPECT_EQ(linePay(*findGame("Tolvarek"), window, 3), pay) << testing::PrintToString(symbols);
    }

    EXPECT_EQ(payFor("Quenvisk", 7, 5), 1000);
    EXPECT_EQ(payFor("Mirvendel", 7, 5), 0);
    // The sum is zero only if each pay is, as long as none is negative.
    EXPECT_EQ(payFor("Mirvendel", 9, 3) + payFor("Brasmolt", 0, 2) + payFor("WebDice", 0, 3), 0);
}

} // namespace
} // namespace slot::standin
