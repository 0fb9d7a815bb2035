/*
 * Spells a number with one clip per digit, each showing a window on the same tall picture.
 */
#include "game/reel/BitmapFont.h"

namespace slot {

BitmapFont::BitmapFont(Clip& parent, const QString& name, const Font& font, QPointF anchor, Align align)
    : font_(&font), anchor_(anchor), align_(align), mc_(parent.open({}, name))
{
}

void BitmapFont::draw_numbers(std::optional<Money> num)
{
    const QString digits = num && *num >= 0 ? toText(whole(*num)) : QString();
    mc_->setText(digits); // says what the pictures spell

    // Clips of earlier digits are used again; a longer number adds empty places, which are filled
    // below.
    glyphs_.resize(digits.size());
    double width = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        auto& glyph = glyphs_[i];
        if (!glyph)
            glyph = mc_->open(font_->bitmap, {});
        const int digit = digits[i].digitValue();
        const double trim = font_->trim.at(digit);
        const QSizeF size(glyph->design().size.width() - trim, glyph->design().size.height() / 10);
        // In a picture 20 wide and 200 high, a 4 with a trim of 3 shows the 17 by 20 window at (3,
        // 80).
        glyph->setScrollRect({{trim, digit * size.height()}, size});
        glyph->setX(width);
        width += size.width();
    }

    const double before = align_ == Align::left ? 0 : align_ == Align::center ? rounded(width / 2) : width;
    mc_->moveTo(anchor_ - QPointF(before, 0));
}

} // namespace slot
