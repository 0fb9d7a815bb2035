#pragma once

#include "core/Handle.h"

#include <QString>

namespace slot::test {

/// Collects Qt's log messages for as long as it lives.
class Trace : Pinned {
public:
    Trace() { text.clear(); }
    ~Trace() { qInstallMessageHandler(before_); }

    static inline QString text;

private:
    QtMessageHandler before_ =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) { text += line + '\n'; });
};

} // namespace slot::test
