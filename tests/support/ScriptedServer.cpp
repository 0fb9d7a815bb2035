/*
 * Plays the game server for a test by hooking itself into the virtual HTTP layer. A POST is
 * decrypted into a Call, answered from the script or else by the rules, altered by the next queued
 * change and by `network`, then logged and encrypted. Queues are kept per method name, and each
 * entry serves one request.
 */
#include "support/ScriptedServer.h"

#include "shell/envelope/Envelope.h"

namespace slot::test {
namespace {

template <typename T>
std::optional<T> takeFirst(std::deque<T>& queue)
{
    if (queue.empty())
        return std::nullopt;
    // Moved out first, because pop_front destroys the element.
    T first = std::move(queue.front());
    queue.pop_front();
    return first;
}

// "startGame" counts, and so does "reStartGame", so a repeated step can be repeated once more.
bool isStep(const QString& method)
{
    return method.endsWith("Game") || method == "startBonusRisk";
}

} // namespace

ScriptedServer::ScriptedServer(VirtualPlatform& outside, standin::Options options)
    : rules(options), clock_(outside.clock)
{
    outside.http.serve = [this](const HttpRequest& request) { return serve(request); };
}

void ScriptedServer::reply(const QString& method, QJsonObject fields)
{
    // A status given by the caller stays, which is how `refuse` gets its "error" through.
    if (!fields.contains("status"))
        fields["status"] = "ok";
    replies_[method].push_back(fields);
}

void ScriptedServer::refuse(const QString& method, const QString& message)
{
    reply(method, {{"status", "error"}, {"subject", "Отказ"}, {"message", message}});
}

void ScriptedServer::lose(const QString& method, int status)
{
    // Shares one queue with `delay` and `tamper`: `lose` and then `delay` for the same method
    // touch two successive requests, not one.
    tamper(method, [status](Call& call) { call.status = status; });
}

void ScriptedServer::delay(const QString& method, Duration delay)
{
    tamper(method, [delay](Call& call) { call.delay = delay; });
}

void ScriptedServer::tamper(const QString& method, std::function<void(Call&)> change)
{
    changes_[method].push_back(std::move(change));
}

std::vector<ScriptedServer::Call> ScriptedServer::callsOf(const QString& method) const
{
    std::vector<Call> found;
    std::ranges::copy_if(calls, std::back_inserter(found), [&](const Call& call) { return call.method() == method; });
    return found;
}

QJsonObject ScriptedServer::lastOf(const QString& method) const
{
    const std::vector<Call> found = callsOf(method);
    // With no such call the index wraps round to a huge number, and at() throws instead of reading
    // past the end.
    QJsonObject fields = found.at(found.size() - 1).request;
    for (const char* key : {"method", "username", "password"})
        fields.remove(key);
    return fields;
}

std::vector<std::string> ScriptedServer::takeMethods()
{
    std::vector<std::string> methods;
    // `taken_` outlives the call: after three calls were taken and two more came in, only those
    // two are returned.
    for (; taken_ < calls.size(); ++taken_)
        methods.push_back(calls[taken_].method().toStdString());
    return methods;
}

VirtualHttp::Answer ScriptedServer::serve(const HttpRequest& request)
{
    // Probes carry no envelope, so they are answered before any decrypting and never appear in
    // `calls`.
    if (request.method != HttpRequest::Method::post)
        return {.response = {.status = probeStatus}, .delay = probeDelay};

    const QByteArray envelope = QByteArray::fromPercentEncoding(request.form.mid(qstrlen("params=")));
    // Sections are counted from the empty one before the leading slash: "/a/b/c" gives "b", and
    // "/a" gives an empty folder.
    Call call{
        .at = clock_.now(), .folder = request.url.path().section('/', 2, 2), .request = decrypt(envelope).value()};
    // The answer is worked out before any change, so the rules have acted even when the reply is
    // then lost. Logging comes last, so `calls` shows what was really sent.
    call.reply = answer(call);
    if (const auto change = takeFirst(changes_[call.method()]))
        (*change)(call);
    if (network)
        network(call);
    calls.push_back(call);
    return {.response = {call.status, call.body.value_or(encrypt(call.reply))}, .delay = call.delay};
}

QJsonObject ScriptedServer::answer(const Call& call)
{
    std::optional<QJsonObject> scripted = takeFirst(replies_[call.method()]);
    if (!scripted && call.method() == "reStartGame")
        scripted = lastScriptedStep_;
    // Stored even when empty: after a step that the rules answered, an unscripted "reStartGame"
    // goes to the rules too, not to an older script.
    if (isStep(call.method()))
        lastScriptedStep_ = scripted;
    return scripted ? *scripted : rules.answer(call.folder, call.request);
}

} // namespace slot::test
