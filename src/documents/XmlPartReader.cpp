/*
 * Implements a pull tokenizer for one XML part that reads its input a chunk at a time. fill()
 * appends chunks to buffer_, first converting them to UTF-8 when the opening bytes or the XML
 * declaration show another encoding. position_ marks the next unread byte, and scanned_ lets a
 * search resume where it stopped before a refill. next() dispatches on the bytes at position_ to
 * text, CDATA, comments, instructions or tags. startElement() and endElement() keep a stack of
 * open names in names_ and bind or unbind namespaces by depth. Attributes are kept as offsets into
 * buffer_ and decoded only by attribute(), so they must be read before the next call to next(),
 * which may trim or refill the buffer.
 */
#include "documents/XmlPartReader.h"

#include "documents/DocumentFailures.h"
#include "documents/ZipPart.h"
#include "platform/Failure.h"

#include <QLatin1StringView>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// The constructor binds the xml prefix to this URI with no declaration in the part.
constexpr QStringView XmlNamespace = u"http://www.w3.org/XML/1998/namespace";
// Without declared entities the longest well-formed reference is "&#x10FFFF;", but for
// leading zeros.
constexpr qsizetype MaxReferenceBytes = 32;

// Only the four XML white-space characters; any other byte counts as content.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// True for the 10xxxxxx bytes that continue a UTF-8 sequence; text is never cut before one of
// them.
bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Either spelling in any case, e.g. "utf-8" or "Utf8", leaves the bytes as they are.
bool isUtf8Name(QByteArrayView name)
{
    return name.compare("UTF-8", Qt::CaseInsensitive) == 0 || name.compare("UTF8", Qt::CaseInsensitive) == 0;
}

// Upper-case hex padded to four digits: 0xD800 gives "U+D800" and 0x41 gives "U+0041".
QString codePointText(char32_t code)
{
    return u"U+"_s + QString::number(code, 16).toUpper().rightJustified(4, u'0');
}

} // namespace

// The piece size is clamped to [1, 2^30], so a zero or negative limit still lets textPiece()
// advance at least one byte.
XmlPartReader::XmlPartReader(GsfInput* part, QString partName, const ReadLimits& limits, ReadWatcher* watcher)
    : stream_(part, u"its part "_s + partName, watcher), partName_(std::move(partName)),
      pieceBytes_(static_cast<qsizetype>(std::clamp<qint64>(limits.xmlTextPieceBytes, 1, qint64(1) << 30))),
      maxMarkupBytes_(limits.maxXmlMarkupBytes), maxDepth_(limits.maxXmlDepth),
      maxNamespacesPerElement_(limits.maxXmlNamespacesPerElement), maxNamespacesInForce_(limits.maxXmlNamespacesInForce)
{
    // Depth 0 lies below every element, so popElement() never removes this binding and namespaces_
    // is never empty when it reads back().
    bind("xml", XmlNamespace.toString(), 0);
}

XmlPartReader::XmlPartReader(ZipPart& part, const ReadLimits& limits)
    : XmlPartReader(part.input(), part.name(), limits, &part)
{}

void XmlPartReader::malformed(const QString& why) const
{
    throw documentfailures::damaged(u"its part "_s + partName_ + u" is not well-formed XML ("_s + why + u')');
}

void XmlPartReader::endsEarly() const
{
    throw documentfailures::damaged(u"its part "_s + partName_ + u" ends early"_s);
}

// Callers pass the length spanned so far, so an over-long construct is refused while it is still
// being read, not once it is wholly buffered.
void XmlPartReader::checkMarkupSize(qsizetype size) const
{
    if (size > maxMarkupBytes_)
        throw documentfailures::refused(u"its part "_s + partName_ +
                                        u" holds a tag, comment or instruction longer than "_s +
                                        documentfailures::sizeText(maxMarkupBytes_));
}

bool XmlPartReader::fill()
{
    // Once a read has come back empty, the stream is never read again.
    if (inputEnded_)
        return false;
    QByteArrayView chunk = stream_.nextChunk();
    if (chunk.isEmpty()) {
        inputEnded_ = true;
        return false;
    }
    // What lies before position_ is done with: drop it once it is the larger part.
    if (position_ > 0 && position_ >= buffer_.size() / 2) {
        buffer_.remove(0, position_);
        position_ = 0;
    }
    // The encoding is sniffed on the first chunk only; a UTF-8 byte-order mark is sliced off that
    // chunk before it is appended.
    if (!started_) {
        started_ = true;
        detectEncoding(chunk);
    }
    // Either decoder turns the chunk into UTF-8, so every later scan works on UTF-8 bytes.
    if (transcoder_ || pageDecoder_)
        buffer_.append(transcoded(chunk));
    else
        buffer_.append(chunk);
    return true;
}

