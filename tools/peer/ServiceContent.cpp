/*
 * Answers service operations from records held in memory. Load or NumberedEntities fills the
 * content; Answer then switches on the route's operation, answers the simple ones itself and
 * passes searches, groups, feed items and entities to their own methods. A write copies the
 * record, changes the copy and puts it back, so later reads see the new value. Nothing here takes
 * a lock, so the caller must keep a write from overlapping other calls.
 */
#include "peer/ServiceContent.h"

#include "records/EntityPage.h"
#include "records/FeedItemDetail.h"
#include "records/FeedItemPage.h"
#include "records/FormValuesRequest.h"
#include "records/GroupPage.h"
#include "records/OperationResult.h"
#include "records/StringListRequest.h"
#include "records/TextValueRequest.h"
#include "wire/ApiProtocol.h"

#include <QDir>
#include <QFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace Brenvik::Testing {

namespace AP = ApiProtocol;

namespace {

// A page is at most this long, whatever size is asked for.
constexpr int MaxPageSize = 200;

// On failure `out` keeps its old value and `error` gets the path and the reason.
template <class T> bool ReadFile(const QString& path, Ref<T>& out, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + u": "_s + file.errorString();
        return false;
    }
    JsonResult<Ref<T>> read = ContractsJsonContext::Default().Read<Ref<T>>(file.readAll());
    // A file can parse and still hold JSON null. That counts as a failure, because callers
    // dereference the record without a check.
    if (!read.Ok() || !read.Value()) {
        error = path + u": "_s + (read.Ok() ? u"null"_s : read.Error());
        return false;
    }
    out = read.TakeValue();
    return true;
}

template <class T>
bool ReadFolder(const QString& folder, QList<std::pair<QString, Ref<T>>>& out, QString& error) {
    const QDir dir(folder);
    // Sorting by name fixes the order of the loaded lists, and with it the order of unsorted
    // replies. A folder that does not exist gives no names, so it reads as empty and not as an
    // error.
    const QStringList names = dir.entryList({u"*.json"_s}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        Ref<T> value;
        if (!ReadFile(dir.filePath(name), value, error))
            return false;
        // Drops the five characters of ".json": "g1-2.json" becomes "g1-2", which is the form
        // DocumentKey builds.
        out.append({name.chopped(5), value});
    }
    return true;
}

template <class T> Shared<QList<Ref<T>>> ListOf(QList<Ref<T>> items) {
    return Shared<QList<Ref<T>>>(std::move(items));
}

// The `offset` and `limit` window of `count` items, clamped to what exists.
std::pair<qsizetype, qsizetype> Window(qsizetype count, int offset, int limit) {
    // Clamping the offset to `count` keeps `count - first` from going negative. With 120 items,
    // offset 100 and limit 50 give {100, 20}, and offset 500 gives {120, 0}.
    const qsizetype first = std::clamp<qsizetype>(offset, 0, count);
    const qsizetype size = std::clamp<qsizetype>(limit, 0, MaxPageSize);
    return {first, std::min(size, count - first)};
}

// The first pair with the key wins. A missing key gives a null string, which callers tell apart
// from an empty one with isNull.
QString Value(const QueryPairs& pairs, QLatin1StringView key) {
    for (const auto& [name, value] : pairs)
        if (name == key)
            return value;
    return {};
}

// True when every white-space separated term of `search` occurs in one of `texts`.
bool MatchesSearch(const QString& search, const QStringList& texts) {
    // An empty search has no terms, and all_of over nothing is true, so every item matches. Terms
    // may be found in different texts: "park north" matches a title with "park" and an address
    // with "north".
    const QStringList terms = search.split(u' ', Qt::SkipEmptyParts);
    return std::all_of(terms.begin(), terms.end(), [&](const QString& term) {
        return std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
            return text.contains(term, Qt::CaseInsensitive);
        });
    });
}

// Turns a null array into an empty list, so callers can append it to their other texts unchecked.
QStringList Texts(const TextArray& array) {
    return array ? *array : QStringList();
}

// Offset and size of a list query; -1 in `offset` when one is not a number.
bool PageOf(const QueryPairs& query, int& offset, int& size) {
    // The flags start true because toInt runs only for a key that is present; missing keys mean
    // offset 0 and size 50. Text that is no number, or a negative number, makes the result false.
    bool offsetOk = true;
    bool sizeOk = true;
    const QString offsetText = Value(query, AP::PageOffsetKey);
    const QString sizeText = Value(query, AP::PageSizeKey);
    offset = offsetText.isNull() ? 0 : offsetText.toInt(&offsetOk);
    size = sizeText.isNull() ? 50 : sizeText.toInt(&sizeOk);
    return offsetOk && sizeOk && offset >= 0 && size >= 0;
}

