/*
 * Turns a raw request target into a ServiceRoute by reading it from front to back against the
 * fixed pieces of ApiProtocol. MatchRoute tries whole fixed paths, then prefixes, and passes one
 * TargetCursor on to the matcher for that prefix, while a PieceReader checks and decodes the
 * values. There are two kinds of failure: no route for an unknown shape, and a route plus a fault
 * text for a known shape with a bad value. Reading therefore goes on after a fault, with
 * placeholder values in the route.
 */
#include "peer/ServiceRoute.h"

#include "wire/ApiProtocol.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace Brenvik::Testing {

namespace AP = ApiProtocol;

namespace {

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Percent escapes are undone before UTF-8 is read, because one character can span several escapes:
// '%C3%A9' is two bytes but the single letter é.
QString Decoded(QByteArrayView escaped) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(escaped.toByteArray()));
}

// Reads a target from the front, one expected piece at a time.
class TargetCursor {
public:
    explicit TargetCursor(QByteArrayView target)
        : rest_(target) {}

    bool AtEnd() const { return rest_.isEmpty(); }

    // Consumes the literal on a match and leaves rest_ untouched otherwise, so a chain of else-ifs
    // can try one literal after another from the same place.
    bool Take(QLatin1StringView literal) {
        const QByteArrayView bytes(literal.data(), literal.size());
        if (!rest_.startsWith(bytes))
            return false;
        rest_ = rest_.sliced(bytes.size());
        return true;
    }

    // Up to the next byte of `stops` (or the end).
    QByteArrayView Until(QByteArrayView stops) {
        // The stop byte is not consumed: from '10&x=5' QueryValue returns '10' and leaves '&x=5',
        // so the next literal has to include its own separator. Without a stop byte the piece runs
        // to the end, and it may be empty.
        qsizetype end = 0;
        while (end < rest_.size() && !stops.contains(rest_[end]))
            ++end;
        const QByteArrayView piece = rest_.first(end);
        rest_ = rest_.sliced(end);
        return piece;
    }

    QByteArrayView Segment() { return Until("/?#"); }
    QByteArrayView QueryValue() { return Until("&#"); }
    QByteArrayView Rest() {
        const QByteArrayView rest = rest_;
        rest_ = {};
        return rest;
    }

private:
    // A view into the caller's bytes, which must outlive the cursor and the pieces it hands out.
    QByteArrayView rest_;
};

// Collects what is wrong with a target while its pieces are read; the first fault is kept.
class PieceReader {
public:
    explicit PieceReader(QString& malformed)
        : malformed_(malformed) {}

    bool Fail(const QString& what) {
        if (malformed_.isNull())
            malformed_ = what;
        return false;
    }

    // An empty piece passes and decodes to an empty string; Id refuses that case before it calls
    // this.
    std::optional<QString> Escaped(QByteArrayView piece, QLatin1StringView what) {
        if (!IsEscapedDataString(piece)) {
            Fail(what + " is not escaped as a URI data string"_L1);
            return std::nullopt;
        }
        return Decoded(piece);
    }

    std::optional<QString> Id(QByteArrayView piece) {
        if (piece.isEmpty()) {
            Fail(u"empty id"_s);
            return std::nullopt;
        }
        return Escaped(piece, "id"_L1);
    }

    // toInt reports overflow, so 2147483648 is refused, but it would take a sign; the digit test
    // refuses '-5' and '+5'. Leading zeros are allowed: '007' gives 7.
    std::optional<int> Number(QByteArrayView piece, QLatin1StringView what) {
        bool ok = false;
        const int value = piece.toInt(&ok);
        if (!ok || piece.isEmpty() ||
            !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            Fail(what + " is not a decimal number"_L1);
            return std::nullopt;
        }
        return value;
    }

    std::optional<bool> Boolean(QByteArrayView piece, QLatin1StringView what) {
        if (piece == QByteArrayView(AP::TrueText.data(), AP::TrueText.size()))
            return true;
        if (piece == QByteArrayView(AP::FalseText.data(), AP::FalseText.size()))
            return false;
        Fail(what + " is neither True nor False"_L1);
        return std::nullopt;
    }

private:
    // Refers to the string MatchRoute was given, so a fault noted here reaches its caller
    // directly. It must start out null, as Fail writes only to a null string.
    QString& malformed_;
};

