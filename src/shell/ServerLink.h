#pragma once

#include "core/Script.h"
#include "platform/Platform.h"
#include "shell/Records.h"

namespace slot {

constexpr auto unreadableReply = "Не удалось прочитать ответ сервера";

/// The one road to the game server. It is a value, so that a script that outlives its screen can take a copy along.
class ServerLink {
public:
    ServerLink(Platform& platform, QString url) : gameUrl(std::move(url)), platform_(platform) {}

    Platform& platform() const { return platform_; }

    /// A record of that method that carries the account.
    RequestRecord record(const QString& method) const;

    /// The request cycle: network check, envelope, POST. Until an answer has the status 200 it goes round again,
    /// with `ifLost` in place of the request: the first time at once, and then after pauses that double up to 8 s.
    /// An answer that is no envelope comes back as a refusal.
    Task<ReplyRecord> ask(RequestRecord request, RequestRecord ifLost) const;
    Task<ReplyRecord> ask(const RequestRecord& request) const { return ask(request, request); }

    /// Posts at once and only once, and reads the answer whatever its status.
    Task<ReplyRecord> askOnce(RequestRecord request) const;

    Script setOnline(bool online) const;
    /// Reports the player offline, and opens the URL in the browser when that is first answered.
    Script payRedirect(QString redirectUrl) const;

    QString gameUrl;
    QString login;
    QString passw;

private:
    RequestRecord onlineRecord(bool online) const;
    Task<HttpResponse> checkAndPost(RequestRecord request) const;
    /// Posts until `settles` holds for the status, with `ifLost` after the first: again at once, then ever more slowly.
    Task<HttpResponse> postUntil(bool (*settles)(int status), RequestRecord request, RequestRecord ifLost) const;
    Event<HttpResponse> post(const RequestRecord& request) const;

    Platform& platform_;
};

} // namespace slot