// Items holds one window of the matches, while Total counts all of them, so a client can tell
// whether more pages follow.
template <class T> struct Page {
    QList<Ref<T>> Items;
    int Total = 0;
};

// The offset and size window of the items whose texts match the search key; none when the
// paging keys are not numbers. `entry` gives an item's record and its searched texts.
template <class T, class Source, class Entry>
std::optional<Page<T>> SearchPage(const QueryPairs& query, const QList<Source>& all, Entry entry) {
    int offset = 0;
    int size = 0;
    if (!PageOf(query, offset, size))
        return std::nullopt;
    const QString search = Value(query, AP::SearchKey);
    QList<Ref<T>> matches;
    for (const Source& source : all) {
        auto [record, texts] = entry(source);
        if (MatchesSearch(search, texts))
            matches.append(record);
    }
    // The window is cut after filtering, so the offset counts matches and not stored items. With
    // 120 matches, offset 100 and size 50, the page has 20 items and a Total of 120.
    const auto [first, count] = Window(matches.size(), offset, size);
    return Page<T>{matches.mid(first, count), int(matches.size())};
}

TestReply NotFound(const QString& id) {
    return ResultReply(404, u"항목을 찾을 수 없습니다: "_s + id);
}

TestReply BadRequest(const QString& what) {
    return ResultReply(400, u"요청이 올바르지 않습니다: "_s + what);
}

// None for a body that does not parse and for JSON null alike; callers turn both into a 400.
// Fields inside the record may still be null and need their own check.
template <class T> std::optional<T> ReadBody(const QByteArray& body) {
    JsonResult<Ref<T>> read = ContractsJsonContext::Default().Read<Ref<T>>(body);
    if (!read.Ok() || !read.Value())
        return std::nullopt;
    return *read.Value();
}

// Position of the first match, or -1. With duplicate ids only the first record is ever read or
// changed.
template <class T, class Predicate> qsizetype IndexOf(const QList<Ref<T>>& list, Predicate is) {
    const auto found = std::find_if(list.begin(), list.end(), is);
    return found == list.end() ? -1 : found - list.begin();
}

} // namespace

// `ok` is not derived from `status`: it defaults to false for the error replies, so a success
// reply has to pass true itself.
TestReply ResultReply(int status, const QString& message, bool ok) {
    return JsonReply(OperationResult{.Ok = ok, .Message = message}, status);
}

// Group "g1" and number 2 give "g1-2". Load takes its keys from file names, so a change of this
// format must be matched by the names in the documents folder.
QString ServiceContent::DocumentKey(const QString& groupId, int number) {
    return groupId + u'-' + QString::number(number);
}

ServiceContent ServiceContent::NumberedEntities(int count) {
    ServiceContent content;
    // With a count of 12, e0 has distance 12 and e11 has distance 1, and e11 wraps round to the
    // same category as e0.
    for (int i = 0; i < count; ++i)
        content.Entities.append(
            EntityDetail{.Entity = EntityInfo{.Id = u"e%1"_s.arg(i),
                                              .Category = EntityCategory(i % 11),
                                              .Title = u"장소 %1"_s.arg(i),
                                              .Distance = double(count - i)}});
    return content;
}

std::optional<ServiceContent> ServiceContent::Load(const QString& folder, QString& error) {
    ServiceContent content;
    const QDir dir(folder);
    Ref<FeedItemPage> feed;
    // The chain stops at the first file that fails, so `error` names that one. The content is
    // built in a local, and a failed load returns none of it.
    if (!ReadFile(dir.filePath(u"status.json"_s), content.Status, error) ||
        !ReadFile(dir.filePath(u"manifest.json"_s), content.Manifest, error) ||
        !ReadFile(dir.filePath(u"facets.json"_s), content.Facets, error) ||
        !ReadFile(dir.filePath(u"feed.json"_s), feed, error))
        return std::nullopt;
    if (feed->Items)
        content.FeedItems = *feed->Items;
    // A feed without categories gets an empty list, so FeedCategories is not null after a load.
    content.FeedCategories = feed->Categories ? feed->Categories : TextList::New();

    QList<std::pair<QString, Ref<EntityDetail>>> entities;
    QList<std::pair<QString, Ref<GroupDetail>>> groups;
    QList<std::pair<QString, Ref<EntryDocument>>> documents;
    if (!ReadFolder(dir.filePath(u"entities"_s), entities, error) ||
        !ReadFolder(dir.filePath(u"groups"_s), groups, error) ||
        !ReadFolder(dir.filePath(u"documents"_s), documents, error))
        return std::nullopt;
    for (const auto& [name, detail] : entities) {
        // Searches and id lookups dereference detail->Entity for every stored entity without a
        // check, so a detail lacking it must be refused here. The loop below does the same for
        // groups.
        if (!detail->Entity) {
            error = name + u": an entity detail without its entity"_s;
            return std::nullopt;
        }
        content.Entities.append(detail);
    }
    for (const auto& [name, detail] : groups) {
        if (!detail->Group) {
            error = name + u": a group detail without its group"_s;
            return std::nullopt;
        }
        content.Groups.append(detail);
    }
    for (const auto& [name, document] : documents)
        content.Documents.insert(name, document);
    return content;
}