ServiceRoute Route(ServiceOperation operation, QByteArray method, bool takesBody = false) {
    return ServiceRoute{
        .Operation = operation, .Method = std::move(method), .TakesBody = takesBody};
}

// key=value pairs joined by '&'; keys raw, values escaped.
std::optional<QueryPairs> ReadQuery(QByteArrayView query, PieceReader& reader) {
    QueryPairs pairs;
    // No query is no fault. Within one, an empty item is: 'a=1&&b=2' and a trailing '&' are both
    // refused, as is '=5'. 'a=' gives an empty value, and 'a=b=c' fails because the second '=' is
    // not escaped.
    if (query.isEmpty())
        return pairs;
    for (const QByteArray& item : query.toByteArray().split('&')) {
        const qsizetype separator = item.indexOf('=');
        if (separator <= 0) {
            reader.Fail(u"query item without key and value"_s);
            return std::nullopt;
        }
        const std::optional<QString> value =
            reader.Escaped(item.sliced(separator + 1), "query value"_L1);
        if (!value)
            return std::nullopt;
        pairs.append({QString::fromLatin1(item.first(separator)), *value});
    }
    return pairs;
}

// The search's fixed head, then its optional pieces in their order, each up to the next '&'.
ServiceRoute MatchSearch(TargetCursor& cursor, PieceReader& reader) {
    // Returns a route whatever goes wrong, since the start of the target already names the
    // operation. After a missing piece the later ones usually fail too, but the first fault is the
    // one kept.
    ServiceRoute route = Route(ServiceOperation::SearchEntities, "GET");
    route.Number = reader.Number(cursor.QueryValue(), "offset"_L1).value_or(0);
    if (!cursor.Take(AP::SearchLimitPiece))
        reader.Fail(u"search without its limit piece"_s);
    route.Limit = reader.Number(cursor.QueryValue(), "limit"_L1).value_or(0);
    if (!cursor.Take(AP::SearchFirstFilterPiece))
        reader.Fail(u"search without its first filter"_s);
    route.Flag = reader.Boolean(cursor.QueryValue(), "first filter"_L1);
    if (!cursor.Take(AP::SearchSecondFilterPiece))
        reader.Fail(u"search without its second filter"_s);
    route.Flag2 = reader.Boolean(cursor.QueryValue(), "second filter"_L1);

    struct OptionalPiece {
        QLatin1StringView Piece;
        bool Escaped;
    };
    // The array order is the order required in the target, and each piece is tried once. An absent
    // piece is skipped; one that comes too early for its place is left unread and caught by the
    // AtEnd test below. Pieces marked false are stored as sent, without an escape check or
    // decoding.
    constexpr std::array<OptionalPiece, 5> pieces{{{AP::SearchOverridePiece, true},
                                                   {AP::SearchQueryPiece, true},
                                                   {AP::SearchCategoriesPiece, false},
                                                   {AP::SearchSortPiece, false},
                                                   {AP::SearchLocationPiece, false}}};
    for (const OptionalPiece& piece : pieces) {
        if (!cursor.Take(piece.Piece))
            continue;
        const QByteArrayView value = cursor.QueryValue();
        const QString key = QString(piece.Piece).sliced(1).chopped(1); // between '&' and '='
        if (!piece.Escaped)
            route.Query.append({key, QString::fromUtf8(value)});
        else if (const std::optional<QString> decoded = reader.Escaped(value, "search value"_L1))
            route.Query.append({key, *decoded});
    }
    if (!cursor.AtEnd())
        reader.Fail(u"search pieces out of order or unknown"_s);
    return route;
}

