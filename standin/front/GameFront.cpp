#include "standin/front/GameFront.h"

#include "shell/envelope/Envelope.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrlQuery>

#include <stdexcept>

namespace slot::standin {
namespace {

using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponse::StatusCode;

/// QUrlQuery leaves a "+" as it is, and an envelope needs that: in the payment URL it comes unescaped.
QByteArray variable(const QUrlQuery& query, const QString& name)
{
    return query.queryItemValue(name, QUrl::FullyDecoded).toUtf8();
}

/// Whatever a client sends as its method, the log gets one word.
QString loggable(const QString& method)
{
    return QRegularExpression("\\A[A-Za-z]{1,24}\\z").match(method).hasMatch() ? method : "-";
}

QByteArray resource(const QString& name)
{
    QFile file(":/standin/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A page shows the elements marked for its variant.
QHttpServerResponse page(const QString& file, const QString& variant)
{
    QByteArray html = resource(file).replace("@STYLE@", resource("page.css")).replace("@VARIANT@", variant.toUtf8());
    QHttpServerResponse response("text/html; charset=utf-8", std::move(html));
    response.setHeader("Cache-Control", "no-store");
    return response;
}

} // namespace

GameFront::GameFront(Server& server, const Identity& identity, quint16 port, Log log)
    : server_(server), log_(std::move(log))
{
    http_.route("/html5/", [this](const QHttpServerRequest& request) { return serveFolder({}, request); });
    http_.route("/html5/<arg>/",
                [this](const QString& game, const QHttpServerRequest& request) { return serveFolder(game, request); });
    http_.route("/html5/<arg>/index.html", Method::Get, [this](const QString& name) { return gamePage(name); });

    http_.sslSetup(identity.certificate, identity.key);
    port_ = http_.listen(QHostAddress::LocalHost, port);
    if (port_ == 0)
        throw std::runtime_error("cannot listen on game port " + std::to_string(port));
}

QHttpServerResponse GameFront::serveFolder(const QString& folder, const QHttpServerRequest& request)
{
    if (!folder.isEmpty() && !findGame(folder))
        return Status::NotFound;

    switch (request.method()) {
    case Method::Head:
        return Status::Ok;
    case Method::Post:
        return answer(folder, request.body());
    case Method::Get:
        return request.query().hasQueryItem("q") ? paymentPage(variable(request.query(), "q")) : Status::Ok;
    default:
        return Status::MethodNotAllowed;
    }
}

QHttpServerResponse GameFront::answer(const QString& folder, const QByteArray& form)
{
    const QJsonObject request = decrypt(variable(QUrlQuery(QString::fromUtf8(form)), "params")).value_or(QJsonObject());
    const QJsonObject reply = server_.answer(folder, request);
    log_(QString("%1 %2 %3")
             .arg(folder.isEmpty() ? "lobby" : folder, loggable(request["method"].toString()),
                  reply["status"].toString()));
    return {"text/plain", encrypt(reply)};
}

QHttpServerResponse GameFront::paymentPage(const QByteArray& envelope)
{
    const QJsonObject record = decrypt(envelope).value_or(QJsonObject());
    const bool paid = record["method"] == "payRedirect" && server_.redeem(record["order"]);
    log_("page payment");
    return page("payment.html", paid ? "paid" : "void");
}

QHttpServerResponse GameFront::gamePage(const QString& name)
{
    if (std::ranges::count(webGames, name) == 0)
        return Status::NotFound;
    log_("page " + name);
    return page("game.html", name);
}

} // namespace slot::standin