TestReply ServiceContent::Answer(const ServiceRoute& route, const QByteArray& body) {
    switch (route.Operation) {
    case ServiceOperation::GetStatus:
        return JsonReply(Status);
    case ServiceOperation::GetUpdateManifest:
        return JsonReply(Manifest);
    case ServiceOperation::GetBrowseFacets:
        return JsonReply(Facets);
    case ServiceOperation::SearchEntities:
        return SearchEntities(route);
    case ServiceOperation::GetGroups:
        return GetGroups(route.Query);
    case ServiceOperation::GetGroup:
    case ServiceOperation::SetGroupFollowed:
        return AnswerGroup(route);
    case ServiceOperation::GetEntryDocument: {
        // A missing key gives a null document, which becomes a 404 naming the key.
        const Ref<EntryDocument> document = Documents.value(DocumentKey(route.Id, route.Number));
        return document ? JsonReply(document) : NotFound(DocumentKey(route.Id, route.Number));
    }
    case ServiceOperation::SaveTags: {
        const std::optional<StringListRequest> request = ReadBody<StringListRequest>(body);
        if (!request || !request->Topics)
            return BadRequest(u"주제 목록"_s);
        // The sent topics replace the saved list as a whole; they are not merged with it. The
        // other facets are carried over by the copy.
        BrowseFacets facets = *Facets;
        facets.SavedTopics = request->Topics;
        Facets = facets;
        return ResultReply(200, u"관심 주제 %1개를 저장했습니다."_s.arg(request->Topics->size()),
                           true);
    }
    // This action and the next only report success and leave the content as it is.
    case ServiceOperation::RunBrowseAction:
        return ResultReply(200, u"모임 목록을 새로 고쳤습니다."_s, true);
    case ServiceOperation::RunSearchAction:
        return ResultReply(200, u"검색 색인을 새로 만들었습니다."_s, true);
    case ServiceOperation::GetFeedItems:
        return GetFeedItems(route.Query);
    case ServiceOperation::GetFeedItem:
    case ServiceOperation::SaveFeedItemNote:
    case ServiceOperation::VoteFeedItem:
        return AnswerFeedItem(route, body);
    case ServiceOperation::GetEntity:
    case ServiceOperation::GetEntityForm:
    case ServiceOperation::SaveEntityForm:
    case ServiceOperation::SetEntityFollowed:
    case ServiceOperation::RunEntityAction:
        return AnswerEntity(route, body);
    }
    // Reached by an operation that no case lists; the 400 names it.
    return BadRequest(QString::fromLatin1(OperationName(route.Operation)));
}