// A byte-order mark, or zero bytes beside the "<" that a part begins with, tell UTF-16
// and UTF-32 from UTF-8.
void XmlPartReader::detectEncoding(QByteArrayView& chunk)
{
    // Each literal holds four bytes plus a terminating zero, so the view takes the first four,
    // embedded zeros included.
    const auto startsWith = [&chunk](const char(&bytes)[5]) { return chunk.startsWith(QByteArrayView(bytes, 4)); };
    if (chunk.startsWith("\xEF\xBB\xBF"))
        chunk = chunk.sliced(3);
    else if (startsWith("\0\0\xFE\xFF") || startsWith("\xFF\xFE\0\0") || startsWith("\0\0\0<") || startsWith("<\0\0\0"))
        throw documentfailures::refused(u"its part "_s + partName_ +
                                        u" is written in UTF-32, an encoding Glyphtally does not read XML in"_s);
    else if (chunk.startsWith("\xFF\xFE") || (chunk.size() > 1 && chunk[1] == '\0'))
        transcoder_.emplace(QStringConverter::Utf16LE);
    else if (chunk.startsWith("\xFE\xFF") || chunk.front() == '\0')
        transcoder_.emplace(QStringConverter::Utf16BE);
}

// bytes of a part not in UTF-8, as UTF-8.
QByteArray XmlPartReader::transcoded(QByteArrayView bytes)
{
    if (transcoder_)
        return QString(transcoder_->decode(bytes)).toUtf8();
    QString text;
    pageDecoder_->decode(bytes, false, text);
    return text.toUtf8();
}

// Reads until at least count bytes lie past position_; false if the part ends first.
bool XmlPartReader::ensure(qsizetype count)
{
    while (buffer_.size() - position_ < count)
        if (!fill())
            return false;
    return true;
}

// Where terminator begins after position_, reading on as needed.
qsizetype XmlPartReader::findEnd(QByteArrayView terminator)
{
    for (;;) {
        const qsizetype found = QByteArrayView(buffer_).indexOf(terminator, position_ + scanned_);
        if (found >= 0) {
            scanned_ = 0;
            // found - position_ is the construct's length up to its terminator.
            checkMarkupSize(found - position_);
            return found;
        }
        // The next search begins terminator.size() - 1 bytes before the old end: for "-->" that is
        // two bytes back, so a terminator split across chunks is still found.
        scanned_ = std::max<qsizetype>(0, buffer_.size() - position_ - (terminator.size() - 1));
        checkMarkupSize(buffer_.size() - position_);
        // Input that ends before the terminator leaves a comment or instruction unfinished.
        if (!fill())
            endsEarly();
    }
}

// Where the tag at position_ ends; a '>' inside an attribute value does not end it.
qsizetype XmlPartReader::findTagEnd()
{
    for (;;) {
        const char* data = buffer_.constData();
        const qsizetype size = buffer_.size();
        // scanQuote_ carries a value still open at the buffer's end across a refill, and scanned_
        // says where to resume, so each byte is looked at only once.
        char quote = scanQuote_;
        for (qsizetype i = position_ + scanned_; i < size; ++i) {
            const char c = data[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '>') {
                scanned_ = 0;
                scanQuote_ = 0;
                checkMarkupSize(i - position_);
                return i;
            } else if (c == '"' || c == '\'') {
                quote = c;
            }
        }
        scanQuote_ = quote;
        scanned_ = size - position_;
        checkMarkupSize(scanned_);
        if (!fill())
            endsEarly();
    }
}

