/*
 * Plays one account against the server rules in-process, with no client in between. Requests go
 * through ask, which adds the method and the current credentials, and the other helpers judge or
 * pick out its replies. Game, login and password are read afresh for each request, so a test can
 * change them midway to switch games or send wrong credentials.
 */
#pragma once

#include "standin/rules/Server.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace slot::standin {

/// An account on a server of its own, in one game.
struct Player {
    explicit Player(QString folder, Options options = {}) : game(std::move(folder)), server(options)
    {
        accepted("registration");
    }

    QJsonObject ask(const QString& method, QJsonObject fields = {})
    {
        // Set after the caller's fields and so overwriting any of the same name; to send other
        // credentials, change the members.
        fields["method"] = method;
        fields["username"] = login;
        fields["password"] = password;
        return server.answer(game, fields);
    }

    QJsonObject accepted(const QString& method, const QJsonObject& fields = {})
    {
        const QJsonObject reply = ask(method, fields);
        EXPECT_TRUE(reply["status"] == "ok") << qPrintable(method + ": " + reply["message"].toString());
        return reply;
    }

    /// Refused with a message, and at no cost.
    bool refused(const QString& method, const QJsonObject& fields = {})
    {
        const double before = ledger();
        const QJsonObject reply = ask(method, fields);
        return reply["status"] != "ok" && !reply["message"].toString().isEmpty() && ledger() == before;
    }

    QJsonObject spin(int bet = 1, int lines = 5) { return accepted("startGame", {{"bet", bet}, {"lines", lines}}); }

    // A failed expectation also ends the loop, so a refused spin cannot keep it running; the reply
    // given back then need not satisfy the predicate.
    QJsonObject spinUntil(auto wanted)
    {
        QJsonObject reply;
        do
            reply = spin();
        while (!wanted(reply) && !testing::Test::HasFailure());
        return reply;
    }

    // Leaves the account in the mode that kassaEnabled chose.
    void deposit(int sum)
    {
        accepted("kassaEnabled");
        EXPECT_TRUE(server.redeem(accepted("payIn", {{"deposit", sum}, {"pstype", "visa"}}).value("order")));
    }

    double ledger() const { return server.ledger(login); }
    int bonusSymbol() const { return game == "Tolvarek" || game == "Mirvendel" ? 7 : 8; }

    bool isBonus(const QJsonObject& spin) const
    {
        const QJsonArray matrix = spin["matrix"].toArray();
        // Position does not matter: in Tolvarek three 7s anywhere in the matrix are enough.
        return std::count(matrix.begin(), matrix.end(), QJsonValue(bonusSymbol())) >= 3;
    }

    QString game;
    QString login = "player1";
    QString password = "s3cret";
    Server server;
};

inline bool isWin(const QJsonObject& spin)
{
    return spin["winall"].toDouble() > 0;
}

} // namespace slot::standin