TestReply ServiceContent::SearchEntities(const ServiceRoute& route) const {
    // The pieces carry one more character at each end than the query key, so both are cut off
    // before the lookup.
    const QString search = Value(route.Query, AP::SearchQueryPiece.sliced(1).chopped(1));
    const QString categories = Value(route.Query, AP::SearchCategoriesPiece.sliced(1).chopped(1));
    const QString place = Value(route.Query, AP::SearchOverridePiece.sliced(1).chopped(1));
    const QString near = Value(route.Query, AP::SearchLocationPiece.sliced(1).chopped(1));
    // Empty parts are skipped, so a missing or empty category text gives an empty list, which
    // means no category filter.
    const QStringList wanted = categories.split(AP::SearchCategorySeparator, Qt::SkipEmptyParts);

    QList<Ref<EntityInfo>> matches;
    for (const Ref<EntityDetail>& detail : Entities) {
        const EntityInfo& entity = *detail->Entity;
        // A missing Flag counts as true and a missing Flag2 as false. So marked entities are left
        // out only when Flag is explicitly false, and entities without a form only when Flag2 is
        // explicitly true.
        if ((!route.Flag.value_or(true) && entity.IsMarked) ||
            (route.Flag2.value_or(false) && !entity.HasForm) ||
            (!wanted.isEmpty() && !wanted.contains(EnumText(entity.Category))) ||
            !MatchesSearch(search, QStringList{entity.Title, entity.Address, entity.Subtitle,
                                               entity.ShortDescription} +
                                       Texts(entity.Keywords) + Texts(entity.TagNames)))
            continue;
        matches.append(detail->Entity);
    }
    // Either key being present turns on the sort. Its text does not affect the order, because the
    // sort uses the distances stored in the records.
    const bool byDistance = !place.isNull() || !near.isNull();
    if (byDistance)
        std::stable_sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
            // An entity without a distance counts as 1e9 and so goes behind those with smaller
            // ones. The stable sort keeps ties in stored order.
            return a->Distance.value_or(1e9) < b->Distance.value_or(1e9);
        });
    // Paging comes from the route here, not from PageOf, so a negative offset is clamped to 0 and
    // not answered with a 400.
    const auto [first, count] = Window(matches.size(), route.Number, route.Limit);
    // When both keys are given, the notice names the place and ignores the location. Without
    // either it stays null.
    QString notice;
    if (!place.isNull())
        notice = u"'%1' 기준 거리순입니다."_s.arg(place);
    else if (!near.isNull())
        notice = u"현재 위치 기준 거리순입니다."_s;
    return JsonReply(EntityPage{.Items = ListOf(matches.mid(first, count)),
                                .Total = int(matches.size()),
                                .Notice = notice});
}

TestReply ServiceContent::GetGroups(const QueryPairs& query) const {
    const std::optional<Page<GroupInfo>> page =
        SearchPage<GroupInfo>(query, Groups, [](const auto& detail) {
            const GroupInfo& group = *detail->Group;
            // The page lists the inner group record, not the whole detail; that is what GetGroup
            // returns.
            return std::pair(detail->Group, QStringList{group.GroupName, group.Title, group.Region,
                                                        group.Subtitle} +
                                                Texts(group.Topics));
        });
    if (!page)
        return BadRequest(u"쪽 번호"_s);
    return JsonReply(GroupPage{.Items = ListOf(page->Items), .Total = page->Total});
}

TestReply ServiceContent::AnswerGroup(const ServiceRoute& route) {
    const qsizetype index = IndexOf(
        Groups, [&](const Ref<GroupDetail>& detail) { return detail->Group->Id == route.Id; });
    if (index < 0)
        return NotFound(route.Id);
    if (route.Operation == ServiceOperation::GetGroup)
        return JsonReply(Groups[index]);
    // The change goes from the inside out: copy the group, set it in a copy of the detail, then
    // store the detail. A missing Flag means unfollow.
    GroupInfo group = *Groups[index]->Group;
    group.IsFollowed = route.Flag.value_or(false);
    GroupDetail detail = *Groups[index];
    detail.Group = group;
    Groups[index] = detail;
    return ResultReply(200,
                       group.IsFollowed
                           ? u"'%1' 모임을 팔로우합니다."_s.arg(group.GroupName)
                           : u"'%1' 모임 팔로우를 그만두었습니다."_s.arg(group.GroupName),
                       true);
}

TestReply ServiceContent::GetFeedItems(const QueryPairs& query) const {
    const std::optional<Page<FeedItem>> page =
        SearchPage<FeedItem>(query, FeedItems, [](const auto& item) {
            return std::pair(item,
                             QStringList{item->Name, item->Summary, item->MetaText1, item->Type} +
                                 Texts(item->Tags));
        });
    if (!page)
        return BadRequest(u"쪽 번호"_s);
    // The categories are the full stored list, whatever the search matched.
    return JsonReply(FeedItemPage{
        .Items = ListOf(page->Items), .Total = page->Total, .Categories = FeedCategories});
}

