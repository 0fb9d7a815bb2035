#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

namespace slot::standin {

/// One connection to the push port, as bytes in and bytes out: either a plain GET, or a version 8 WebSocket.
class PushSession {
public:
    static constexpr qsizetype longestHeader = 16 * 1024;
    static constexpr qsizetype longestMessage = 16 * 1024;

    /// Gives the answer to the text of one frame, if there is one.
    using Answer = std::function<std::optional<QByteArray>(const QByteArray&)>;

    explicit PushSession(Answer answer) : answer_(std::move(answer)) {}

    /// Takes what arrived, in pieces of any size, and returns what to send.
    QByteArray receive(const QByteArray& bytes);
    /// The connection is to be closed once that has been sent.
    bool finished() const { return state_ == State::finished; }

private:
    enum class State { header, frames, finished };

    // Each returns what to send, or nothing while the input is incomplete.
    std::optional<QByteArray> readHeader();
    std::optional<QByteArray> readFrame();

    QByteArray respond(int opcode, const QByteArray& payload);
    QByteArray finish(QByteArray lastWords);

    Answer answer_;
    State state_ = State::header;
    QByteArray input_;
};

} // namespace slot::standin
