/*
 * Turns text into a path that fits a box, and paints that path. lettersOf lays the text out in
 * units of `em`, looks for the scale at which it fits, and maps the result into the box's
 * coordinates. draw takes that path and paints shadow, outline and letters in this order, each
 * over the one before, while bounds tells how much room they may take.
 */
#include "stage/Lettering.h"

#include <QFontMetricsF>

namespace slot {
namespace {

// Text is laid out once, large and unhinted, and then scaled, so that it keeps its shape at any window size.
constexpr int em = 64;
constexpr double leading = 1.2 * em;
constexpr qsizetype longestText = 2000;

// Fills each line with as many words as fit. A word wider than `width` is not split but gets a
// line of its own, and an empty paragraph stays as an empty line.
QStringList broken(const QString& text, const QFontMetricsF& metrics, double width)
{
    QStringList lines;
    for (const QString& paragraph : text.split('\n')) {
        lines.emplace_back();
        for (const QString& word : paragraph.split(' ')) {
            if (lines.last().isEmpty())
                lines.last() = word;
            else if (metrics.horizontalAdvance(lines.last() + ' ' + word) <= width)
                lines.last() += ' ' + word;
            else
                lines.append(word);
        }
    }
    return lines;
}

double heightOf(const QStringList& lines)
{
    // The last line counts as `em` only: three lines are 2 * 76.8 + 64 = 217.6.
    return double(lines.size() - 1) * leading + em;
}

QBrush brushOf(const QList<QColor>& colors, const QRectF& letters)
{
    // One colour would make the division below 0 / 0; three colours stand at 0, 0.5 and 1.
    if (colors.size() == 1)
        return colors.first();
    QLinearGradient gradient(letters.topLeft(), letters.bottomLeft());
    for (qsizetype i = 0; i < colors.size(); ++i)
        gradient.setColorAt(double(i) / double(colors.size() - 1), colors[i]);
    return gradient;
}

} // namespace

QPainterPath Lettering::lettersOf(const QString& fullText) const
{
    const QString text = fullText.left(longestText);
    QFont face(font);
    face.setPixelSize(em);
    face.setBold(bold);
    face.setItalic(italic);
    face.setHintingPreference(QFont::PreferNoHinting);
    // Undoes the scaling to come: at size 16, a spacing of 1 is 4 here, and 1 again at scale 0.25.
    face.setLetterSpacing(QFont::AbsoluteSpacing, spacing * em / size);
    const QFontMetricsF metrics(face);

    double scale = size / em;
    QStringList lines = text.split('\n');
    // A smaller scale leaves more room on each line, so the text is broken anew each time: a box
    // 100 wide holds 400 units at 0.25 and about 417 at 0.24.
    while (wrap) {
        lines = broken(text, metrics, box.width() / scale);
        if (heightOf(lines) * scale <= box.height())
            break;
        scale *= 0.96;
    }
    // Still needed after wrapping, for a single word wider than the box; without wrapping, only
    // this shrinks the text. The 1.0 keeps an empty line from dividing by zero.
    scale = std::min(scale, box.height() / heightOf(lines));
    for (const QString& line : lines)
        scale = std::min(scale, box.width() / std::max(1.0, metrics.horizontalAdvance(line)));

    QPainterPath letters;
    // Letters that overlap stay filled, where the default odd-even rule would leave holes.
    letters.setFillRule(Qt::WindingFill);
    // Unless at the top, what is centred reaches from the top of the first line's capitals to the
    // last baseline.
    double baseline = top ? 0.85 * em : (box.height() / scale - heightOf(lines) + em + metrics.capHeight()) / 2;
    for (const QString& line : lines) {
        letters.addText((box.width() / scale - metrics.horizontalAdvance(line)) * align, baseline, face, line);
        baseline += leading;
    }
    return QTransform(scale, 0, 0, scale, box.x(), box.y()).map(letters);
}

QRectF Lettering::bounds() const
{
    const double margin = outline.reach + shadow.reach + size / 4;
    return box.adjusted(-margin, -margin, margin, margin);
}

void Lettering::draw(QPainter& painter, const QPainterPath& letters) const
{
    const auto silhouette = [&](const QPainterPath& path, const QColor& color) {
        // A stroke lies half on each side of its path, hence twice the reach.
        if (outline.reach > 0)
            painter.strokePath(path, QPen(color, 2 * outline.reach, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        else
            painter.fillPath(path, color);
    };
    if (shadow.reach > 0)
        silhouette(letters.translated(shadow.reach / 2, shadow.reach), shadow.color);
    if (outline.reach > 0)
        silhouette(letters, outline.color);
    painter.fillPath(letters, brushOf(colors, letters.boundingRect()));
}

} // namespace slot