QXmlStreamReader::TokenType XmlPartReader::next()
{
    // An empty element <a/> was reported as a StartElement; its EndElement comes now, before any
    // more input is read.
    if (pendingEnd_) {
        pendingEnd_ = false;
        popElement();
        return QXmlStreamReader::EndElement;
    }
    for (;;) {
        // A CDATA section too long for one piece goes on here until its "]]>" is met.
        if (inCdata_)
            return cdataPiece();
        if (position_ == buffer_.size() && !fill()) {
            // The input may end only after the root has closed: an empty part or one cut off
            // inside an element ends early.
            if (!elements_.empty() || !rootSeen_)
                endsEarly();
            return QXmlStreamReader::EndDocument;
        }
        if (buffer_[position_] != '<') {
            // White space before or after the root yields no token, and the loop goes on.
            if (textPiece())
                return QXmlStreamReader::Characters;
            continue;
        }
        if (!ensure(2))
            endsEarly();
        const char second = buffer_[position_ + 1];
        if (second == '/')
            return endElement(findTagEnd());
        if (second == '?') {
            const qsizetype end = findEnd("?>");
            // Only an instruction at the very first byte, before any element, can be the
            // declaration; it stays at 0 because fill() trims only once position_ is positive.
            if (position_ == 0 && !rootSeen_)
                takeEncoding(end);
            // Processing instructions are passed over whole.
            position_ = end + 2;
            continue;
        }
        if (second == '!') {
            if (!ensure(4))
                endsEarly();
            if (QByteArrayView(buffer_).sliced(position_).startsWith("<!--")) {
                position_ = findEnd("-->") + 3;
                continue;
            }
            if (!ensure(9))
                endsEarly();
            const QByteArrayView markup = QByteArrayView(buffer_).sliced(position_, 9);
            // Nine bytes tell "<![CDATA[" from "<!DOCTYPE" and from anything else.
            if (markup == "<![CDATA[") {
                if (elements_.empty())
                    malformed(u"CDATA outside the root element"_s);
                position_ += 9;
                inCdata_ = true;
                continue;
            }
            // With no DOCTYPE no entity is ever declared, so decode() needs to know only the five
            // predefined ones and character references.
            if (markup.startsWith("<!DOCTYPE"))
                throw documentfailures::refused(u"its part "_s + partName_ +
                                                u" has a document type declaration, which documents never need"_s);
            malformed(u"unknown markup"_s);
        }
        // Anything else after '<' is a start tag, and findTagEnd() finds its '>'.
        return startElement(findTagEnd());
    }
}

// The XML declaration at the start, [0, end): an encoding other than UTF-8 that it names
// is decoded from here on.
void XmlPartReader::takeEncoding(qsizetype end)
{
    const QByteArrayView declaration = QByteArrayView(buffer_).first(end);
    // A UTF-16 part has already been converted, so its declaration is not acted on.
    if (transcoder_ || !declaration.startsWith("<?xml"))
        return;
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return;
    // Skips "encoding" and anything up to the opening quote, as in encoding = 'ISO-8859-1'.
    qsizetype open = at + 8;
    while (open < end && declaration[open] != '"' && declaration[open] != '\'')
        ++open;
    // The closing quote must match the opening one; without it the declaration is ignored, not
    // rejected.
    const qsizetype close = open < end ? declaration.indexOf(declaration[open], open + 1) : -1;
    if (close < 0)
        return;
    const QByteArrayView name = declaration.sliced(open + 1, close - open - 1);
    if (isUtf8Name(name))
        return;
    try {
        declaredPage_.emplace(QString::fromLatin1(name));
    } catch (const Failure&) {
        throw documentfailures::refused(u"its part "_s + partName_ + u" names the encoding \""_s +
                                        QString::fromLatin1(name.first(std::min<qsizetype>(name.size(), 40))) +
                                        u"\", which Glyphtally does not know"_s);
    }
    // Some writers declare UTF-16 and write UTF-8: a declaration that does not read as
    // itself in the encoding it names is passed over.
    if (declaredPage_->isUtf8() || declaredPage_->decode(declaration) != QString::fromLatin1(declaration)) {
        declaredPage_.reset();
        return;
    }
    pageDecoder_ = std::make_unique<AnsiCodePage::StreamDecoder>(*declaredPage_);
    // Bytes up to and including "?>" are left as they are; only what follows is converted now, and
    // fill() converts every later chunk through the same decoder.
    const QByteArray rest = buffer_.mid(end + 2);
    buffer_.truncate(end + 2);
    buffer_.append(transcoded(rest));
}