TestReply ServiceContent::AnswerFeedItem(const ServiceRoute& route, const QByteArray& body) {
    const qsizetype index =
        IndexOf(FeedItems, [&](const Ref<FeedItem>& item) { return item->Id == route.Id; });
    if (index < 0)
        return NotFound(route.Id);
    // Refers to the list slot, so it shows the new record once the slot is assigned. Both writes
    // below build their copy from the old record before that happens.
    const Ref<FeedItem>& item = FeedItems[index];
    switch (route.Operation) {
    case ServiceOperation::SaveFeedItemNote: {
        const std::optional<TextValueRequest> request = ReadBody<TextValueRequest>(body);
        if (!request)
            return BadRequest(u"메모"_s);
        // A null note is accepted and clears the stored one; only an unreadable body gets a 400.
        FeedItems[index] = item.With([&](FeedItem& copy) { copy.Note = request->Note; });
        return ResultReply(
            200, request->Note.isNull() ? u"메모를 지웠습니다."_s : u"메모를 저장했습니다."_s,
            true);
    }
    case ServiceOperation::VoteFeedItem: {
        const auto vote = std::find_if(VoteValues.begin(), VoteValues.end(),
                                       [&](const auto& entry) { return entry.first == route.Raw; });
        if (vote == VoteValues.end())
            return BadRequest(u"알 수 없는 투표 값 "_s + route.Raw);
        FeedItems[index] = item.With([&](FeedItem& copy) {
            // Takes back the old vote while adding the new one, so MyVote must be updated after
            // the score. With score 10 and an earlier vote of 1, a vote of -1 gives 10 + (-1 - 1)
            // = 8, and repeating it adds 0.
            copy.Score += vote->second - copy.MyVote;
            copy.MyVote = vote->second;
        });
        return ResultReply(200, u"투표를 반영했습니다."_s, true);
    }
    default: {
        QList<Ref<EntityInfo>> related;
        // Related entities are found by their ParentId on each read, in stored order, so no
        // separate list has to be kept in step.
        for (const Ref<EntityDetail>& detail : Entities)
            if (detail->Entity->ParentId == item->Id)
                related.append(detail->Entity);
        return JsonReply(FeedItemDetail{.Item = item, .Entities = ListOf(related)});
    }
    }
}

TestReply ServiceContent::AnswerEntity(const ServiceRoute& route, const QByteArray& body) {
    const qsizetype index = IndexOf(
        Entities, [&](const Ref<EntityDetail>& detail) { return detail->Entity->Id == route.Id; });
    if (index < 0)
        return NotFound(route.Id);
    // A working copy: changes to it count only once it is assigned back to Entities[index].
    EntityDetail detail = *Entities[index];
    switch (route.Operation) {
    case ServiceOperation::GetEntity:
        return JsonReply(detail);
    case ServiceOperation::SetEntityFollowed: {
        EntityInfo entity = *detail.Entity;
        entity.IsFollowed = route.Flag.value_or(false);
        detail.Entity = entity;
        Entities[index] = detail;
        return ResultReply(
            200, entity.IsFollowed ? u"팔로우합니다."_s : u"팔로우를 그만두었습니다."_s, true);
    }
    case ServiceOperation::RunEntityAction:
        return ResultReply(200, u"'%1'에 작업을 요청했습니다."_s.arg(detail.Entity->Title), true);
    default:
        break;
    }
    // Only reading and saving the form get this far; an entity without a form answers both with a
    // 404.
    if (!detail.Form)
        return NotFound(route.Id + u" 양식"_s);
    EntityForm form = *detail.Form;
    // A form without a field list is treated as having none, so saving any value to it ends in the
    // unknown-field 400.
    QList<Ref<FormField>> fields = form.Fields ? *form.Fields : QList<Ref<FormField>>();
    if (route.Operation == ServiceOperation::GetEntityForm) {
        if (!route.Flag.value_or(false))
            return JsonReply(detail.Form);
        // With Flag set, the reply has every value blanked. Only local copies change, so the
        // stored values remain for the next read.
        for (Ref<FormField>& field : fields)
            field = field.With([](FormField& copy) { copy.Value = QString(); });
        form.Fields = ListOf(fields);
        return JsonReply(form);
    }
    const std::optional<FormValuesRequest> request = ReadBody<FormValuesRequest>(body);
    if (!request || !request->Fields)
        return BadRequest(u"양식 값"_s);
    // Values are applied to the local list, so an unknown id part way through returns with nothing
    // stored. Fields that were not sent keep their values, and if an id is sent twice the later
    // value wins.
    for (const Ref<FormField>& sent : *request->Fields) {
        const qsizetype at =
            IndexOf(fields, [&](const Ref<FormField>& field) { return field->Id == sent->Id; });
        if (at < 0)
            return BadRequest(u"알 수 없는 항목 "_s + sent->Id);
        fields[at] = fields[at].With([&](FormField& copy) { copy.Value = sent->Value; });
    }
    // Reached only when every sent id was known; the assignments below store the whole form at
    // once, and the reply shows it as saved.
    form.Fields = ListOf(fields);
    detail.Form = form;
    Entities[index] = detail;
    return JsonReply(form);
}

} // namespace Brenvik::Testing
