#pragma once

#include "peer/ServiceRoute.h"
#include "peer/TestHttpServer.h"
#include "records/BrowseFacets.h"
#include "records/EntityDetail.h"
#include "records/EntryDocument.h"
#include "records/FeedItem.h"
#include "records/GroupDetail.h"
#include "records/ServerStatus.h"
#include "records/UpdateManifest.h"
#include "wire/ApiProtocol.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace Brenvik::Testing {

// What a service peer serves and what its write operations change: the status, the feed, the
// entities with their forms, the groups with their entry documents, the browse facets and the
// update manifest. A peer holds one and answers every operation from it.
struct ServiceContent {
    Ref<ServerStatus> Status = ServerStatus{.DisplayName = QStringLiteral("테스트 서버")};
    Ref<UpdateManifest> Manifest =
        UpdateManifest{.MinimumVersion = QStringLiteral("0.0.0"),
                       .DownloadUrl = QStringLiteral("https://example.com/brenvik/download")};
    Ref<BrowseFacets> Facets = BrowseFacets{};
    QList<Ref<FeedItem>> FeedItems;
    TextList FeedCategories = TextList::New();
    QList<Ref<EntityDetail>> Entities;
    QList<Ref<GroupDetail>> Groups;
    QHash<QString, Ref<EntryDocument>> Documents; // by DocumentKey

    static QString DocumentKey(const QString& groupId, int number);

    // Reads a content folder: status.json, manifest.json, facets.json, feed.json (a feed page:
    // its items and categories), entities/*.json (entity details), groups/*.json (group details)
    // and documents/<group id>-<entry number>.json, each through the contract JSON. None, with
    // the file and the reader's error in `error`, when a file is missing or does not read.
    static std::optional<ServiceContent> Load(const QString& folder, QString& error);

    // `count` entities "e0", "e1", ... titled "장소 0", ..., their categories in turn and their
    // distances falling from `count` to 1, so that a distance sort reverses them.
    static ServiceContent NumberedEntities(int count);

    // Answers one operation of a request that passed the peer's checks; `body` is the request's
    // JSON body (PUT operations). Write operations change the content.
    TestReply Answer(const ServiceRoute& route, const QByteArray& body);

    // The vote texts that the vote operation accepts, with the vote each one stands for: the
    // app's by default.
    QList<std::pair<QString, int>> VoteValues{{ApiProtocol::UpvoteValue, 1},
                                              {ApiProtocol::DownvoteValue, -1},
                                              {ApiProtocol::NoVoteValue, 0}};

private:
    TestReply SearchEntities(const ServiceRoute& route) const;
    TestReply GetGroups(const QueryPairs& query) const;
    TestReply AnswerGroup(const ServiceRoute& route);
    TestReply GetFeedItems(const QueryPairs& query) const;
    TestReply AnswerFeedItem(const ServiceRoute& route, const QByteArray& body);
    TestReply AnswerEntity(const ServiceRoute& route, const QByteArray& body);
};

// A JSON reply of a registered record (or collection).
template <class T> TestReply JsonReply(const T& value, int status = 200);
// {"ok": ok, "message": message} under `status`.
TestReply ResultReply(int status, const QString& message, bool ok = false);

} // namespace Brenvik::Testing

#include "json/ContractsJsonContext.h"

template <class T>
Brenvik::Testing::TestReply Brenvik::Testing::JsonReply(const T& value, int status) {
    return TestReply::Json(ContractsJsonContext::Default().Write(value).Value(), status);
}