// Where a piece of text from position_ may end, at limit or before: never inside a
// reference, a UTF-8 sequence or a CR LF pair; but never empty either.
qsizetype XmlPartReader::pieceEnd(qsizetype limit, qsizetype end) const
{
    const char* data = buffer_.constData();
    // The cut moves back from limit to a '&' that has no ';' between it and limit, looking back at
    // most MaxReferenceBytes bytes. Then it moves back to a character's lead byte, and then to
    // before a CR. A limit inside "&amp;" moves to its '&'.
    qsizetype cut = limit;
    for (qsizetype i = cut - 1; i >= std::max(position_, cut - MaxReferenceBytes); --i) {
        if (data[i] == ';')
            break;
        if (data[i] == '&') {
            cut = i;
            break;
        }
    }
    // data[cut] is the first byte of the next piece; while that byte continues a sequence, the cut
    // steps back.
    while (cut > position_ && isContinuationByte(data[cut]))
        --cut;
    // Cutting after a CR would start the next piece with its LF, which would then decode as a
    // second line end, because decode() joins CR LF only within one call.
    if (cut > position_ && data[cut - 1] == '\r')
        --cut;
    if (cut > position_)
        return cut;
    // A piece smaller than one reference or character: take that one whole.
    cut = position_ + 1;
    if (data[position_] == '&')
        while (cut < end && data[cut - 1] != ';')
            ++cut;
    while (cut < end && isContinuationByte(data[cut]))
        ++cut;
    if (data[position_] == '\r' && cut < end && data[cut] == '\n')
        ++cut;
    return cut;
}

// Text up to the next '<', or the next piece of a long one; false for white space
// outside the root element, which is passed over.
bool XmlPartReader::textPiece()
{
    for (;;) {
        const char* data = buffer_.constData();
        const qsizetype from = position_ + scanned_;
        // The search for '<' starts past the bytes already searched, so a refill does not rescan
        // them.
        const auto* less = static_cast<const char*>(std::memchr(data + from, '<', size_t(buffer_.size() - from)));
        qsizetype end = less ? less - data : buffer_.size();
        // While there is no '<' and no more than a piece's worth of text, more input is read. Once
        // a piece's worth is buffered, or the input ends, what is there is taken.
        if (!less && end - position_ <= pieceBytes_) {
            scanned_ = end - position_;
            if (fill())
                continue;
        }
        scanned_ = 0;
        // With pieceBytes_ at 4096 and 10000 bytes of text, three pieces come back, each cut by
        // pieceEnd() and the last reaching the '<'.
        if (end - position_ > pieceBytes_)
            end = pieceEnd(position_ + pieceBytes_, end);
        const QByteArrayView bytes(buffer_.constData() + position_, end - position_);
        position_ = end;
        if (elements_.empty()) {
            if (!std::all_of(bytes.begin(), bytes.end(), isSpace))
                malformed(u"text outside the root element"_s);
            return false;
        }
        // Each piece overwrites text_, so text() holds only until the next call.
        decode(bytes, true, text_);
        return true;
    }
}

// The text of a CDATA section up to its end, or the next piece of a long one.
QXmlStreamReader::TokenType XmlPartReader::cdataPiece()
{
    for (;;) {
        const qsizetype found = QByteArrayView(buffer_).indexOf("]]>", position_ + scanned_);
        qsizetype end = found >= 0 ? found : buffer_.size();
        if (found < 0 && end - position_ <= pieceBytes_) {
            // Two bytes stay unsearched, so a "]]" at the end of one chunk and a ">" at the start
            // of the next are still found together.
            scanned_ = std::max<qsizetype>(0, end - position_ - 2);
            if (!fill())
                endsEarly();
            continue;
        }
        scanned_ = 0;
        if (end - position_ > pieceBytes_) {
            // Not inside a UTF-8 sequence, nor in a "]]" whose '>' is still to come.
            end = std::min(position_ + pieceBytes_, found >= 0 ? found : buffer_.size() - 2);
            while (end > position_ + 1 && isContinuationByte(buffer_[end]))
                --end;
        }
        // CDATA is taken literally: references are left alone and only line ends are changed.
        decode(QByteArrayView(buffer_).sliced(position_, end - position_), false, text_);
        position_ = end;
        // A piece that reaches the terminator closes the section, and parsing resumes after "]]>".
        if (position_ == found) {
            position_ += 3;
            inCdata_ = false;
        }
        return QXmlStreamReader::Characters;
    }
}

