// libFuzzer target for the small parsers: base64url round trips, token lists, and version
// parsing and comparison (a total order: reflexive, antisymmetric, transitive).

#include "fuzz/FuzzInput.h"
#include "security/Base64Url.h"
#include "security/TokenList.h"
#include "updates/UpdateChecker.h"

using namespace Brenvik;
using namespace Brenvik::Fuzz;
using namespace Qt::StringLiterals;

namespace {

void CheckBase64Url(FuzzInput& input) {
    const QByteArrayView bytes = input.Rest();
    const QString text = QString::fromLatin1(bytes);
    const QString encoded = Base64Url::Base64UrlEncode(bytes);
    Require(!encoded.contains(u'=') && !encoded.contains(u'+') && !encoded.contains(u'/'),
            "URL-safe and unpadded", text);
    // Blank text decodes to none.
    const std::optional<QByteArray> back = Base64Url::Base64UrlDecode(encoded);
    Require(bytes.isEmpty() ? !back : back == bytes.toByteArray(), "round trip", text);
    if (const std::optional<QByteArray> decoded = Base64Url::Base64UrlDecode(text))
        Require(Base64Url::Base64UrlDecode(Base64Url::Base64UrlEncode(*decoded)) == decoded,
                "decoded text encodes back", text);
    const std::optional<QByteArray> unpadded = Base64Url::DecodeUnpadded(bytes.toByteArray());
    if (unpadded && !text.trimmed().isEmpty() && text.trimmed() == text)
        Require(Base64Url::Base64UrlDecode(text) == unpadded, "both decoders agree", text);
}

void CheckTokens(FuzzInput& input) {
    const QString existing = QString::fromUtf8(input.Field('\0'));
    const QString text = input.Utf16Rest();
    const QStringList tokens = TokenList::SplitTokens(text);
    for (const QString& token : tokens) {
        Require(!token.isEmpty() && token == token.trimmed(), "tokens trimmed, never empty", text);
        for (const QChar separator : TokenList::Separators)
            Require(!token.contains(separator), "no separator inside a token", text);
    }
    QStringList collection = TokenList::SplitTokens(existing);
    const QStringList before = collection;
    const bool added = TokenList::AddTokens(collection, text);
    Require(added == (collection.size() > before.size()) &&
                collection.first(before.size()) == before,
            "tokens only appended, reported", text);
    for (const QString& token : tokens)
        Require(collection.contains(token, Qt::CaseInsensitive), "every token present", text);
    Require(!TokenList::AddTokens(collection, text), "adding again adds nothing", text);
    const QString joined = TokenList::JoinTokens(before, text);
    Require(joined.isNull() == (before.isEmpty() && tokens.isEmpty()), "none only when empty",
            text);
}

void CheckVersions(FuzzInput& input) {
    const QString a = QString::fromUtf8(input.Field('\n'));
    const QString b = QString::fromUtf8(input.Field('\n'));
    const QString c = input.Utf8Rest();
    const QString shown = a + u'\n' + b + u'\n' + c;
    const auto compare = UpdateChecker::CompareVersions;
    for (const QString* x : {&a, &b, &c}) {
        Require(compare(*x, *x) == 0, "reflexive", shown);
        UpdateChecker::ParseVersion(*x);
    }
    for (const auto& [x, y] : {std::pair{&a, &b}, std::pair{&b, &c}, std::pair{&a, &c}}) {
        const int r = compare(*x, *y);
        Require(r >= -1 && r <= 1 && r == -compare(*y, *x), "antisymmetric", shown);
    }
    const int ab = compare(a, b);
    const int bc = compare(b, c);
    if (ab == bc || bc == 0)
        Require(compare(a, c) == ab, "transitive", shown);
    else if (ab == 0)
        Require(compare(a, c) == bc, "transitive", shown);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    switch (input.Byte() % 3) {
    case 0:
        CheckBase64Url(input);
        break;
    case 1:
        CheckTokens(input);
        break;
    default:
        CheckVersions(input);
    }
    return 0;
}