std::optional<ServiceRoute> MatchGroup(TargetCursor& cursor, PieceReader& reader) {
    // The id is read before the shape is known. If the rest fits no shape the result is no route,
    // even when the id was faulty too. An escaped slash does not end the segment: 'a%2Fb' gives
    // the id 'a/b'.
    const std::optional<QString> id = reader.Id(cursor.Segment());
    ServiceRoute route;
    if (cursor.AtEnd()) {
        route = Route(ServiceOperation::GetGroup, "GET");
    } else if (cursor.Take(AP::GroupLocationPiece)) {
        route = Route(ServiceOperation::GetGroup, "GET");
        route.Raw = QString::fromUtf8(cursor.Rest());
        route.Flag = true; // a location was given, maybe empty
    } else if (cursor.Take(AP::EntryInfix)) {
        route = Route(ServiceOperation::GetEntryDocument, "GET");
        route.Number = reader.Number(cursor.Segment(), "entry number"_L1).value_or(0);
        if (!cursor.Take(AP::EntryDocumentSuffix) || !cursor.AtEnd())
            reader.Fail(u"entry document path without its suffix"_s);
    } else if (cursor.Take(AP::FollowInfix)) {
        // Rest takes everything that is left, so any text after the flag makes it neither True nor
        // False.
        route = Route(ServiceOperation::SetGroupFollowed, "POST");
        route.Flag = reader.Boolean(cursor.Rest(), "follow flag"_L1);
    } else {
        return std::nullopt;
    }
    route.Id = id.value_or(QString());
    return route;
}

std::optional<ServiceRoute> MatchItem(TargetCursor& cursor, PieceReader& reader) {
    const std::optional<QString> id = reader.Id(cursor.Segment());
    ServiceRoute route;
    if (cursor.AtEnd()) {
        route = Route(ServiceOperation::GetFeedItem, "GET");
        // Both forms are the same operation; Flag tells the plain read from the refresh.
        route.Flag = false;
    } else if (cursor.Take(AP::ItemRefreshSuffix) && cursor.AtEnd()) {
        route = Route(ServiceOperation::GetFeedItem, "GET");
        route.Flag = true;
    } else if (cursor.Take(AP::ItemNoteSuffix) && cursor.AtEnd()) {
        route = Route(ServiceOperation::SaveFeedItemNote, "PUT", true);
    } else if (cursor.Take(AP::ItemVoteInfix)) {
        route = Route(ServiceOperation::VoteFeedItem, "POST");
        // Kept as sent: no check or decoding happens here, so a bad vote value does not make the
        // target malformed.
        route.Raw = QString::fromUtf8(cursor.Rest());
    } else {
        return std::nullopt;
    }
    route.Id = id.value_or(QString());
    return route;
}

std::optional<ServiceRoute> MatchEntity(TargetCursor& cursor, PieceReader& reader) {
    const std::optional<QString> id = reader.Id(cursor.Segment());
    ServiceRoute route;
    if (cursor.AtEnd()) {
        route = Route(ServiceOperation::GetEntity, "GET");
    } else if (cursor.Take(AP::EntityFormInfix)) {
        route = Route(ServiceOperation::GetEntityForm, "POST");
        route.Flag = reader.Boolean(cursor.Rest(), "form flag"_L1);
    } else if (cursor.Take(AP::EntityFormSaveSuffix) && cursor.AtEnd()) {
        route = Route(ServiceOperation::SaveEntityForm, "PUT", true);
    } else if (cursor.Take(AP::FollowInfix)) {
        route = Route(ServiceOperation::SetEntityFollowed, "POST");
        route.Flag = reader.Boolean(cursor.Rest(), "follow flag"_L1);
    } else if (cursor.Take(AP::EntityActionSuffix) && cursor.AtEnd()) {
        // A POST without a body; in this group SaveEntityForm alone takes one.
        route = Route(ServiceOperation::RunEntityAction, "POST");
    } else {
        return std::nullopt;
    }
    route.Id = id.value_or(QString());
    return route;
}

// The part of a fixed path before its query: "/api/browsing?" gives "/api/browsing".
QLatin1StringView PathPart(QLatin1StringView fixed) {
    const qsizetype query = fixed.indexOf(u'?');
    return query < 0 ? fixed : fixed.first(query);
}