QXmlStreamReader::TokenType XmlPartReader::startElement(qsizetype end)
{
    const char* data = buffer_.constData();
    // end indexes the '>'; a '/' just before it makes the element empty, and stop keeps that '/'
    // out of the attributes.
    const bool empty = data[end - 1] == '/';
    const qsizetype stop = empty ? end - 1 : end;
    qsizetype at = position_ + 1;
    while (at < stop && !isSpace(data[at]))
        ++at;
    const QByteArrayView qualifiedName(data + position_ + 1, at - position_ - 1);
    if (qualifiedName.isEmpty())
        malformed(u"an element without a name"_s);
    if (rootSeen_ && elements_.empty())
        malformed(u"a second root element"_s);
    rootSeen_ = true;
    // depth counts the new element, so the root's declarations bind at 1, above the xml binding at
    // 0.
    const int depth = int(elements_.size()) + 1;
    if (depth > maxDepth_)
        throw documentfailures::refused(u"its part "_s + partName_ + u" nests elements too deeply"_s);

    // Attribute offsets point into buffer_ and hold only until the next call to next().
    attributes_.clear();
    int declarations = 0;
    for (;;) {
        while (at < stop && isSpace(data[at]))
            ++at;
        if (at >= stop)
            break;
        const qsizetype name = at;
        while (at < stop && data[at] != '=' && !isSpace(data[at]))
            ++at;
        const qsizetype nameSize = at - name;
        while (at < stop && isSpace(data[at]))
            ++at;
        // A name runs to '=' or white space, and white space may stand on either side of the '='.
        if (nameSize == 0 || at >= stop || data[at] != '=')
            malformed(u"an attribute without a value"_s);
        ++at;
        while (at < stop && isSpace(data[at]))
            ++at;
        if (at >= stop || (data[at] != '"' && data[at] != '\''))
            malformed(u"an attribute value without quotes"_s);
        const char quote = data[at++];
        // A value ends at the next quote of its kind; references in it are resolved only when it
        // is decoded.
        const auto* close = static_cast<const char*>(std::memchr(data + at, quote, size_t(stop - at)));
        if (!close)
            malformed(u"an attribute value without its closing quote"_s);
        const qsizetype value = at;
        at = close - data + 1;
        attributes_.push_back({name, nameSize, value, close - data - value});
        const QByteArrayView attributeName(data + name, nameSize);
        if (attributeName == "xmlns" || attributeName.startsWith("xmlns:")) {
            if (++declarations > maxNamespacesPerElement_)
                throw documentfailures::refused(u"its part "_s + partName_ + u" declares more than "_s +
                                                QString::number(maxNamespacesPerElement_) +
                                                u" namespaces on one element"_s);
            if (qsizetype(namespaces_.size()) > maxNamespacesInForce_)
                throw documentfailures::refused(u"its part "_s + partName_ + u" has more than "_s +
                                                QString::number(maxNamespacesInForce_) +
                                                u" namespace declarations in force at once"_s);
            QString uri;
            // URIs are decoded with references resolved, so xmlns="a&amp;b" binds "a&b".
            decode(QByteArrayView(data + value, close - data - value), true, uri);
            // "xmlns" (5 bytes) slices to the empty prefix of the default namespace, and "xmlns:w"
            // slices to "w". Binding comes before the element's own name is resolved, so an
            // element may use a prefix it declares itself.
            bind(attributeName.sliced(std::min<qsizetype>(6, nameSize)), std::move(uri), depth);
        }
    }

    const qsizetype colon = qualifiedName.indexOf(':');
    // An unprefixed name looks up the empty prefix; colon -1 makes sliced(colon + 1) the whole
    // name.
    const QString* uri = uriOf(colon < 0 ? QByteArrayView() : qualifiedName.first(colon));
    // An unprefixed element with no default namespace gets a null URI, which is allowed.
    if (!uri && colon >= 0)
        malformed(u"an undeclared namespace prefix"_s);
    namespaceUri_ = uri ? QStringView(*uri) : QStringView();
    const QByteArrayView local = qualifiedName.sliced(colon + 1);
    // Names made only of ASCII bytes are widened one byte per unit; any other goes through
    // QString::fromUtf8.
    if (std::all_of(local.begin(), local.end(), [](char c) { return c > 0; })) {
        name_.resize(local.size());
        QChar* to = name_.data();
        for (const char c : local)
            *to++ = QChar(char16_t(c));
    } else {
        name_ = QString::fromUtf8(local);
    }

    // The name is copied to names_ because buffer_ may be trimmed before the end tag arrives.
    elements_.push_back({names_.size(), qualifiedName.size()});
    names_.append(qualifiedName);
    position_ = end + 1;
    pendingEnd_ = empty;
    return QXmlStreamReader::StartElement;
}

