#pragma once

#include "support/ClientTest.h"

namespace slot::test {

/// A game whose spins the test decides.
class GameTest : public ClientTest {
protected:
    /// Opens it in the demo with that credit, and forgets the requests and sounds of the opening.
    void open(const QString& name, double balance = 1000, const QJsonObject& more = {})
    {
        server.reply("initGame", merged({{"balance", balance}, {"jackpot", 5000}, {"kassaBtn", true}}, more));
        openGame(name);
        server.takeMethods();
        takeSounds();
    }

    /// Scripts the next spin: one that wins nothing, but for these fields.
    void nextSpin(double balance, const QJsonObject& more = {})
    {
        const QJsonArray matrix{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2};
        server.reply("startGame", merged({{"balance", balance}, {"matrix", matrix}, {"winall", 0}}, more));
    }

    /// Spins a win on one line, and waits until it may be taken or risked.
    void spinToWin(double balance, double win, int dealerCard = 20)
    {
        const QJsonArray winLines{QJsonObject{{"line", 1}, {"win", win}}};
        nextSpin(balance, {{"winall", win}, {"winLines", winLines}, {"card", dealerCard}});
        tap("start");
        advanceUntil([this] { return frame("msg") == 3; });
        server.takeMethods();
        takeSounds();
    }

    /// Spins three of that symbol, and waits until the bonus screen is there.
    void spinToBonus(double balance, int symbol, const QJsonObject& more = {})
    {
        const QJsonArray matrix{symbol, 1, 2, 3, 4, 5, 0, symbol, 2, 3, 4, 5, 0, 1, symbol};
        nextSpin(balance, merged({{"matrix", matrix}}, more));
        tap("start");
        advanceUntil([this] { return find("game_bonus") != nullptr; });
        server.takeMethods();
    }

    bool idle() { return frame("msg") == 4 && enabledButtons().contains("help"); }
    Duration untilIdle()
    {
        return advanceUntil([this] { return idle(); });
    }

    /// A field of the reel screen's scoreboard, whichever kind that is.
    std::string score(const QString& field)
    {
        return text(find("game_reel.tablo") ? "tablo." + field : "game_reel." + field);
    }
    std::string jackpot() { return text("bg_game.bg_jackpot_summa.jackpot"); }

    static QJsonObject merged(QJsonObject fields, const QJsonObject& more)
    {
        for (const QString& key : more.keys())
            fields[key] = more[key];
        return fields;
    }
};

} // namespace slot::test
