/*
 * Collects asset faults into one list of texts, starting with those the library already knows.
 * Each SVG file is scanned as XML and then drawn once, with Qt's messages and the scan's own
 * findings going into one static list that is emptied after each file. The blueprints are then
 * walked, and report by throwing AssetError.
 */
#include "Check.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <set>

namespace slot {
namespace {

/// What the SVG renderer has said since the last look. Qt's message handler can reach only a static.
QStringList& warnings()
{
    static QStringList said;
    return said;
}

// Goes down through the children but passes the same `className`, so a missing font deep inside is
// reported under the class that was asked for.
void checkDesign(const Blueprint& design, const QString& className)
{
    const auto measure = [](const Value& value) {
        // The value may hold something other than a picture, or a null one. The bounds are
        // dropped: the call is made only so that the picture gets measured.
        if (const auto* picture = std::get_if<const Picture*>(&value); picture && *picture)
            (*picture)->bounds();
    };
    measure(design.rest[Property::src]);
    for (const Timeline::Track& track : design.timeline.tracks)
        std::ranges::for_each(track.values, measure);
    if (design.lettering && !QFontDatabase::hasFamily(design.lettering->font))
        throw AssetError(className, "no font " + design.lettering->font);
    for (const Blueprint& child : design.children)
        checkDesign(child, className);
}

/// Finds what the renderer would drop without a word.
void checkSvgSource(const QByteArray& source)
{
    static const QStringList undrawn{"clipPath", "filter", "mask", "pattern", "image", "symbol"};
    // Takes "sky" from both url(#sky) and href="#sky". The raw string needs its own delimiter
    // because the pattern contains the two characters that would otherwise end it.
    static const QRegularExpression reference(R"re((?:url\(|href=")#([^)"]+))re");

    std::set<QString> ids;
    for (QXmlStreamReader xml(source); !xml.atEnd();) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString where = QString("line %1: ").arg(xml.lineNumber());
        const QString id = xml.attributes().value("id").toString();
        if (undrawn.contains(xml.name()))
            warnings().append(where + '<' + xml.name().toString() + "> is not drawn");
        // A viewBox alone is enough, and so are width and height together; width alone is not.
        if (xml.name() == u"svg" && !xml.attributes().hasAttribute("viewBox") &&
            !(xml.attributes().hasAttribute("width") && xml.attributes().hasAttribute("height")))
            warnings().append(where + "an <svg> without a size is measured path by path each time it is read");
        if (xml.name() == u"radialGradient" && !xml.attributes().hasAttribute("r"))
            warnings().append(where + "a radialGradient needs its r");
        // insert() tells in `second` whether the id was new.
        if (!id.isEmpty() && !ids.insert(id).second)
            warnings().append(where + "a second " + id);
    }
    // Done after the whole file is read, since an id may be defined below its first use.
    for (const QRegularExpressionMatch& match : reference.globalMatch(QString::fromUtf8(source)))
        if (!ids.contains(match.captured(1)))
            warnings().append("nothing has the id " + match.captured(1));
}

void checkSvg(const QString& path)
{
    QFile file(path);
    const QByteArray source = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    checkSvgSource(source);

    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // The canvas is thrown away; loading and drawing are done for the messages they cause.
    QSvgRenderer(source).render(&painter);
}

} // namespace

QStringList checkAssets(Library& library, const QString& root)
{
    QStringList problems = library.problems();
    const QtMessageHandler usual = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings().append(message); });

    for (QDirIterator files(root, {"*.svg"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        checkSvg(files.next());
        // The exchange empties the list, so the next file is not blamed for these.
        for (const QString& warning : std::exchange(warnings(), {}))
            problems.append(files.filePath() + ": " + warning);
    }
    for (const QString& className : library.classNames()) {
        try {
            // Caught class by class: one broken class does not stop the rest, but only its first
            // fault is listed.
            checkDesign(*library.blueprint(className), className);
        } catch (const AssetError& error) {
            problems.append(error.what());
        }
    }
    qInstallMessageHandler(usual);
    // Two uses of one missing id give the same text twice, as that warning has no line number.
    problems.removeDuplicates();
    return problems;
}

} // namespace slot
