#pragma once

#include "stage/Clip.h"

namespace slot {

/// The numbers above the reels.
class Scoreboard : Pinned {
public:
    virtual ~Scoreboard() = default;

    void showCredit(Money credit) { draw("credit", credit); }
    /// Without a win the field is empty.
    void showWin(std::optional<Money> win) { draw("winall", win); }
    void showBets(int bet, int lines);

protected:
    /// A field that this board lacks is passed over.
    virtual void draw(const QString& field, std::optional<Money> number) = 0;
};

/// A scoreboard of text fields.
class Tablo final : public Scoreboard {
public:
    explicit Tablo(Clip& screen) : tablo_(screen["tablo"]) {}

private:
    void draw(const QString& field, std::optional<Money> number) override;

    Clip& tablo_;
};

} // namespace slot
