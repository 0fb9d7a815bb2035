#pragma once

#include <QFile>
#include <QTemporaryDir>

namespace slot::test {

/// A folder of assets in a temporary directory: these clips in yard/clips.xml, and pictures in yard/art.svg.
class Art {
public:
    static constexpr auto redSquare = R"(<g id="red"><rect width="100" height="100" fill="#f00"/></g>)";

    explicit Art(const QByteArray& clips, const QByteArray& pictures = redSquare)
    {
        QDir(root()).mkdir("yard");
        write("clips.xml", "<clips>\n" + clips + "</clips>");
        write("art.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 9 9">)" + pictures + "</svg>");
    }

    QString root() const { return dir_.path(); }

private:
    void write(const QString& name, const QByteArray& content) const
    {
        QFile file(root() + "/yard/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }

    QTemporaryDir dir_;
};

} // namespace slot::test