QXmlStreamReader::TokenType XmlPartReader::endElement(qsizetype end)
{
    // White space before the '>', as in </w:p >, is trimmed before the names are compared.
    qsizetype last = end;
    while (last > position_ + 2 && isSpace(buffer_[last - 1]))
        --last;
    const QByteArrayView name = QByteArrayView(buffer_).sliced(position_ + 2, last - position_ - 2);
    if (elements_.empty())
        malformed(u"an end tag without its start"_s);
    const Element& open = elements_.back();
    // The end tag must repeat the start's qualified name byte for byte, prefix included.
    if (QByteArrayView(names_).sliced(open.nameStart, open.nameSize) != name)
        malformed(u"an end tag that does not match its start"_s);
    position_ = end + 1;
    popElement();
    return QXmlStreamReader::EndElement;
}

void XmlPartReader::popElement()
{
    names_.truncate(elements_.back().nameStart);
    elements_.pop_back();
    // Bindings deeper than the stack that remains belong to the closed element and are undone.
    while (namespaces_.back().depth > int(elements_.size()))
        unbind();
}

// Each prefix maps to its innermost binding, which remembers the one it hides: a lookup is
// one step, and leaving an element restores what it hid.
void XmlPartReader::bind(QByteArrayView prefix, QString uri, int depth)
{
    const auto index = qsizetype(namespaces_.size());
    std::string name(prefix.data(), std::size_t(prefix.size()));
    // A prefix already bound gets the new index, and its old index is kept in hidden. Binding w at
    // index 1, then again at index 4, leaves innermost_ mapping w to 4, with hidden 1.
    const auto [binding, added] = innermost_.try_emplace(name, index);
    const qsizetype hidden = added ? -1 : std::exchange(binding->second, index);
    namespaces_.push_back({std::move(name), std::move(uri), depth, hidden});
    // A push_back may move namespaces_ and a new binding may shadow the cached one, so the cache
    // is cleared.
    lastUri_ = nullptr;
}

void XmlPartReader::unbind()
{
    // Bindings are undone in the reverse of their order, so the back one is the innermost for its
    // prefix.
    const Namespace& last = namespaces_.back();
    if (last.hidden >= 0)
        innermost_.find(last.prefix)->second = last.hidden;
    else
        innermost_.erase(last.prefix);
    namespaces_.pop_back();
    lastUri_ = nullptr;
}

const QString* XmlPartReader::uriOf(QByteArrayView prefix) const
{
    const std::string_view name(prefix.data(), std::size_t(prefix.size()));
    // The cache is cleared at every change of bindings, so a hit is still the innermost binding.
    if (lastUri_ && name == lastPrefix_)
        return lastUri_;
    const auto found = innermost_.find(name);
    if (found == innermost_.end())
        return nullptr;
    lastPrefix_.assign(name);
    lastUri_ = &namespaces_[std::size_t(found->second)].uri;
    return lastUri_;
}

const QString* XmlPartReader::namespaceOfPrefix(QStringView prefix) const
{
    // Prefixes are compared as UTF-8 bytes, as they stand in the buffer.
    return uriOf(prefix.toUtf8());
}

void XmlPartReader::skipElement()
{
    // After a StartElement the stack includes that element; reading stops as soon as it is popped,
    // right after its EndElement.
    const size_t depth = elements_.size();
    while (elements_.size() >= depth) {
        if (next() == QXmlStreamReader::EndDocument)
            return;
    }
}

