/*
 * Reads an XML file into a tree of elements, each knowing its file and line for later errors. The
 * recursion does not check for faults itself; read does so once at the end.
 */
#include "stage/Markup.h"

#include <QFile>
#include <QXmlStreamReader>

namespace slot {
namespace {

Markup readElement(QXmlStreamReader& xml, const QString& file)
{
    Markup element{.tag = xml.name().toString(), .file = file, .line = xml.lineNumber()};
    for (const QXmlStreamAttribute& attribute : xml.attributes())
        element.attributes.insert(attribute.name().toString(), attribute.value().toString());
    // Completed while the file is known, as inheritance may copy the attribute to an element of
    // another file.
    if (element.attributes.contains("src"))
        element.attributes["src"] = element.fullSource(element.attributes["src"]);

    // Each call consumes its own end tag, so the one seen here closes this element. A parse error
    // also counts as the end.
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::EndElement) {
        if (xml.isStartElement())
            element.children.push_back(readElement(xml, file));
        else if (xml.isCharacters() && !xml.isWhitespace())
            element.text += xml.text();
    }
    element.text = element.text.simplified();
    return element;
}

} // namespace

Markup Markup::read(const QString& root, const QString& file)
{
    QFile source(root + '/' + file);
    if (!source.open(QIODevice::ReadOnly))
        throw AssetError(file, source.errorString());

    QXmlStreamReader xml(source.readAll());
    xml.readNextStartElement();
    Markup element = readElement(xml, file);
    if (xml.hasError())
        throw AssetError(file + ':' + QString::number(xml.lineNumber()), xml.errorString());
    return element;
}

QString Markup::fullSource(const QString& source) const
{
    // In "a/b.xml", "c#d" becomes "a/c#d"; in a file at the root it stays "c#d".
    return source.contains('/') ? source : file.left(file.lastIndexOf('/') + 1) + source;
}

} // namespace slot
