#pragma once

#include <QFont>
#include <QRect>

class QPainter;

/// The dialogs' share of the evening arcade: midnight blue, gold and ivory.
namespace slot::look {

QFont titleFont();
QFont messageFont();
QString styleSheet();

/// The veil over the window, and the card on it.
void paintDialog(QPainter& painter, const QRect& window, const QRectF& card);
/// A bar with a light that runs to and fro as the phase goes from 0 to 1.
void paintBar(QPainter& painter, const QRectF& bar, double phase);

} // namespace slot::look