QString XmlPartReader::attribute(QStringView namespaceUri, QStringView name) const
{
    // The first match in tag order wins, and only its value is decoded; a miss gives a null
    // QString, an empty value an empty non-null one.
    for (const Attribute& attribute : attributes_) {
        const QByteArrayView qualifiedName(buffer_.constData() + attribute.name, attribute.nameSize);
        const qsizetype colon = qualifiedName.indexOf(':');
        // For an unprefixed name colon is -1, so sliced(0) compares the whole name.
        if (QLatin1StringView(qualifiedName.sliced(colon + 1)) != name)
            continue;
        if (colon < 0) {
            // Unprefixed attributes are in no namespace, not the default one.
            if (!namespaceUri.isEmpty())
                continue;
        } else {
            const QString* uri = uriOf(qualifiedName.first(colon));
            if (!uri || *uri != namespaceUri)
                continue;
        }
        if (attribute.valueSize == 0)
            return u""_s;
        QString value;
        decode(QByteArrayView(buffer_.constData() + attribute.value, attribute.valueSize), true, value);
        return value;
    }
    return {};
}

// bytes as UTF-16, with references resolved and line ends made LF, as XML reads them.
void XmlPartReader::decode(QByteArrayView bytes, bool references, QString& out) const
{
    // "&#x10000;" takes 9 bytes and gives only 2 units.
    out.resize(bytes.size()); // never more UTF-16 units than UTF-8 bytes
    QChar* to = out.data();
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x80) {
            const char* run = p;
            // A run of non-ASCII bytes goes to the stateless decoder in one call, and pieces are
            // cut only at sequence boundaries, so each run ends on a whole character.
            while (p < end && static_cast<unsigned char>(*p) >= 0x80)
                ++p;
            to = utf8_.appendToBuffer(to, QByteArrayView(run, p - run));
            if (utf8_.hasError()) {
                // The error state is cleared before throwing.
                utf8_.resetState();
                malformed(u"incorrectly encoded content"_s);
            }
        } else if (c == '&' && references) {
            // The ';' is sought within MaxReferenceBytes only, so a distant one does not count.
            const auto* semicolon =
                static_cast<const char*>(std::memchr(p, ';', size_t(std::min<qsizetype>(end - p, MaxReferenceBytes))));
            if (!semicolon)
                malformed(u"an unfinished reference"_s);
            const QByteArrayView name(p + 1, semicolon - p - 1);
            if (name == "amp")
                *to++ = u'&';
            else if (name == "lt")
                *to++ = u'<';
            else if (name == "gt")
                *to++ = u'>';
            else if (name == "quot")
                *to++ = u'"';
            else if (name == "apos")
                *to++ = u'\'';
            else if (name.startsWith('#')) {
                // Numbers above U+FFFF become a surrogate pair: &#x1F600; gives two units.
                const char32_t code = referencedCharacter(name.sliced(1));
                if (QChar::requiresSurrogates(code)) {
                    *to++ = QChar(QChar::highSurrogate(code));
                    *to++ = QChar(QChar::lowSurrogate(code));
                } else {
                    *to++ = QChar(char16_t(code));
                }
            } else {
                malformed(u"a reference to an undeclared entity"_s);
            }
            p = semicolon + 1;
        } else if (c == '\r') {
            *to++ = u'\n';
            // CR LF and a lone CR both become one LF.
            if (++p < end && *p == '\n')
                ++p;
        } else {
            *to++ = QChar(char16_t(c));
            ++p;
        }
    }
    // Shrinks to the units actually written.
    out.resize(to - out.constData());
}

// The character a reference's number ("65" or "x41") names.
char32_t XmlPartReader::referencedCharacter(QByteArrayView digits) const
{
    const bool hex = digits.startsWith('x');
    if (hex)
        digits = digits.sliced(1);
    if (digits.isEmpty())
        malformed(u"a character reference without a number"_s);
    char32_t code = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            malformed(u"a character reference whose number is not one"_s);
        code = code * (hex ? 16 : 10) + char32_t(digit);
        // Checking after each digit keeps code from overflowing; "1114112" fails at its last
        // digit. Leading zeros leave code at 0, so they are allowed.
        if (code > 0x10FFFF)
            malformed(u"a character reference beyond U+10FFFF"_s);
    }
    if (code == 0)
        malformed(u"a character reference to U+0000, which XML does not allow"_s);
    // A lone surrogate names no character, so a reference to one is refused.
    if (code >= 0xD800 && code <= 0xDFFF)
        malformed(u"a character reference to "_s + codePointText(code) + u", a surrogate, which is no character"_s);
    return code;
}

} // namespace glyphtally
