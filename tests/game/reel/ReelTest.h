#pragma once

#include "support/StopwatchTest.h"

namespace slot::test {

/// What a player can tell one game from another by. A sound is written as `StopwatchTest::sounds` writes it.
struct Facts {
    std::string name;
    int lines;
    int fourthLines; ///< of the fourth line button
    int symbols;
    int bonusSymbol;
    QSize tile;
    int startTravel;
    Duration stopDelay;
    std::string riskButton;
    std::string startReel;
    std::string stopReel;
    std::string winLine; ///< with %1 for the line
    std::string selectLine;
    std::string selectMaxBet;
    std::string takeWin;

    bool is(const char* game) const { return name == game; }
    Duration untilFifthStop() const { return 400ms + 4 * stopDelay + 500ms; }
    QString lastLine() const { return "line" + QString::number(lines); }
    std::string wholeRow() const
    {
        return "cash help line1 line3 line5 line" + std::to_string(fourthLines) + " line" + std::to_string(lines) +
               " bet double start";
    }
};

inline const Facts allGames[] = {
    {
        .name = "Tolvarek",
        .lines = 9,
        .fourthLines = 7,
        .symbols = 9,
        .bonusSymbol = 7,
        .tile = {102, 86},
        .startTravel = 3,
        .stopDelay = 300ms,
        .riskButton = "double",
        .startReel = "StartReel 1",
        .stopReel = "StopReel 1",
        .winLine = "GlimpWinLines%1 0.7",
        .selectLine = "GlimpSelectLine 1",
        .selectMaxBet = "SelectMaxBet 1",
        .takeWin = "TakeWinTolvarek 0.9 from 20",
    },
    {
        .name = "Mirvendel",
        .lines = 15,
        .fourthLines = 10,
        .symbols = 9,
        .bonusSymbol = 7,
        .tile = {95, 85},
        .startTravel = 3,
        .stopDelay = 280ms,
        .riskButton = "bet",
        .startReel = "GlimpStartReel 0.4",
        .stopReel = "GlimpStopReel 0.4",
        .winLine = "GlimpWinLines%1 0.4",
        .selectLine = "GlimpSelectLine 0.1",
        .selectMaxBet = "SelectMaxBet 0.1",
        .takeWin = "GlimpTakeWin 0.7 from 20",
    },
    {
        .name = "Brasmolt",
        .lines = 15,
        .fourthLines = 10,
        .symbols = 10,
        .bonusSymbol = 8,
        .tile = {102, 89},
        .startTravel = 4,
        .stopDelay = 300ms,
        .riskButton = "double",
        .startReel = "StartReel 1",
        .stopReel = "StopReel 1",
        .winLine = "GlimpWinLines%1 0.7",
        .selectLine = "GlimpSelectLine 1",
        .selectMaxBet = "SelectMaxBet 1",
        .takeWin = "TakeWin 0.9 from 20",
    },
    {
        .name = "Quenvisk",
        .lines = 9,
        .fourthLines = 7,
        .symbols = 10,
        .bonusSymbol = 8,
        .tile = {96, 86},
        .startTravel = 4,
        .stopDelay = 280ms,
        .riskButton = "double",
        .startReel = "QuenStartReel 1 from 170",
        .stopReel = "QuenStopReel 1",
        .winLine = "QuenWinLines%1 1",
        .selectLine = "QuenSelectLine 1 from 10",
        .selectMaxBet = "SelectMaxBet 1 from 10",
        .takeWin = "QuenTakeWin 1 from 10",
    },
};

class ReelTest : public StopwatchTest {
protected:
    /// A tap that does not mind an open dialog.
    void tapPastDialog(const QString& path)
    {
        context.stage.press(pointOf(path));
        release(path);
    }

    void tapTimes(const QString& path, int times)
    {
        while (times-- > 0)
            tap(path);
    }

    /// Spins the win that these fields tell of, takes it, and waits until it is counted in.
    void spinAndTake(double balance, const QJsonObject& win)
    {
        nextSpin(balance, win);
        tap("start");
        untilTakeOrRisk();
        tap("start");
        untilIdle();
    }

    /// Risks the waiting win and collects it unplayed; stops at the moment when the reel screen is back.
    void riskAndCollect(const std::string& riskButton)
    {
        enterRisk(riskButton);
        tap("start");
        untilClosed("game_double");
    }

    void riskAndLose(const std::string& riskButton)
    {
        enterRisk(riskButton);
        server.reply("riskGame", {{"win", 0}, {"riskWin", 0}});
        tap(riskButton == "bet" ? "bet" : "line3");
        untilClosed("game_double");
    }

private:
    void enterRisk(const std::string& riskButton)
    {
        tap(riskButton.c_str());
        advanceUntil([this] { return enabled().ends_with("start"); });
    }
};

/// A test that runs once for each game.
class EveryGame : public ReelTest, public testing::WithParamInterface<Facts> {
public:
    static std::string nameOf(const testing::TestParamInfo<Facts>& info) { return info.param.name; }

protected:
    void open(double balance = 1000, const QJsonObject& more = {}) { GameTest::open(name, balance, more); }

    /// Spins, and marks the moment of the fifth stop.
    void spinToFifthStop(double balance, const QJsonObject& more)
    {
        nextSpin(balance, more);
        tap("start");
        advance(facts.untilFifthStop() - 1ms);
        mark(1ms);
        advance(1ms);
    }

    /// The numbers of the lines whose drawing shows.
    Numbers drawn() { return visibleOf("line"); }
    /// The numbers of the lines whose markers show.
    Numbers marked()
    {
        if (facts.lines == 15)
            return visibleOf("ln_");
        EXPECT_EQ(visibleOf("ln_l_"), visibleOf("ln_r_"));
        return visibleOf("ln_l_");
    }

    static Numbers upTo(int last)
    {
        Numbers numbers;
        while (std::ssize(numbers) < last)
            numbers.push_back(int(numbers.size()) + 1);
        return numbers;
    }

    const Facts& facts = GetParam();
    const QString name = QString::fromStdString(facts.name);

private:
    /// By their own flags, so that a hidden reel screen makes no difference.
    Numbers visibleOf(const QString& stem)
    {
        Numbers numbers = upTo(facts.lines);
        std::erase_if(numbers, [&](int line) { return !clip("game_reel").at(stem, line).visible(); });
        return numbers;
    }
};

inline void PrintTo(const Facts& facts, std::ostream* out)
{
    *out << facts.name;
}

} // namespace slot::test
