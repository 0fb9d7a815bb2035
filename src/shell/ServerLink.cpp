#include "shell/ServerLink.h"

#include "shell/InternetMonitor.h"
#include "shell/envelope/Envelope.h"

namespace slot {
namespace {

// A server that keeps failing is asked again at once, and then ever less often.
constexpr Duration firstPause = 250ms;
constexpr Duration longestPause = 8s;

bool answered(int status)
{
    return status != 0;
}

bool answeredOk(int status)
{
    return status == HttpResponse::ok;
}

ReplyRecord replyOf(const HttpResponse& response)
{
    if (auto fields = decrypt(response.body))
        return ReplyRecord(std::move(*fields));
    // Nothing of it is used and nothing is sent again, but whoever waits must get the player out of the wait.
    return ReplyRecord({{"subject", "Ошибка!"}, {"message", unreadableReply}});
}

} // namespace

RequestRecord ServerLink::record(const QString& method) const
{
    return RequestRecord(method).with("username", login).with("password", passw);
}

Task<ReplyRecord> ServerLink::ask(RequestRecord request, RequestRecord ifLost) const
{
    const HttpResponse response = co_await postUntil(answeredOk, request, ifLost);
    co_return replyOf(response);
}

Task<ReplyRecord> ServerLink::askOnce(RequestRecord request) const
{
    const HttpResponse response = co_await post(request);
    co_return replyOf(response);
}

Script ServerLink::setOnline(bool online) const
{
    co_await ask(onlineRecord(online));
}

Script ServerLink::payRedirect(QString redirectUrl) const
{
    const RequestRecord offline = onlineRecord(false);
    const HttpResponse response = co_await postUntil(answered, offline, offline);
    platform_.app.openUrl(redirectUrl);
    if (response.status != HttpResponse::ok)
        co_await setOnline(false);
}

RequestRecord ServerLink::onlineRecord(bool online) const
{
    return record("setOnline").with("online", online ? "1" : "0");
}

Task<HttpResponse> ServerLink::checkAndPost(RequestRecord request) const
{
    InternetMonitor monitor(platform_, gameUrl);
    co_await monitor.checkInternet();
    co_return co_await post(request);
}

Task<HttpResponse> ServerLink::postUntil(bool (*settles)(int status), RequestRecord request, RequestRecord ifLost) const
{
    HttpResponse response = co_await checkAndPost(request);
    for (Duration pause{}; !settles(response.status); pause = std::clamp(2 * pause, firstPause, longestPause)) {
        if (pause > 0ms)
            co_await wait(pause);
        response = co_await checkAndPost(ifLost);
    }
    co_return response;
}

Event<HttpResponse> ServerLink::post(const RequestRecord& request) const
{
    const HttpRequest post{.method = HttpRequest::Method::post,
                           .url = gameUrl,
                           .form = "params=" + encrypt(request.fields()).toPercentEncoding()};
    return Event<HttpResponse>([&http = platform_.http, post](Clock&, Event<HttpResponse>::Resume resume) {
        return http.send(post, std::move(resume));
    });
}

} // namespace slot
