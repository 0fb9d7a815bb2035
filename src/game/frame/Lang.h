#pragma once

#include "shell/Records.h"

namespace slot {

/// A text for the player. With a key, the server may word it differently.
struct Wording {
    const char* text;
    const char* key = nullptr;
};

constexpr Wording accessDenied{"Доступ закрыт", "accessDenied"};
constexpr Wording oznakomlen{"ОЗНАКОМЛЕН", "oznakomlen"};

/// How the alert of a refused request reads, around the server's message.
struct Refusal {
    Wording title;
    Wording button{"ОЗНАКОМЛЕН"};
};

/// The texts of a game's configuration.
class Lang {
public:
    explicit Lang(const ReplyRecord& languages = ReplyRecord()) : texts_(languages.record("default")) {}

    QString operator[](const Wording& wording) const
    {
        const QString served = wording.key ? texts_.text(wording.key) : QString();
        return served.isEmpty() ? wording.text : served;
    }

private:
    ReplyRecord texts_;
};

} // namespace slot
