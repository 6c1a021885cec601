#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace Brenvik::Testing {

// What a service peer answers: the nineteen API operations and the update manifest.
enum class ServiceOperation {
    GetStatus,
    SearchEntities,
    GetBrowseFacets,
    GetGroups,
    GetGroup,
    GetEntryDocument,
    SetGroupFollowed,
    SaveTags,
    RunBrowseAction,
    GetFeedItems,
    GetFeedItem,
    SaveFeedItemNote,
    VoteFeedItem,
    GetEntity,
    GetEntityForm,
    SaveEntityForm,
    SetEntityFollowed,
    RunEntityAction,
    RunSearchAction,
    GetUpdateManifest,
};

// The operation's name, also the key of its held replies.
QByteArray OperationName(ServiceOperation operation);

using QueryPairs = QList<std::pair<QString, QString>>;

// One request target read against the API's paths. Escaped pieces are decoded; raw pieces are
// kept as sent.
struct ServiceRoute {
    ServiceOperation Operation = ServiceOperation::GetStatus;
    QByteArray Method = {};         // the method the operation is called with
    bool TakesBody = false;         // PUT operations carry a JSON body, nothing else does
    QString Id = {};                // the escaped id segment, decoded
    int Number = 0;                 // entry number; search offset
    int Limit = 0;                  // search limit
    std::optional<bool> Flag = {};  // follow, reset and refresh flags; the first search filter
    std::optional<bool> Flag2 = {}; // the second search filter
    QString Raw = {};               // raw value: facet mode, vote text, location
    QueryPairs Query = {};          // list queries; the search's optional pieces by their keys
};

// The route of a raw target (path and query, still percent-encoded): none when the target is no
// API path; `malformed` is set when it is one but a piece of it is wrong (not escaped, not a
// number, a boolean other than True and False), with what was wrong.
std::optional<ServiceRoute> MatchRoute(QByteArrayView target, QString& malformed);

// Whether `text` holds only unreserved characters and well-formed %XX escapes.
bool IsEscapedDataString(QByteArrayView text);

} // namespace Brenvik::Testing
