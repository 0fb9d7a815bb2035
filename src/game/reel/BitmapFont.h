#pragma once

#include "stage/Clip.h"

namespace slot {

/// A number field, drawn with digits that are cut from one picture. It leaves the stage when it is destroyed.
class BitmapFont {
public:
    struct Font {
        const char* bitmap;         ///< ten digits, from 0 at the top to 9 at the bottom
        std::array<int, 10> trim{}; ///< by digit: the columns left out at its left edge
    };

    /// Which part of the number lies on the anchor.
    enum class Align { left, center, right };

    BitmapFont(Clip& parent, const QString& name, const Font& font, QPointF anchor, Align align = Align::left);

    /// Draws the whole part. No number, or a negative one, leaves the field empty.
    void draw_numbers(std::optional<Money> num);

private:
    const Font* font_;
    QPointF anchor_;
    Align align_;
    std::unique_ptr<Clip> mc_;
    std::vector<std::unique_ptr<Clip>> glyphs_;
};

} // namespace slot
