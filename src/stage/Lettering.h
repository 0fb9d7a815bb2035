#pragma once

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPainterPath>

namespace slot {

/// How a text field draws its text.
struct Lettering {
    /// A colour, and how far it reaches beyond the letters.
    struct Edge {
        QColor color;
        double reach = 0;
    };

    QRectF box;
    QString font = "PT Sans";
    double size = 16;
    double spacing = 0;
    bool bold = false;
    bool italic = false;
    bool wrap = false;
    bool top = false;
    double align = 0.5; ///< 0 is left, 1 is right
    QList<QColor> colors{Qt::white};
    Edge outline;
    Edge shadow;

    QRectF bounds() const;
    /// Shrinks the text until it fits the box.
    QPainterPath lettersOf(const QString& text) const;
    void draw(QPainter& painter, const QPainterPath& letters) const;
};

} // namespace slot
