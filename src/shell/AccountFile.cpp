#include "shell/AccountFile.h"

#include <QStringConverter>
#include <QXmlStreamReader>

#include <string_view>
#include <vector>

namespace slot {
namespace {

constexpr auto passwordsFromAnEntity =
    "The account file's password comes out of an entity, and the file would read otherwise without it; it keeps it.";
constexpr auto passwordsThatDiffer =
    "The account file holds several passwords that differ, and protected storage holds only one; it keeps them all.";
constexpr auto readsOtherwise = "The account file would read otherwise without its password; it keeps it.";

bool isXmlSpace(char32_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

/// A file's code units, as wide as the reader takes its encoding's to be: markup is made of those below 0x80.
class Units {
public:
    explicit Units(const QByteArray& bytes) : bytes_(bytes)
    {
        // As the reader decides before it has seen a declaration.
        switch (QStringConverter::encodingForData(bytes, u'<').value_or(QStringConverter::Utf8)) {
        case QStringConverter::Utf16BE:
            width_ = 2;
            break;
        case QStringConverter::Utf16LE:
            width_ = 2;
            littleEndian_ = true;
            break;
        case QStringConverter::Utf32BE:
            width_ = 4;
            break;
        case QStringConverter::Utf32LE:
            width_ = 4;
            littleEndian_ = true;
            break;
        default:
            break;
        }
    }

    qsizetype size() const { return bytes_.size() / width_; }
    qsizetype byteAt(qsizetype unit) const { return unit * width_; }

    /// The unit at that index, and none past the end.
    char32_t operator[](qsizetype unit) const
    {
        if (unit >= size())
            return 0;
        char32_t value = 0;
        for (qsizetype byte = 0; byte < width_; ++byte) {
            const qsizetype from = littleEndian_ ? width_ - 1 - byte : byte;
            value = value << 8 | uchar(bytes_[unit * width_ + from]);
        }
        return value;
    }

private:
    const QByteArray& bytes_;
    qsizetype width_ = 1;
    bool littleEndian_ = false;
};

/// Where one of the root's `passw` elements is written out in a file, in bytes, with the space before it.
struct Cut {
    qsizetype from;
    qsizetype to;
    QString space; ///< that space as a reader gives it
};

/// Walks a file's markup as a reader does, but without expanding an entity, so as to find where each thing is written.
class Markup {
public:
    explicit Markup(const QByteArray& file) : units_(file) {}

    /// The root's `passw` elements as they stand in the file, in order; nothing if the markup ends before its time.
    std::optional<std::vector<Cut>> passwords();

private:
    bool at(std::u16string_view text) const;
    /// Past the next `close` after the `open` that starts here.
    bool skip(std::u16string_view open, std::u16string_view close);
    /// Past a comment, a section of character data, an instruction or a declaration.
    bool skipOther();
    bool skipQuoted();
    bool skipTag();
    bool skipDeclaration();
    bool nameIsPassword() const;
    /// A cut of the element whose tag starts there, with the text before it if that is all space.
    Cut cutFrom(qsizetype text, qsizetype tag) const;

    Units units_;
    qsizetype next_ = 0;
};

std::optional<std::vector<Cut>> Markup::passwords()
{
    std::vector<Cut> cuts;
    std::optional<Cut> open; // a `passw` element whose end tag is still to come
    qsizetype textFrom = 0;  // where the text since the last markup begins
    for (int depth = 0; next_ < units_.size();) {
        if (units_[next_] != u'<') {
            ++next_;
            continue;
        }
        const qsizetype tag = next_;
        const bool element = !at(u"<!") && !at(u"<?");
        const bool endTag = at(u"</");
        const bool password = element && !endTag && depth == 1 && nameIsPassword();
        if (!(element ? skipTag() : skipOther()))
            return std::nullopt;
        if (element)
            depth += endTag ? -1 : units_[next_ - 2] == u'/' ? 0 : 1;
        if (password)
            open = cutFrom(textFrom, tag);
        if (open && depth == 1) {
            open->to = units_.byteAt(next_);
            cuts.push_back(*std::exchange(open, std::nullopt));
        }
        textFrom = next_;
    }
    return cuts;
}

bool Markup::at(std::u16string_view text) const
{
    for (qsizetype i = 0; i < qsizetype(text.size()); ++i) {
        if (units_[next_ + i] != text[i])
            return false;
    }
    return true;
}

bool Markup::skip(std::u16string_view open, std::u16string_view close)
{
    for (next_ += qsizetype(open.size()); next_ < units_.size(); ++next_) {
        if (at(close)) {
            next_ += qsizetype(close.size());
            return true;
        }
    }
    return false;
}

bool Markup::skipOther()
{
    if (at(u"<!--"))
        return skip(u"<!--", u"-->");
    if (at(u"<![CDATA["))
        return skip(u"<![CDATA[", u"]]>");
    if (at(u"<?"))
        return skip(u"<?", u"?>");
    return skipDeclaration();
}

bool Markup::skipQuoted()
{
    const char32_t quote = units_[next_];
    while (++next_ < units_.size()) {
        if (units_[next_] == quote) {
            ++next_;
            return true;
        }
    }
    return false;
}

// A '>' may stand in an attribute's value.
bool Markup::skipTag()
{
    while (next_ < units_.size()) {
        const char32_t unit = units_[next_];
        if (unit == u'"' || unit == u'\'') {
            if (!skipQuoted())
                return false;
        } else {
            ++next_;
            if (unit == u'>')
                return true;
        }
    }
    return false;
}

// The document type's internal subset holds declarations whose literals, comments and instructions may hold any markup.
bool Markup::skipDeclaration()
{
    bool inSubset = false;
    for (next_ += 2; next_ < units_.size();) {
        const char32_t unit = units_[next_];
        if (unit == u'"' || unit == u'\'') {
            if (!skipQuoted())
                return false;
        } else if (inSubset && at(u"<!--")) {
            if (!skip(u"<!--", u"-->"))
                return false;
        } else if (inSubset && at(u"<?")) {
            if (!skip(u"<?", u"?>"))
                return false;
        } else {
            ++next_;
            if (unit == u'[')
                inSubset = true;
            else if (unit == u']')
                inSubset = false;
            else if (unit == u'>' && !inSubset)
                return true;
        }
    }
    return false;
}

// By its local name, as the account's reader takes it.
bool Markup::nameIsPassword() const
{
    qsizetype end = next_ + 1;
    qsizetype local = end;
    for (; end < units_.size() && !isXmlSpace(units_[end]) && units_[end] != u'/' && units_[end] != u'>'; ++end) {
        if (units_[end] == u':')
            local = end + 1;
    }
    constexpr std::u16string_view name = u"passw";
    if (end - local != qsizetype(name.size()))
        return false;
    for (qsizetype i = 0; i < qsizetype(name.size()); ++i) {
        if (units_[local + i] != name[i])
            return false;
    }
    return true;
}

// Space after text rather than markup belongs to the text.
Cut Markup::cutFrom(qsizetype text, qsizetype tag) const
{
    QString space;
    for (qsizetype unit = text; unit < tag; ++unit) {
        if (!isXmlSpace(units_[unit]))
            return Cut{units_.byteAt(tag), 0, {}};
        // A reader gives a line end of any kind as a line feed.
        if (units_[unit] != u'\r')
            space += QChar(units_[unit]);
        else if (units_[unit + 1] != u'\n')
            space += u'\n';
    }
    return Cut{units_.byteAt(text), 0, space};
}

/// Why the root's `passw` elements that a reader finds cannot go by those cuts, if they cannot: the markup does not
/// write out one of them, or one holds another password.
const char* refusalOf(const QByteArray& file, const std::vector<Cut>& cuts, const QString& password)
{
    QXmlStreamReader xml(file);
    std::size_t found = 0;
    bool differ = false;
    for (int depth = 0; !xml.atEnd();) {
        xml.readNext();
        if (depth == 1 && xml.isStartElement() && xml.name() == u"passw") {
            // At the first, since an entity may make many for every reference to it.
            if (++found > cuts.size())
                return passwordsFromAnEntity;
            differ = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed() != password || differ;
            continue;
        }
        depth += xml.isStartElement() ? 1 : xml.isEndElement() ? -1 : 0;
    }
    if (xml.hasError() || found != cuts.size())
        return readsOtherwise;
    return differ ? passwordsThatDiffer : nullptr;
}

/// A token as a reader gives it.
struct Token {
    QXmlStreamReader::TokenType type;
    bool cdata = false;
    QStringList texts; ///< its names, its text, and an instruction's target and data
    QXmlStreamAttributes attributes;
    QXmlStreamNamespaceDeclarations namespaces;

    bool operator==(const Token&) const = default;
};

/// What a reader finds in a file, token by token. A run of text between other tokens is one, since a cut brings text
/// together that stood in pieces; a section of character data stays a token of its own.
class Reading {
public:
    explicit Reading(const QByteArray& file) : xml_(file) {}
    /// The file as it is to read once those cuts are made: without the root's `passw` elements and each one's space.
    Reading(const QByteArray& file, const std::vector<Cut>& cuts) : xml_(file), cuts_(&cuts) {}

    /// Nothing at the end, where the file is not XML, or where a cut would not go as it should.
    std::optional<Token> next();
    bool failed() const { return failed_ || xml_.hasError() || (cuts_ && taken_ != cuts_->size()); }

private:
    QXmlStreamReader xml_;
    const std::vector<Cut>* cuts_ = nullptr;
    std::size_t taken_ = 0;
    int depth_ = 0;
    std::optional<Token> held_; // the token that ended a run of text
    bool failed_ = false;
};

std::optional<Token> Reading::next()
{
    if (held_)
        return std::exchange(held_, std::nullopt);
    QString text;
    std::optional<Token> token;
    while (!token && !xml_.atEnd()) {
        xml_.readNext();
        if (cuts_ && depth_ == 1 && xml_.isStartElement() && xml_.name() == u"passw") {
            if (taken_ == cuts_->size() || !text.endsWith((*cuts_)[taken_].space)) {
                failed_ = true;
                return std::nullopt;
            }
            text.chop((*cuts_)[taken_++].space.size());
            xml_.skipCurrentElement();
        } else if (xml_.isCharacters() && !xml_.isCDATA()) {
            text += xml_.text();
        } else {
            token = Token{xml_.tokenType(),
                          xml_.isCDATA(),
                          {xml_.namespaceUri().toString(), xml_.qualifiedName().toString(), xml_.text().toString(),
                           xml_.processingInstructionTarget().toString(), xml_.processingInstructionData().toString()},
                          xml_.attributes(),
                          xml_.namespaceDeclarations()};
            depth_ += xml_.isStartElement() ? 1 : xml_.isEndElement() ? -1 : 0;
        }
    }
    if (text.isEmpty())
        return token;
    held_ = std::move(token);
    return Token{QXmlStreamReader::Characters, false, {text}, {}, {}};
}

} // namespace

std::optional<QMap<QString, QString>> elementsOf(const QByteArray& file)
{
    QMap<QString, QString> elements;
    QXmlStreamReader xml(file);
    xml.readNextStartElement();
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        elements[name] = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
    }
    while (!xml.atEnd())
        xml.readNext();
    return xml.hasError() ? std::nullopt : std::optional(elements);
}

std::variant<QByteArray, const char*> withoutPassword(const QByteArray& file, const QString& password)
{
    const std::optional<std::vector<Cut>> cuts = Markup(file).passwords();
    if (!cuts)
        return readsOtherwise;
    if (const char* refusal = refusalOf(file, *cuts, password))
        return refusal;

    QByteArray rest;
    rest.reserve(file.size());
    qsizetype kept = 0;
    for (const Cut& cut : *cuts) {
        rest += QByteArrayView(file).sliced(kept, cut.from - kept);
        kept = cut.to;
    }
    rest += QByteArrayView(file).sliced(kept);

    Reading before(file, *cuts);
    Reading after(rest);
    for (;;) {
        const std::optional<Token> was = before.next();
        if (was != after.next())
            return readsOtherwise;
        if (!was)
            break;
    }
    if (before.failed() || after.failed())
        return readsOtherwise;
    return rest;
}

} // namespace slot
