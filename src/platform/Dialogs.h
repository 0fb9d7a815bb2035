#pragma once

#include "core/Handle.h"

#include <QStringList>

namespace slot {

/// Modal dialogs of plain text, the newest on top. One closes by its buttons or by dropping its handle, and in no
/// other way; it has closed by the time its callback runs.
class Dialogs : Pinned {
public:
    /// One numeric field under a read-only line, with the buttons "Cancel" and "OK", which both only close it.
    struct TextInput {
        QString title;
        QString message;
        QString name;
        QString text;
        QString prompt;
    };

    virtual ~Dialogs() = default;

    virtual Handle alert(const QString& title, const QString& message, const QStringList& buttons,
                         std::function<void(int button)> pressed) = 0;
    virtual Handle progress(const QString& title, const QString& message) = 0;
    virtual Handle textInput(const TextInput& input, std::function<void(const QString&)> changed) = 0;
    /// A single-choice list that starts on its first item, with the button "OK".
    virtual Handle choice(const QString& title, const QStringList& items, std::function<void(int item)> chosen) = 0;
};

} // namespace slot
