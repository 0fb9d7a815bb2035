#pragma once

#include "shell/envelope/Envelope.h"
#include "support/GameTest.h"

namespace slot::test {

/// The cashier of the lobby or of a game.
class CashierTest : public GameTest {
protected:
    static constexpr auto theLobby = "LobbyApp";
    static constexpr auto billing = "Выставление счета|Подождите...";

    static std::string information(const std::string& message) { return "Информация!|" + message + "|ОК"; }

    void enter(const QString& name)
    {
        host = name;
        inLobby() ? start() : openGame(host);
        server.takeMethods();
    }
    bool inLobby() const { return host == theLobby; }
    std::string credit() { return inLobby() ? text("LobbyApp.menu.credit") : score("credit"); }

    void tapCash() { tap(inLobby() ? "LobbyApp.menu.kassaBtn" : "cash"); }
    /// From the demo to the open window.
    void switchToReal()
    {
        tapCash();
        answer("ДА");
        advance(2s);
        server.takeMethods();
    }

    QString kassa(const QString& path = {}) const { return host + ".kassa" + (path.isEmpty() ? "" : '.' + path); }
    bool switching() { return shows(host + ".switchMode"); }

    /// Opens the field's dialog, types, and closes it.
    void type(const QString& field, const QString& typed)
    {
        tap(field);
        dialogs.top().typed(typed);
        answer("OK");
    }

    /// Submits a form that must not be sent, and gives the alert.
    std::string complaint(const QString& submit)
    {
        tap(submit);
        const std::string alert = dialogs.texts().at(0);
        answer("ОК");
        EXPECT_THAT(server.takeMethods(), IsEmpty());
        return alert;
    }

    void drag(const QString& slider, double from, double to)
    {
        const QRectF track = clip(slider).bounds();
        const auto at = [&](double part) { return clip(slider).toStage({track.width() * part, track.center().y()}); };
        context.stage.press(at(from));
        context.stage.move(at(to));
        context.stage.release(at(to));
        advance(100ms);
    }

    /// What the last URL that went to the browser carries.
    QJsonObject handedOff() const { return decrypt(app.urls.last().section("?q=", 1).toLatin1()).value(); }

    QString host;
};

} // namespace slot::test
