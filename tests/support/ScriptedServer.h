#pragma once

#include "standin/rules/Server.h"
#include "support/VirtualPlatform.h"

#include <deque>

namespace slot::test {

/// The game server of a test. The stand-in's rules answer whatever the test has not scripted.
class ScriptedServer : Pinned {
public:
    /// One request, and what became of it.
    struct Call {
        QString method() const { return request["method"].toString(); }

        Duration at;
        QString folder; ///< empty for the lobby
        QJsonObject request;
        QJsonObject reply;
        int status = HttpResponse::ok;
        Duration delay{};
        std::optional<QByteArray> body; ///< sent in place of the reply's envelope
    };

    ScriptedServer(VirtualPlatform& outside, standin::Options options);

    // Each of these is for the next request of that method, and they queue up.

    /// Answers "ok" with these fields, unless they have a status of their own. "reStartGame" repeats it.
    void reply(const QString& method, QJsonObject fields);
    void refuse(const QString& method, const QString& message);
    /// The server acts, and its answer is lost.
    void lose(const QString& method, int status = 0);
    void delay(const QString& method, Duration delay);
    void tamper(const QString& method, std::function<void(Call&)> change);

    std::vector<Call> callsOf(const QString& method) const;
    /// The last request of that method, without `method` and the account.
    QJsonObject lastOf(const QString& method) const;
    /// The methods asked since this was last called.
    std::vector<std::string> takeMethods();

    standin::Server rules;
    std::vector<Call> calls;
    int probeStatus = HttpResponse::ok; ///< of every HEAD and GET
    Duration probeDelay{};              ///< before each of them is answered
    /// Sees every call last, and may change its fate.
    std::function<void(Call&)> network;

private:
    VirtualHttp::Answer serve(const HttpRequest& request);
    QJsonObject answer(const Call& call);

    Clock& clock_;
    std::map<QString, std::deque<QJsonObject>> replies_;
    std::map<QString, std::deque<std::function<void(Call&)>>> changes_;
    std::optional<QJsonObject> lastScriptedStep_;
    std::size_t taken_ = 0;
};

} // namespace slot::test
