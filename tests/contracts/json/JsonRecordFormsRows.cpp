// The data tables of JsonRecordFormsTest, kept apart from the test class so that moc never
// has to read the JSON literals.

#include "JsonRecordFormsRows.h"

#include "json/ContractsJsonContext.h"
#include <QTest>

using namespace Brenvik;

namespace {

const ContractsJsonContext& Json() {
    return ContractsJsonContext::Default();
}

QString T(const char* text) {
    return QString::fromUtf8(text);
}

template <class R> QByteArray Written(const R& record) {
    const JsonResult<QByteArray> written = Json().Write(record);
    return written.Ok() ? written.Value() : "error: " + written.Error().toUtf8();
}

void Row(const char* name, QByteArray written, QByteArray expected) {
    QTest::newRow(name) << written << expected;
}

template <class R> QByteArray ReadAndWrite(const QByteArray& input) {
    const JsonResult<Ref<R>> read = Json().Read<Ref<R>>(input);
    if (!read.Ok())
        return "error: " + read.Error().toUtf8();
    return Written(read.Value());
}

template <class R> void Read(const char* name, QByteArray input, QByteArray expected) {
    QTest::newRow(name) << ReadAndWrite<R>(input) << expected;
}

const QDateTime Seoul(QDate(2026, 3, 1), QTime(9, 30), Qt::OffsetFromUTC, 9 * 3600);

List<IdNamePair> Pairs() {
    return List<IdNamePair>(
        QList<Ref<IdNamePair>>{Ref<IdNamePair>(IdNamePair{T("k1"), T("한강")}), nullptr});
}

} // namespace

