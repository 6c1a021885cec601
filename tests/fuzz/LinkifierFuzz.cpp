// libFuzzer target for the address linkifier, both entry points. Texts come from UTF-16 byte
// pairs or from pieces of Korean addresses and labelled lines. Every link must lie inside the
// text, in order and apart, show the text it covers, and carry a query whose map-search address
// is a strict https URL that decodes back to the query.

#include "fuzz/FuzzInput.h"
#include "pattern/PatternError.h"
#include "text/AddressLinkifier.h"

#include <QStringDecoder>
#include <QUrl>
#include <array>

using namespace Brenvik;
using namespace Brenvik::Fuzz;

namespace {

constexpr std::array<QStringView, 48> AddressPieces{
    u"서울",   u"서울특별시", u"경기도", u"부산", u"성남시", u"분당구", u"종로구", u"중구",
    u"강남구", u"수원",       u"읍",     u"면",   u"동",     u"리",     u"가",     u"판교",
    u"테헤란", u"세종대",     u"중앙",   u"로",   u"길",     u"번길",   u"대로",   u"1",
    u"7",      u"15",         u"152",    u"-",    u"지하",   u"층",     u"호",     u"(",
    u")",      u",",          u" ",      u"  ",   u"\t",     u"\n",     u"\u3000", u"•",
    u"·",      u"- ",         u"주소",   u"위치", u"근무지", u":",      u"근처",   u"외"};

// The query as UTF-8 carries it: a lone surrogate becomes U+FFFD.
QString AsEncoded(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool pairedHigh =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const bool pairedLow = c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate();
        out[i] =
            c.isSurrogate() && !pairedHigh && !pairedLow ? QChar(QChar::ReplacementCharacter) : c;
    }
    return out;
}

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

bool IsUnreservedOrEscape(QStringView encoded) {
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char16_t c = encoded[i].unicode();
        const bool unreserved = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                                (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.' ||
                                c == u'~';
        if (unreserved)
            continue;
        if (c != u'%' || i + 2 >= encoded.size() || !IsHexDigit(encoded[i + 1]) ||
            !IsHexDigit(encoded[i + 2]))
            return false;
        i += 2;
    }
    return true;
}

void CheckMapSearchUrl(const QString& query, const QString& text) {
    const QString address = AddressLinkifier::BuildMapSearchUrl(query);
    Require(address.startsWith(AddressLinkifier::MapSearchPrefix), "prefix", text);
    const QUrl url(address, QUrl::StrictMode);
    Require(url.isValid() && url.scheme() == u"https" && !url.host().isEmpty(), "strict https URL",
            text);
    const QStringView encoded =
        QStringView(address).sliced(AddressLinkifier::MapSearchPrefix.size());
    Require(IsUnreservedOrEscape(encoded), "only unreserved characters and escapes", text);
    // QString::fromUtf8 would drop a leading U+FEFF.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString decoded = utf8(QByteArray::fromPercentEncoding(encoded.toLatin1()));
    Require(decoded == AsEncoded(query), "map search decodes back to the query", text);
}

void CheckLinks(const List<DetectedLink>& links, const QString& text) {
    int end = 0;
    for (const Ref<DetectedLink>& ref : *links) {
        Require(bool(ref), "no null link", text);
        const DetectedLink& link = *ref;
        Require(link.Start >= end, "sorted and apart", text);
        Require(link.Length > 0 && link.End() <= text.size(), "inside the text", text);
        Require(link.Text == QStringView(text).sliced(link.Start, link.Length), "text at the span",
                text);
        Require(!link.Query.trimmed().isEmpty(), "query not blank", text);
        CheckMapSearchUrl(link.Query, text);
        end = link.End();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const QString text =
        input.Byte() % 2 == 0 ? input.Utf16Rest() : input.PiecesRest(AddressPieces);
    try {
        CheckLinks(AddressLinkifier::FindAddressLinks(text), text);
        CheckLinks(AddressLinkifier::FindLocationFieldLinks(text), text);
    } catch (const PatternError& error) {
        // No time-out is configured: an engine limit is a finding.
        Fail(error.what(), text);
    }
    return 0;
}
