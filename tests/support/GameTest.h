#pragma once

#include "support/ClientTest.h"

namespace slot::test {

using Log = std::vector<std::string>;
using Numbers = std::vector<int>;

/// A game whose spins the test decides.
class GameTest : public ClientTest {
protected:
    /// The next configuration is the stand-in's, but for these fields.
    void amendConfig(const QJsonObject& fields)
    {
        server.tamper("getConfig", [fields](ScriptedServer::Call& call) { call.reply = merged(call.reply, fields); });
    }

    /// Gives the next game texts of its own, so that they cannot be taken for the built-in ones.
    void serveTexts(const QJsonObject& texts)
    {
        if (!lobby)
            start();
        server.reply("getConfig", {{"languages", QJsonObject{{"default", texts}}}});
    }

    /// The fields of a reply that name the player as the winner of that jackpot.
    QJsonObject jackpotOf(const QJsonValue& sum)
    {
        if (!lobby)
            start();
        return {{"jackpotWinner", login()}, {"jackpotWin", sum}};
    }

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

    /// Spins without a win, and waits until the round is over.
    void spinForNothing(double balance, const QJsonObject& more = {})
    {
        nextSpin(balance, more);
        tap("start");
        untilIdle();
    }

    /// Spins a win on one line, and waits until it may be taken or risked.
    void spinToWin(double balance, double win, int dealerCard = 20)
    {
        const QJsonArray winLines{QJsonObject{{"line", 1}, {"win", win}}};
        nextSpin(balance, {{"winall", win}, {"winLines", winLines}, {"card", dealerCard}});
        tap("start");
        untilTakeOrRisk();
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
    bool takeOrRisk() { return frame("msg") == 3; }

    // These wait, and give the time that it took.

    Duration untilIdle()
    {
        return advanceUntil([this] { return idle(); });
    }
    Duration untilTakeOrRisk()
    {
        return advanceUntil([this] { return takeOrRisk(); });
    }
    /// Until any button of the row works.
    Duration untilOffered()
    {
        return advanceUntil([this] { return !enabled().empty(); });
    }
    Duration untilClosed(const QString& screen)
    {
        return advanceUntil([&] { return !find(screen); });
    }

    /// A field of the reel screen's scoreboard, whichever kind that is.
    std::string score(const QString& field)
    {
        return text(find("game_reel.tablo") ? "tablo." + field : "game_reel." + field);
    }
    std::string jackpot() { return text("bg_game.bg_jackpot_summa.jackpot"); }
    /// The credit once any win has been counted in.
    std::string creditWhenIdle()
    {
        untilIdle();
        return score("credit");
    }

    bool plays(const QString& soundClass) const { return context.mixer.playing().contains(soundClass); }

    /// Which of the clips `stem`0 to `stem`9 show, as their digits.
    std::string showing(const QString& stem)
    {
        std::string digits;
        for (char digit = '0'; digit <= '9'; ++digit)
            if (shows(stem + digit))
                digits += digit;
        return digits;
    }
    /// Which of the clips `stem` + name show, as their names with spaces between.
    std::string showing(const QString& stem, QStringList names)
    {
        names.removeIf([&](const QString& name) { return !shows(stem + name); });
        return names.join(' ').toStdString();
    }

    static QJsonObject merged(QJsonObject fields, const QJsonObject& more)
    {
        for (const QString& key : more.keys())
            fields[key] = more[key];
        return fields;
    }
};

} // namespace slot::test