void AddRecordWriteRows() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");

    Row("UpdateManifest",
        Written(UpdateManifest{
            true, false, T("1.2"), T("1.4"), QString(), T("https://d.example/a.apk"), {}, 7}),
        R"({"required":true,"reservedFlag":false,"minimumVersion":"1.2","latestVersion":"1.4","message":null,"downloadUrl":"https://d.example/a.apk","storeUrl":null,"reservedNumber":7,"reservedText1":null,"reservedText2":null,"reservedText3":null})");
    Row("CachedUpdateManifest", Written(CachedUpdateManifest{T("1.0.3"), UpdateManifest{}}),
        R"({"version":"1.0.3","content":{"required":false,"reservedFlag":false,"minimumVersion":null,"latestVersion":null,"message":null,"downloadUrl":null,"storeUrl":null,"reservedNumber":null,"reservedText1":null,"reservedText2":null,"reservedText3":null}})");
    Row("CachedUpdateManifest without manifest", Written(CachedUpdateManifest{}),
        R"({"version":null,"content":null})");
    Row("EnvelopeRequest",
        Written(EnvelopeRequest{
            T("POST"), T("/api/items?q=a&b"),
            TextTextMap(OrderedEntries<QString>{{T("Content-Type"), T("application/json")},
                                                {T("x-Trace"), QString()}}),
            ByteArray(QByteArray("{\"a\":1}")), 9007199254740993, T("AAECAwQFBgcICQoLDA0ODw")}),
        R"({"m":"POST","p":"/api/items?q=a\u0026b","h":{"Content-Type":"application/json","x-Trace":null},"b":"eyJhIjoxfQ==","t":9007199254740993,"i":"AAECAwQFBgcICQoLDA0ODw"})");
    Row("EnvelopeRequest without headers and body",
        Written(EnvelopeRequest{T("GET"), T("/"), {}, {}, 0, QString()}),
        R"({"m":"GET","p":"/","h":null,"b":"","t":0,"i":null})");
    Row("EnvelopeResponse",
        Written(EnvelopeResponse{404, TextTextMap::New(), ByteArray(QByteArray())}),
        R"({"s":404,"h":{},"b":""})");
    Row("FeedItem named id and name only", Written(FeedItem{.Id = T("f1"), .Name = T("첫 글")}),
        R"({"id":"f1","name":"\uCCAB \uAE00","metaText1":null,"type":null,"metaText3":null,"detailText1":null,"detailText2":null,"detailText3":null,"website":null,"detailText4":null,"metaText4":null,"summary":null,"attributes":null,"linkUrl":null,"itemStatus":null,"note":null,"myVote":0,"score":0,"auxNumber":0,"auxTime":null,"tags":[],"count":null,"amount":null,"secondCount":null,"thirdCount":null,"countUnit":null,"countText":null})");
    Row("FeedItem with numbers",
        Written(FeedItem{.Id = T("f2"),
                         .Name = T("n"),
                         .Note = T(""),
                         .MyVote = -1,
                         .Score = 12,
                         .AuxNumber = 3,
                         .AuxTime = Seoul,
                         .Tags = TextArray(QStringList{T("a"), QString()}),
                         .Count = 2,
                         .Amount = 123456789012,
                         .SecondCount = 0,
                         .CountUnit = T("건")}),
        R"({"id":"f2","name":"n","metaText1":null,"type":null,"metaText3":null,"detailText1":null,"detailText2":null,"detailText3":null,"website":null,"detailText4":null,"metaText4":null,"summary":null,"attributes":null,"linkUrl":null,"itemStatus":null,"note":"","myVote":-1,"score":12,"auxNumber":3,"auxTime":"2026-03-01T09:30:00+09:00","tags":["a",null],"count":2,"amount":123456789012,"secondCount":0,"thirdCount":null,"countUnit":"\uAC74","countText":null})");
    Row("FeedItemPage", Written(FeedItemPage{List<FeedItem>::New(), 0}),
        R"({"items":[],"total":0,"categories":[]})");
    Row("FeedItemPage absent lists", Written(FeedItemPage{{}, 5, {}}),
        R"({"items":null,"total":5,"categories":null})");
    Row("FeedItemDetail",
        Written(FeedItemDetail{{}, List<EntityInfo>(QList<Ref<EntityInfo>>{nullptr})}),
        R"({"item":null,"entities":[null]})");
    Row("TextValueRequest", Written(TextValueRequest{T("메모")}), R"({"note":"\uBA54\uBAA8"})");
    Row("TextValueRequest without note", Written(TextValueRequest{}), R"({"note":null})");
    Row("FormField blank",
        Written(FormField{.Id = T("a"),
                          .Label = T("b"),
                          .Value = T(" \u3000"),
                          .Kind = FormFieldKind::Confirmed}),
        R"({"id":"a","label":"b","value":" \u3000","kind":"Confirmed","hint":null,"fieldFlag":false,"isBlank":true})");
    Row("FormField filled",
        Written(FormField{.Id = T("a"),
                          .Label = T("b"),
                          .Value = T("x"),
                          .Kind = FormFieldKind(9),
                          .Hint = T("h"),
                          .FieldFlag = true}),
        R"({"id":"a","label":"b","value":"x","kind":9,"hint":"h","fieldFlag":true,"isBlank":false})");
    Row("EntityForm", Written(EntityForm{.FormId = T("form-1")}),
        R"({"formId":"form-1","fields":[],"timestamp":"0001-01-01T00:00:00+00:00","content":"draft","notice":null})");
    Row("EntityForm absent fields",
        Written(EntityForm{
            .FormId = T("f"), .Fields = {}, .Timestamp = Seoul, .Content = {}, .Notice = T("n")}),
        R"({"formId":"f","fields":null,"timestamp":"2026-03-01T09:30:00+09:00","content":null,"notice":"n"})");
    Row("FormValuesRequest",
        Written(FormValuesRequest{List<FormField>(
            QList<Ref<FormField>>{Ref<FormField>(FormField{.Id = T("i"), .Label = T("l")})})}),
        R"({"fields":[{"id":"i","label":"l","value":null,"kind":"Plain","hint":null,"fieldFlag":false,"isBlank":true}]})");
    Row("FormValuesRequest without list", Written(FormValuesRequest{}), R"({"fields":null})");
    Row("IdNamePair", Written(IdNamePair{T("1"), QString()}), R"({"id":"1","name":null})");
    Row("OperationResult", Written(OperationResult{true}), R"({"ok":true,"message":null})");
    Row("TimelineEntry", Written(TimelineEntry{{}, {}, {}, {}, Seoul}),
        R"({"subtitle":null,"key":null,"label":null,"value":null,"timestamp":"2026-03-01T09:30:00+09:00"})");
    Row("ResolvedEndpoint", Written(ResolvedEndpoint{}),
        R"({"baseAddress":null,"timestamp":"0001-01-01T00:00:00+00:00"})");
    Row("ServerStatus",
        Written(ServerStatus{.DisplayName = T("서버"),
                             .Counts = TextIntMap(OrderedEntries<int>{{T("Open Items"), 0}})}),
        R"({"displayName":"\uC11C\uBC84","updatedAt":null,"statusFlag":false,"counts":{"Open Items":0},"textItems":[],"extraFlag":false,"version":""})");
    Row("DocumentBlock made in code", Written(DocumentBlock{}), R"({"type":"p"})");
    Row("DocumentBlock without kind", Written(DocumentBlock{.Type = {}}), R"({"type":null})");
    Row("DocumentBlock heading",
        Written(DocumentBlock{.Type = T("h"), .Text = T(""), .Level = 1, .IsBold = true}),
        R"({"type":"h","text":"","level":1,"isBold":true})");
    Row("DocumentBlock table",
        Written(DocumentBlock{
            .Type = T("table"),
            .ColumnCount = 2,
            .Rows = ListOfLists<TableCell>(QList<List<TableCell>>{
                List<TableCell>(QList<Ref<TableCell>>{
                    Ref<TableCell>(TableCell{.Text = T("a"), .IsHeader = true}), nullptr}),
                nullptr})}),
        R"({"type":"table","columnCount":2,"rows":[[{"text":"a","columnSpan":1,"rowSpan":1,"isHeader":true},null],null]})");
    Row("TableCell made in code", Written(TableCell{}), R"({"columnSpan":1,"rowSpan":1})");
    Row("TableCell with blocks",
        Written(TableCell{.Blocks = List<DocumentBlock>::New(), .ColumnSpan = 0, .RowSpan = 3}),
        R"({"blocks":[],"columnSpan":0,"rowSpan":3})");
    Row("EntryDocument made in code", Written(EntryDocument{}), R"({"version":0,"blocks":[]})");
    Row("EntryDocument without blocks", Written(EntryDocument{2, 0, {}}),
        R"({"version":2,"extraNumber":0,"blocks":null})");
    Row("RedeemRequest", Written(RedeemRequest{T("AB12CD34")}), R"({"code":"AB12CD34"})");
    Row("RedeemReply", Written(RedeemReply{}), R"({"payload":null,"error":null})");
    Row("SealedRedeemRequest", Written(SealedRedeemRequest{T("lk")}), R"({"lookupId":"lk"})");
    Row("SealedRedeemReply", Written(SealedRedeemReply{T("n"), T("c"), {}, {}, {}}),
        R"({"nonce":"n","ciphertext":"c","error":null,"code":null,"expiresAt":null})");
    Row("TripleTextRecord", Written(TripleTextRecord{T("l"), T("n"), T("c")}),
        R"({"lookupId":"l","nonce":"n","ciphertext":"c"})");
    Row("ConnectionProfile", Written(ConnectionProfile{.AccessToken = T("t")}),
        R"({"baseUrl":null,"accessToken":"t","relayUrl":null,"routeId":null,"relayToken":null,"displayName":null,"key":null})");
    Row("BrowseFacets",
        Written(
            BrowseFacets{.Facets = Pairs(), .Topics = {}, .UpdatedAt = Seoul, .StatusFlag = true}),
        R"({"facets":[{"id":"k1","name":"\uD55C\uAC15"},null],"topics":null,"extraFacets":[],"categories":[],"savedTopics":[],"facetNote":null,"updatedAt":"2026-03-01T09:30:00+09:00","statusFlag":true})");
    Row("GroupInfo",
        Written(GroupInfo{.Id = T("g"),
                          .Kind = T("K1"),
                          .GroupName = T("모임"),
                          .Title = T("t"),
                          .Url = T("https://g.example/"),
                          .Countdown = 0,
                          .Latitude = 37.5665,
                          .Longitude = 126.978}),
        R"({"id":"g","kind":"K1","groupName":"\uBAA8\uC784","title":"t","url":"https://g.example/","subtitle":null,"primaryInfo":null,"secondaryInfo":null,"region":null,"sizeInfo":null,"remarks":null,"countdown":0,"isMarked":false,"isFollowed":false,"changedAt":null,"topics":[],"distance":null,"latitude":37.5665,"longitude":126.978,"metaText4":null,"isAlternateMarker":false,"extraLabel":null,"extraValue":null,"extraNote":null})");
    Row("GroupPage", Written(GroupPage{List<GroupInfo>::New(), 3}),
        R"({"items":[],"total":3,"notice":null})");
    Row("GroupEntry", Written(GroupEntry{4, T("e"), std::nullopt, true, false, T("u"), true}),
        R"({"number":4,"name":"e","quantity":null,"primaryFlag":true,"secondaryFlag":false,"url":"u","hasDocument":true})");
    Row("GroupDetail", Written(GroupDetail{{}, T("d")}),
        R"({"group":null,"description":"d","entries":[],"highlights":null})");
    Row("StringListRequest", Written(StringListRequest{TextList(QStringList{T("t1"), T("t2")})}),
        R"({"topics":["t1","t2"]})");
    Row("StringListRequest without list", Written(StringListRequest{}), R"({"topics":null})");
    Row("EntityInfo made in code",
        Written(EntityInfo{.Id = T("e"),
                           .Category = EntityCategory::Market,
                           .Reference = T("r"),
                           .Title = T("t"),
                           .Url = T("u"),
                           .Measure = 0.5,
                           .Distance = 1.25}),
        R"({"id":"e","category":"Market","reference":"r","title":"t","shortDescription":null,"url":"u","infoText":null,"infoLine1":null,"infoLine2":null,"infoLine3":null,"address":null,"subtitle":null,"keywords":[],"changedAt":null,"recordedAt":"0001-01-01T00:00:00+00:00","measure":0.5,"tagNames":[],"isMarked":false,"ordinal":null,"isFollowed":false,"hasForm":false,"counter":0,"distance":1.25,"item":null,"parentId":null})");
    Row("EntityPage", Written(EntityPage{{}, 0, T("n")}),
        R"({"items":null,"total":0,"notice":"n"})");
    Row("EntityDetail", Written(EntityDetail{}),
        R"({"entity":null,"description":null,"form":null})");
}

void AddRecordReadRows() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("expected");

    // Updates and envelopes: nothing required, missing members read as empty.
    Read<UpdateManifest>(
        "manifest empty", "{}",
        R"({"required":false,"reservedFlag":false,"minimumVersion":null,"latestVersion":null,"message":null,"downloadUrl":null,"storeUrl":null,"reservedNumber":null,"reservedText1":null,"reservedText2":null,"reservedText3":null})");
    Read<UpdateManifest>(
        "manifest any letter case",
        R"({"REQUIRED":true,"latestversion":"2.0","unknown":{"deep":[1,2]}})",
        R"({"required":true,"reservedFlag":false,"minimumVersion":null,"latestVersion":"2.0","message":null,"downloadUrl":null,"storeUrl":null,"reservedNumber":null,"reservedText1":null,"reservedText2":null,"reservedText3":null})");
    Read<UpdateManifest>("manifest flag as string", R"({"required":"true"})",
                         "error: expected true or false, got a string at $.required");
    Read<UpdateManifest>(
        "manifest fraction number", R"({"reservedNumber":1.5})",
        "error: expected an integer, got a number with a fraction or exponent at $.reservedNumber");
    Read<CachedUpdateManifest>("cache with null manifest", R"({"version":"1.0","content":null})",
                               R"({"version":"1.0","content":null})");
    Read<CachedUpdateManifest>("cache manifest not an object", R"({"content":[]})",
                               "error: expected an object, got an array at $.content");
    Read<EnvelopeResponse>("response status only", R"({"S":200})", R"({"s":200,"h":null,"b":""})");
    Read<EnvelopeResponse>("response empty", "{}", R"({"s":0,"h":null,"b":""})");
    Read<EnvelopeResponse>("response headers kept as written",
                           R"({"h":{"ETag":"x","etag":"y"},"b":"AAE="})",
                           R"({"s":0,"h":{"ETag":"x","etag":"y"},"b":"AAE="})");
    Read<EnvelopeResponse>("response bad base64", R"({"b":"@@@@"})",
                           "error: the string is not valid base64 at $.b");
    Read<EnvelopeResponse>("response status out of range", R"({"s":4294967296})",
                           "error: the number is out of range at $.s");
    Read<EnvelopeRequest>("request repeated member keeps the later",
                          R"({"m":"GET","M":"PUT","t":"12"})",
                          R"({"m":"PUT","p":null,"h":null,"b":"","t":12,"i":null})");
    Read<EnvelopeRequest>("request header value not text", R"({"h":{"a":1}})",
                          "error: expected a string, got an integer at $.h.a");
    // Feed.
    Read<FeedItemPage>("page empty", "{}", R"({"items":null,"total":0,"categories":null})");
    Read<FeedItemPage>("page total null", R"({"total":null})",
                       "error: expected an integer, got null at $.total");
    Read<FeedItemPage>("page item without name", R"({"items":[{"id":"1"}]})",
                       "error: FeedItem is missing the required member 'name' at $.items[0]");
    Read<FeedItemPage>(
        "page item without both", R"({"items":[{"id":"1","name":null}, {}]})",
        "error: FeedItem is missing the required members 'id', 'name' at $.items[1]");
    Read<FeedItemDetail>(
        "detail item null required present",
        R"({"item":{"id":null,"name":null,"tags":null,"score":"4"},"entities":null})",
        R"({"item":{"id":null,"name":null,"metaText1":null,"type":null,"metaText3":null,"detailText1":null,"detailText2":null,"detailText3":null,"website":null,"detailText4":null,"metaText4":null,"summary":null,"attributes":null,"linkUrl":null,"itemStatus":null,"note":null,"myVote":0,"score":4,"auxNumber":0,"auxTime":null,"tags":null,"count":null,"amount":null,"secondCount":null,"thirdCount":null,"countUnit":null,"countText":null},"entities":null})");
    Read<FeedItemDetail>(
        "detail entity without title",
        R"({"entities":[{"id":"e","category":1,"reference":"r","url":"u"}]})",
        "error: EntityInfo is missing the required member 'title' at $.entities[0]");
    Read<TextValueRequest>("note as number", R"({"note":5})",
                           "error: expected a string, got an integer at $.note");
    Read<FeedItemPage>("page as array", "[]", "error: expected an object, got an array");
    // Forms and filter pairs.
    Read<EntityForm>("form without form id", R"({"fields":[]})",
                     "error: EntityForm is missing the required member 'formId'");
    Read<EntityForm>(
        "form defaults are empty", R"({"formId":null})",
        R"({"formId":null,"fields":null,"timestamp":"0001-01-01T00:00:00+00:00","content":null,"notice":null})");
    Read<EntityForm>("form field without label", R"({"formId":"f","fields":[{"id":"a"}]})",
                     "error: FormField is missing the required member 'label' at $.fields[0]");
    Read<EntityForm>("form timestamp null", R"({"formId":"f","timestamp":null})",
                     "error: expected a date-time string, got null at $.timestamp");
    Read<EntityForm>(
        "field blank flag ignored on read",
        R"({"formId":"f","fields":[{"id":"a","label":"b","value":"x","isBlank":true,"kind":"provisional"}]})",
        R"({"formId":"f","fields":[{"id":"a","label":"b","value":"x","kind":"Provisional","hint":null,"fieldFlag":false,"isBlank":false}],"timestamp":"0001-01-01T00:00:00+00:00","content":null,"notice":null})");
    Read<EntityForm>(
        "field kind unknown", R"({"formId":"f","fields":[{"id":"a","label":"b","kind":"Secret"}]})",
        "error: expected a member name or a number, got an unknown name at $.fields[0].kind");
    Read<FormValuesRequest>("values with null field", R"({"fields":[null]})",
                            R"({"fields":[null]})");
    Read<IdNamePair>("pair empty", "{}", R"({"id":null,"name":null})");
    // Results and status.
    Read<OperationResult>("result message only", R"({"message":"완료"})",
                          R"({"ok":false,"message":"\uC644\uB8CC"})");
    Read<OperationResult>("result ok as string", R"({"ok":"yes"})",
                          "error: expected true or false, got a string at $.ok");
    Read<TimelineEntry>(
        "timeline empty", "{}",
        R"({"subtitle":null,"key":null,"label":null,"value":null,"timestamp":"0001-01-01T00:00:00+00:00"})");
    Read<ResolvedEndpoint>(
        "endpoint bad date", R"({"baseAddress":"https://a","timestamp":"yesterday"})",
        "error: expected an ISO 8601 date-time, got another string at $.timestamp");
    Read<ServerStatus>(
        "status display name only", R"({"displayName":"s"})",
        R"({"displayName":"s","updatedAt":null,"statusFlag":false,"counts":null,"textItems":null,"extraFlag":false,"version":null})");
    Read<ServerStatus>("status without display name", R"({"version":"1"})",
                       "error: ServerStatus is missing the required member 'displayName'");
    Read<ServerStatus>("status count not a number", R"({"displayName":"s","counts":{"a":"x"}})",
                       "error: expected an integer, got a string that holds none at $.counts.a");
    // Documents.
    Read<EntryDocument>("document empty", "{}", R"({"version":0,"blocks":null})");
    Read<EntryDocument>(
        "document block and cell defaults",
        R"({"blocks":[{},{"type":"table","rows":[[{},null],null]}]})",
        R"({"version":0,"blocks":[{"type":null},{"type":"table","rows":[[{"columnSpan":0,"rowSpan":0},null],null]}]})");
    Read<EntryDocument>("document bold null", R"({"blocks":[{"isBold":null}]})",
                        "error: expected true or false, got null at $.blocks[0].isBold");
    Read<EntryDocument>("document rows not arrays", R"({"blocks":[{"rows":[{}]}]})",
                        "error: expected an array, got an object at $.blocks[0].rows[0]");
    Read<TableCell>("cell span null", R"({"rowSpan":null})",
                    "error: expected an integer, got null at $.rowSpan");
    // Pairing records and the profile.
    Read<RedeemRequest>("redeem request empty", "{}", R"({"code":null})");
    Read<RedeemReply>("redeem reply error only", R"({"error":"만료"})",
                      R"({"payload":null,"error":"\uB9CC\uB8CC"})");
    Read<SealedRedeemReply>("sealed reply bad expiry", R"({"expiresAt":5})",
                            "error: expected a date-time string, got an integer at $.expiresAt");
    Read<SealedRedeemRequest>("sealed request as string", R"("x")",
                              "error: expected an object, got a string");
    Read<TripleTextRecord>("triple empty", "{}",
                           R"({"lookupId":null,"nonce":null,"ciphertext":null})");
    Read<ConnectionProfile>(
        "profile empty", "{}",
        "error: ConnectionProfile is missing the required member 'accessToken'");
    Read<ConnectionProfile>(
        "profile token null counts as present", R"({"accessToken":null})",
        R"({"baseUrl":null,"accessToken":null,"relayUrl":null,"routeId":null,"relayToken":null,"displayName":null,"key":null})");
    Read<ConnectionProfile>(
        "profile token in capitals", R"({"ACCESSTOKEN":"t","Key":"k"})",
        R"({"baseUrl":null,"accessToken":"t","relayUrl":null,"routeId":null,"relayToken":null,"displayName":null,"key":"k"})");
    Read<ConnectionProfile>("profile member not text", R"({"accessToken":"t","baseUrl":{}})",
                            "error: expected a string, got an object at $.baseUrl");
    // Browse and group records.
    Read<BrowseFacets>(
        "facets empty", "{}",
        R"({"facets":null,"topics":null,"extraFacets":null,"categories":null,"savedTopics":null,"facetNote":null,"updatedAt":null,"statusFlag":false})");
    Read<GroupPage>("group without url",
                    R"({"items":[{"id":"g","kind":"k","groupName":"n","title":"t","extra":1}]})",
                    "error: GroupInfo is missing the required member 'url' at $.items[0]");
    Read<GroupPage>("group page notice null", R"({"items":[],"total":"2","notice":null})",
                    R"({"items":[],"total":2,"notice":null})");
    Read<GroupDetail>("group detail empty", "{}",
                      R"({"group":null,"description":null,"entries":null,"highlights":null})");
    Read<GroupDetail>(
        "group entry quantity string",
        R"({"entries":[{"number":1,"quantity":"9007199254740993"}]})",
        R"({"group":null,"description":null,"entries":[{"number":1,"name":null,"quantity":9007199254740993,"primaryFlag":false,"secondaryFlag":false,"url":null,"hasDocument":false}],"highlights":null})");
    Read<StringListRequest>("topics not a list", R"({"topics":"a"})",
                            "error: expected an array, got a string at $.topics");
    // Entities.
    Read<EntityPage>("entity page empty", "{}", R"({"items":null,"total":0,"notice":null})");
    Read<EntityPage>(
        "entity required only",
        R"({"items":[{"id":"e","category":"EDUCATION","reference":"r","title":"t","url":"u"}]})",
        R"({"items":[{"id":"e","category":"Education","reference":"r","title":"t","shortDescription":null,"url":"u","infoText":null,"infoLine1":null,"infoLine2":null,"infoLine3":null,"address":null,"subtitle":null,"keywords":null,"changedAt":null,"recordedAt":"0001-01-01T00:00:00+00:00","measure":0,"tagNames":null,"isMarked":false,"ordinal":null,"isFollowed":false,"hasForm":false,"counter":0,"distance":null,"item":null,"parentId":null}],"total":0,"notice":null})");
    Read<EntityPage>(
        "entity category null",
        R"({"items":[{"id":"e","category":null,"reference":"r","title":"t","url":"u"}]})",
        "error: expected a member name or a number, got null at $.items[0].category");
    Read<EntityDetail>("entity detail form without id", R"({"form":{}})",
                       "error: EntityForm is missing the required member 'formId' at $.form");
}
