#pragma once

#include "core/Handle.h"

#include <QByteArray>
#include <QUrl>

namespace slot {

struct HttpRequest {
    enum class Method { head, get, post };

    Method method = Method::get;
    QUrl url;
    QByteArray form; ///< the form-encoded body of a POST
};

struct HttpResponse {
    static constexpr int ok = 200;

    int status = 0;  ///< 0 for no answer, a cut-off body, or one that is not whole by the deadline
    QByteArray body; ///< empty when it would have been far longer than any reply
};

class Http : Pinned {
public:
    virtual ~Http() = default;

    /// Ends in exactly one response, later. A POST goes on the wire once, whatever happens to the connection.
    virtual Handle send(const HttpRequest& request, std::function<void(HttpResponse)> done) = 0;
};

} // namespace slot
