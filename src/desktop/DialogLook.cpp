/*
 * Gives dialogs their fonts, their style sheet and their painted parts. Widgets take their look
 * from the sheet, while the veil, the card and the bar are painted as shapes laid over each other
 * from back to front, so that the edge of a lower one shows as a rim. The plate and bulb helpers
 * rely on paintDialog() having turned the pen off and antialiasing on.
 */
#include "desktop/DialogLook.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace slot::look {
namespace {

constexpr QColor veil(3, 5, 18, 165);
constexpr QColor shadow(0, 0, 0, 22);
// The style sheet spells these colours out again in hex, night as #080d2a and gold as #f5c54f, so
// a change here has to be made there too.
constexpr QColor night(0x08, 0x0d, 0x2a);
constexpr QColor midnight(0x0e, 0x16, 0x40);
constexpr QColor dusk(0x24, 0x33, 0x7c);
constexpr QColor brass(0xb0, 0x7a, 0x1e);
constexpr QColor gold(0xf5, 0xc5, 0x4f);
constexpr QColor ivory(0xff, 0xf4, 0xd6);
constexpr double corner = 20;

QFont font(const QString& family, int pixels, QFont::Weight weight)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QLinearGradient downwards(const QRectF& box, const QGradientStops& stops)
{
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setStops(stops);
    return gradient;
}

/// The card's outline, grown by a margin.
void fillPlate(QPainter& painter, const QRectF& card, double margin, const QBrush& brush)
{
    painter.setBrush(brush);
    // The radius grows with the margin, which keeps nested outlines evenly apart round the
    // corners: a margin of -4 gives 16, one of 14 gives 34.
    painter.drawRoundedRect(card.adjusted(-margin, -margin, margin, margin), corner + margin, corner + margin);
}

void paintBulbs(QPainter& painter, const QRectF& card)
{
    constexpr int eachSide = 7;
    constexpr double pitch = 27;
    constexpr double halo = 9;

    for (int bulb = -eachSide; bulb <= eachSide; ++bulb) {
        // The centres run from 189 left of the card's middle to 189 right of it; with the halos
        // the row takes 396 pixels, so a narrower card would let it stick out.
        const QPointF centre(card.center().x() + bulb * pitch, card.top() + 19);
        QRadialGradient glow(centre, halo);
        // The last stop is fully transparent, so the halo fades out with no visible edge.
        glow.setStops(
            {{0, Qt::white}, {0.22, ivory}, {0.38, gold}, {0.46, {255, 180, 60, 90}}, {1, {255, 180, 60, 0}}});
        painter.setBrush(glow);
        painter.drawEllipse(centre, halo, halo);
    }
}

} // namespace

QFont titleFont()
{
    return font("Comfortaa", 24, QFont::Bold);
}

QFont messageFont()
{
    return font("PT Sans", 19, QFont::Normal);
}

QString styleSheet()
{
    // The hover and focus rule is as specific as the highlighted one and wins by coming later;
    // moved above it, a highlighted button would keep its own border.
    return R"(
        QTextEdit { background: transparent; color: #fff4d6; }
        QTextEdit#title { color: #f5c54f; }

        QPushButton {
            font: bold 18px "Play"; color: #fff4d6; padding: 0 18px; outline: none;
            border: 2px solid #c9962f; border-radius: 12px;
            background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4256b4, stop:0.5 #28388a, stop:1 #1a2666);
        }
        QPushButton:pressed { background: #141d52; padding-top: 3px; }
        QPushButton[highlighted="true"] {
            color: #2b1a02; border-color: #7a4f0c;
            background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff0b0, stop:0.45 #f5c54f, stop:1 #cf8f22);
        }
        QPushButton[highlighted="true"]:pressed { background: #c4861f; }
        QPushButton:hover, QPushButton:focus { border-color: #fff4d6; }

        QLineEdit, QListView {
            color: #fff4d6; background: #080d2a; border: 2px solid #b07a1e; border-radius: 10px; outline: none;
            selection-color: #2b1a02; selection-background-color: #f5c54f;
        }
        QLineEdit { font: bold 26px "Play"; padding: 6px 12px; }
        QListView { font: bold 20px "Play"; padding: 4px; }
        QListView::item { height: 34px; border-radius: 7px; }
        QListView::item:hover { background: #24337c; }
        QListView::item:selected {
            color: #2b1a02;
            background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffe58f, stop:1 #dfa232);
        }

        QScrollBar { width: 8px; background: #080d2a; border: none; border-radius: 4px; }
        QScrollBar::handle { min-height: 28px; background: #c9962f; border-radius: 4px; }
        QScrollBar::add-line, QScrollBar::sub-line { height: 0; }
        QScrollBar::add-page, QScrollBar::sub-page { background: none; }
    )";
}

void paintDialog(QPainter& painter, const QRect& window, const QRectF& card)
{
    painter.fillRect(window, veil);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Each layer is faint, but they add up: about 36% black where all five overlap, thinning
    // outwards to a single one.
    for (const double spread : {14, 11, 8, 5, 2})
        fillPlate(painter, card.translated(0, 6), spread, shadow);
    // From the outside in: a dark rim of 1.5, a gold frame 4 wide, a dark line of 1.5, then the
    // blue face.
    fillPlate(painter, card, 1.5, night);
    fillPlate(painter, card, 0, downwards(card, {{0, ivory}, {0.15, gold}, {1, brass}}));
    fillPlate(painter, card, -4, night);
    fillPlate(painter, card, -5.5, downwards(card, {{0, dusk}, {1, midnight}}));
    paintBulbs(painter, card);
}

void paintBar(QPainter& painter, const QRectF& bar, double phase)
{
    const auto pill = [&](const QRectF& box, const QBrush& brush) {
        painter.setBrush(brush);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    };
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    pill(bar, brass);
    pill(bar.adjusted(1.5, 1.5, -1.5, -1.5), night);

    const QRectF track = bar.adjusted(4, 4, -4, -4);
    QRectF light(track.topLeft(), QSizeF(track.width() / 3, track.height()));
    // The cosine takes the light to the far end at phase 0.5 and back at 1, slowing at both turns,
    // so the phase can start over without a jump. On a track of 300 the light is 100 wide and has
    // 200 to travel: phase 0.25 puts it at 100.
    light.translate((track.width() - light.width()) * (1 - std::cos(2 * std::numbers::pi * phase)) / 2, 0);
    pill(light, downwards(light, {{0, ivory}, {0.45, gold}, {1, brass}}));
}

} // namespace slot::look