// Compares the whole target, so a fixed path followed by a query does not match here. The groups
// entry covers the path without its '?'; with a query it is handled by the prefix in MatchRoute.
std::optional<ServiceRoute> MatchExact(QByteArrayView target) {
    struct Fixed {
        QLatin1StringView Path;
        ServiceOperation Operation;
        const char* Method;
        bool TakesBody;
    };
    const std::array<Fixed, 5> fixed{{
        {AP::StatusPath, ServiceOperation::GetStatus, "GET", false},
        {AP::SaveTagsPath, ServiceOperation::SaveTags, "PUT", true},
        {AP::BrowseActionPath, ServiceOperation::RunBrowseAction, "POST", false},
        {AP::SearchActionPath, ServiceOperation::RunSearchAction, "POST", false},
        {PathPart(AP::GroupsPath), ServiceOperation::GetGroups, "GET", false},
    }};
    for (const Fixed& entry : fixed)
        if (target == QByteArrayView(entry.Path.data(), entry.Path.size()))
            return Route(entry.Operation, entry.Method, entry.TakesBody);
    return std::nullopt;
}

} // namespace

// The enum value is the index, so the names must stand in the order of ServiceOperation, and a new
// operation needs both a name and a larger array size. There is no range check. The peer's holds
// use these names as keys, so they must stay distinct.
QByteArray OperationName(ServiceOperation operation) {
    static constexpr std::array<const char*, 20> names{
        "GetStatus",         "SearchEntities",   "GetBrowseFacets",  "GetGroups",
        "GetGroup",          "GetEntryDocument", "SetGroupFollowed", "SaveTags",
        "RunBrowseAction",   "GetFeedItems",     "GetFeedItem",      "SaveFeedItemNote",
        "VoteFeedItem",      "GetEntity",        "GetEntityForm",    "SaveEntityForm",
        "SetEntityFollowed", "RunEntityAction",  "RunSearchAction",  "GetUpdateManifest"};
    return names[size_t(operation)];
}

// Checks form only, not whether the decoded bytes are valid UTF-8. In 'a%20b' the '%' at index 1
// moves i to 3 and the loop goes on at 'b'; in 'a%2' index 3 is past the end, so it fails. Empty
// text passes.
bool IsEscapedDataString(QByteArrayView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsUnreserved(text[i]))
            continue;
        if (text[i] != '%' || i + 2 >= text.size() || !IsHexDigit(text[i + 1]) ||
            !IsHexDigit(text[i + 2]))
            return false;
        i += 2;
    }
    return true;
}

std::optional<ServiceRoute> MatchRoute(QByteArrayView target, QString& malformed) {
    // Clears whatever an earlier call left, since a null string means no fault. Callers have to
    // look at both results: a returned route may still come with a fault text.
    malformed = QString();
    PieceReader reader(malformed);
    if (auto exact = MatchExact(target))
        return exact;

    TargetCursor cursor(target);
    std::optional<ServiceRoute> route;
    if (cursor.Take(AP::SearchStart)) {
        route = MatchSearch(cursor, reader);
    } else if (cursor.Take(AP::GroupsPath)) {
        route = Route(ServiceOperation::GetGroups, "GET");
        if (auto query = ReadQuery(cursor.Rest(), reader))
            route->Query = *query;
    } else if (cursor.Take(AP::FeedItemsPath)) {
        route = Route(ServiceOperation::GetFeedItems, "GET");
        if (auto query = ReadQuery(cursor.Rest(), reader))
            route->Query = *query;
    } else if (target == QByteArrayView(PathPart(AP::FeedItemsPath).data(),
                                        PathPart(AP::FeedItemsPath).size())) {
        // The bare path is the same operation with no query pairs; the prefix above matches only
        // when the '?' is there.
        route = Route(ServiceOperation::GetFeedItems, "GET");
    } else if (cursor.Take(AP::BrowseFacetsPath)) {
        route = Route(ServiceOperation::GetBrowseFacets, "GET");
        // The query is handed on undecoded and unchecked, so this route does not report a
        // malformed target.
        route->Raw = QString::fromUtf8(cursor.Rest());
    } else if (cursor.Take(AP::GroupPrefix)) {
        route = MatchGroup(cursor, reader);
    } else if (cursor.Take(AP::ItemPrefix)) {
        route = MatchItem(cursor, reader);
    } else if (cursor.Take(AP::EntityPrefix)) {
        route = MatchEntity(cursor, reader);
    }
    return route;
}

} // namespace Brenvik::Testing
