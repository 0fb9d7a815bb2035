#pragma once

#include "support/GameTest.h"

namespace slot::test {

using Log = std::vector<std::string>;

/// What a player can tell one game from another by. A sound is written as `ReelTest::sounds` writes it.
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
    {"Tolvarek",
     9,
     7,
     9,
     7,
     {102, 86},
     3,
     300ms,
     "double",
     "StartReel 1",
     "StopReel 1",
     "GlimpWinLines%1 0.7",
     "GlimpSelectLine 1",
     "SelectMaxBet 1",
     "TakeWinTolvarek 0.9 from 20"},
    {"Mirvendel",
     15,
     10,
     9,
     7,
     {95, 85},
     3,
     280ms,
     "bet",
     "GlimpStartReel 0.4",
     "GlimpStopReel 0.4",
     "GlimpWinLines%1 0.4",
     "GlimpSelectLine 0.1",
     "SelectMaxBet 0.1",
     "GlimpTakeWin 0.7 from 20"},
    {"Brasmolt",
     15,
     10,
     10,
     8,
     {102, 89},
     4,
     300ms,
     "double",
     "StartReel 1",
     "StopReel 1",
     "GlimpWinLines%1 0.7",
     "GlimpSelectLine 1",
     "SelectMaxBet 1",
     "TakeWin 0.9 from 20"},
    {"Quenvisk",
     9,
     7,
     10,
     8,
     {96, 86},
     4,
     280ms,
     "double",
     "QuenStartReel 1 from 170",
     "QuenStopReel 1",
     "QuenWinLines%1 1",
     "QuenSelectLine 1 from 10",
     "SelectMaxBet 1 from 10",
     "QuenTakeWin 1 from 10"},
};

class ReelTest : public GameTest {
protected:
    static std::string at(Duration when, const std::string& what) { return std::to_string(when.count()) + ' ' + what; }

    /// Times in `sounds` and `changes` count from here, and earlier sounds are forgotten.
    void mark(Duration ahead = 0ms)
    {
        mark_ = clock.now() + ahead;
        heard.clear();
    }

    /// The sounds since the mark, each as "time class volume [from position] [xplays]".
    Log sounds() const
    {
        Log log;
        for (const auto& [when, sound] : heard) {
            QString entry = sound.sound.className + ' ' + QString::number(sound.volume);
            if (sound.offset > 0ms)
                entry += " from " + QString::number(sound.offset.count());
            if (sound.loops > 1)
                entry += " x" + QString::number(sound.loops);
            log.push_back(at(when - mark_, entry.toStdString()));
        }
        return log;
    }

    /// Lets that much time pass, and tells each change of the look as "time look".
    Log changes(Duration span, const std::function<std::string()>& look)
    {
        Log log;
        std::string last = look();
        for (const Duration end = clock.now() + span; clock.now() < end;) {
            advance(std::min(end, clock.nextDeadline().value_or(end)) - clock.now());
            if (const std::string now = look(); std::exchange(last, now) != now)
                log.push_back(at(clock.now() - mark_, now));
        }
        return log;
    }

    Log frameChanges(const QString& path, Duration span)
    {
        return changes(span, [&] { return std::to_string(frame(path)); });
    }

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

    QJsonObject jackpotOf(const QJsonValue& sum)
    {
        if (!lobby)
            start();
        return {{"jackpotWinner", login()}, {"jackpotWin", sum}};
    }

    void untilTakeOrRisk()
    {
        advanceUntil([this] { return frame("msg") == 3; });
    }

    /// Risks the waiting win and collects it unplayed; stops at the moment when the reel screen is back.
    void riskAndCollect(const std::string& riskButton)
    {
        enterRisk(riskButton);
        tap("start");
        advanceUntil([this] { return !find("game_double"); });
    }

    void riskAndLose(const std::string& riskButton)
    {
        enterRisk(riskButton);
        server.reply("riskGame", {{"win", 0}, {"riskWin", 0}});
        tap(riskButton == "bet" ? "bet" : "line3");
        advanceUntil([this] { return !find("game_double"); });
    }

private:
    void enterRisk(const std::string& riskButton)
    {
        tap(riskButton.c_str());
        advanceUntil([this] { return enabled().ends_with("start"); });
    }

    Duration mark_{};
};

/// A test that runs once for each game.
class EveryGame : public ReelTest, public testing::WithParamInterface<Facts> {
public:
    static std::string nameOf(const testing::TestParamInfo<Facts>& info) { return info.param.name; }

protected:
    void open(double balance = 1000, const QJsonObject& more = {}) { GameTest::open(name, balance, more); }

    /// The numbers of the lines whose drawing shows.
    std::vector<int> drawn() { return showing("line"); }
    /// The numbers of the lines whose markers show.
    std::vector<int> marked()
    {
        if (facts.lines == 15)
            return showing("ln_");
        EXPECT_EQ(showing("ln_l_"), showing("ln_r_"));
        return showing("ln_l_");
    }

    static std::vector<int> upTo(int last)
    {
        std::vector<int> numbers;
        while (std::ssize(numbers) < last)
            numbers.push_back(int(numbers.size()) + 1);
        return numbers;
    }

    const Facts& facts = GetParam();
    const QString name = QString::fromStdString(facts.name);

private:
    std::vector<int> showing(const QString& stem)
    {
        std::vector<int> numbers = upTo(facts.lines);
        std::erase_if(numbers, [&](int line) { return !clip("game_reel").at(stem, line).visible(); });
        return numbers;
    }
};

inline void PrintTo(const Facts& facts, std::ostream* out)
{
    *out << facts.name;
}

} // namespace slot::test
