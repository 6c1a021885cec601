// The data tables of JsonRecordFormsTest, kept apart from the test class so that moc never
// has to read the JSON literals.

#include "contracts/json/JsonRecordFormsRows.h"

#include <QTest>

using namespace Brenvik;

namespace {

// Decodes UTF-8, which the Hangul literals need. An empty literal gives an empty but non-null
// string, written as "", whereas a default QString() is null and is written as null; the rows rely
// on that difference.
QString T(const char* text) {
    return QString::fromUtf8(text);
}

// Wraps the record in RecordToWrite so that records of different types fit the one column. The
// values must be streamed in the order in which AddRecordWriteRows declares its columns.
template <Record R> void Row(const char* name, R record, QByteArray expected) {
    QTest::newRow(name) << RecordToWrite(std::move(record)) << expected;
}

// Passes the record type by name, since a table row cannot carry a template argument. The expected
// value is either the JSON of the record written back or, for refused input, "error: " followed by
// the reader's message.
void Read(const char* name, const char* type, QByteArray input, QByteArray expected) {
    QTest::newRow(name) << QString::fromLatin1(type) << input << expected;
}

// A fixed offset of 9 * 3600 = 32400 seconds, written as +09:00, keeps the expected text
// independent of the zone of the machine that runs the test.
const QDateTime Seoul(QDate(2026, 3, 1), QTime(9, 30), Qt::OffsetFromUTC, 9 * 3600);

// The null second element shows that a list keeps an empty place: it is written as null and not
// dropped.
List<IdNamePair> Pairs() {
    return List<IdNamePair>(
        QList<Ref<IdNamePair>>{Ref<IdNamePair>(IdNamePair{T("k1"), T("한강")}), nullptr});
}

} // namespace

// Declares the columns first, as Qt Test needs them before any row. The expected JSON is compact
// and exact, so member order, escapes and nulls all count; adding a member to a record means
// editing each row that writes it out.
void AddRecordWriteRows() {
    QTest::addColumn<RecordToWrite>("record");
    QTest::addColumn<QByteArray>("expected");

    // The initialiser goes by position: QString() is the null message, {} the absent storeUrl, and
    // 7 lands in reservedNumber. A member inserted earlier in the record would shift the values
    // after it.
    Row("UpdateManifest",
        UpdateManifest{
            true, false, T("1.2"), T("1.4"), QString(), T("https://d.example/a.apk"), {}, 7},
        R"({"required":true,"reservedFlag":false,"minimumVersion":"1.2","latestVersion":"1.4","message":null,"downloadUrl":"https://d.example/a.apk","storeUrl":null,"reservedNumber":7,"reservedText1":null,"reservedText2":null,"reservedText3":null})");
    // A manifest that is present but default is written out in full, with its flags false and the
    // rest null; the next row has no manifest at all and gives a plain null.
    Row("CachedUpdateManifest", CachedUpdateManifest{T("1.0.3"), UpdateManifest{}},
        R"({"version":"1.0.3","content":{"required":false,"reservedFlag":false,"minimumVersion":null,"latestVersion":null,"message":null,"downloadUrl":null,"storeUrl":null,"reservedNumber":null,"reservedText1":null,"reservedText2":null,"reservedText3":null}})");
    Row("CachedUpdateManifest without manifest", CachedUpdateManifest{},
        R"({"version":null,"content":null})");
    Row("EnvelopeRequest",
        EnvelopeRequest{T("POST"), T("/api/items?q=a&b"),
                        TextTextMap(OrderedEntries<QString>{
                            {T("Content-Type"), T("application/json")}, {T("x-Trace"), QString()}}),
                        ByteArray(QByteArray("{\"a\":1}")), 9007199254740993,
                        T("AAECAwQFBgcICQoLDA0ODw")},
        R"({"m":"POST","p":"/api/items?q=a\u0026b","h":{"Content-Type":"application/json","x-Trace":null},"b":"eyJhIjoxfQ==","t":9007199254740993,"i":"AAECAwQFBgcICQoLDA0ODw"})");
    // Absent headers give null, but an absent body gives an empty string, because a byte array has
    // no null form in the output. The row after this one has a map that is present and empty,
    // written as {}.
    Row("EnvelopeRequest without headers and body",
        EnvelopeRequest{T("GET"), T("/"), {}, {}, 0, QString()},
        R"({"m":"GET","p":"/","h":null,"b":"","t":0,"i":null})");
    Row("EnvelopeResponse", EnvelopeResponse{404, TextTextMap::New(), ByteArray(QByteArray())},
        R"({"s":404,"h":{},"b":""})");
    // Text outside ASCII is escaped with capital hex digits, while the space between the syllables
    // stays as it is. Tags left unset in code start as an empty list, not as null.
    Row("FeedItem named id and name only", FeedItem{.Id = T("f1"), .Name = T("첫 글")},
        R"({"id":"f1","name":"\uCCAB \uAE00","metaText1":null,"type":null,"metaText3":null,"detailText1":null,"detailText2":null,"detailText3":null,"website":null,"detailText4":null,"metaText4":null,"summary":null,"attributes":null,"linkUrl":null,"itemStatus":null,"note":null,"myVote":0,"score":0,"auxNumber":0,"auxTime":null,"tags":[],"count":null,"amount":null,"secondCount":null,"thirdCount":null,"countUnit":null,"countText":null})");
    // Separates zero from absent: secondCount is set to 0 and written as 0, while thirdCount is
    // unset and null. In the same way the empty note is "" and the null tag is null. The amount,
    // 123456789012, is too large for 32 bits.
    Row("FeedItem with numbers",
        FeedItem{.Id = T("f2"),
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
                 .CountUnit = T("건")},
        R"({"id":"f2","name":"n","metaText1":null,"type":null,"metaText3":null,"detailText1":null,"detailText2":null,"detailText3":null,"website":null,"detailText4":null,"metaText4":null,"summary":null,"attributes":null,"linkUrl":null,"itemStatus":null,"note":"","myVote":-1,"score":12,"auxNumber":3,"auxTime":"2026-03-01T09:30:00+09:00","tags":["a",null],"count":2,"amount":123456789012,"secondCount":0,"thirdCount":null,"countUnit":"\uAC74","countText":null})");
    Row("FeedItemPage", FeedItemPage{List<FeedItem>::New(), 0},
        R"({"items":[],"total":0,"categories":[]})");
    // An explicit {} replaces the member's default with a null list, so categories is null here,
    // while the row above leaves it out and gets [].
    Row("FeedItemPage absent lists", FeedItemPage{{}, 5, {}},
        R"({"items":null,"total":5,"categories":null})");
    // Both kinds of missing record are covered: a null reference as a member and a null element
    // inside a list.
    Row("FeedItemDetail", FeedItemDetail{{}, List<EntityInfo>(QList<Ref<EntityInfo>>{nullptr})},
        R"({"item":null,"entities":[null]})");
    Row("TextValueRequest", TextValueRequest{T("메모")}, R"({"note":"\uBA54\uBAA8"})");
    Row("TextValueRequest without note", TextValueRequest{}, R"({"note":null})");
    // isBlank is not set by the row; it follows from the value, and a space plus the ideographic
    // space U+3000 count as blank. In T the escape stands for that character, while in the raw
    // literal it is the six characters of the output.
    Row("FormField blank",
        FormField{
            .Id = T("a"), .Label = T("b"), .Value = T(" \u3000"), .Kind = FormFieldKind::Confirmed},
        R"({"id":"a","label":"b","value":" \u3000","kind":"Confirmed","hint":null,"fieldFlag":false,"isBlank":true})");
    // A kind without a name, here 9, is written as its number, where the row above writes a name.
    // Designated initialisers must keep the order in which the record declares its members.
    Row("FormField filled",
        FormField{.Id = T("a"),
                  .Label = T("b"),
                  .Value = T("x"),
                  .Kind = FormFieldKind(9),
                  .Hint = T("h"),
                  .FieldFlag = true},
        R"({"id":"a","label":"b","value":"x","kind":9,"hint":"h","fieldFlag":true,"isBlank":false})");
    // Shows the defaults of a form made in code: an empty field list, the content "draft" and a
    // timestamp in year 1. The reader does not apply the first two, as the row "form defaults are
    // empty" shows.
    Row("EntityForm", EntityForm{.FormId = T("form-1")},
        R"({"formId":"form-1","fields":[],"timestamp":"0001-01-01T00:00:00+00:00","content":"draft","notice":null})");
    Row("EntityForm absent fields",
        EntityForm{
            .FormId = T("f"), .Fields = {}, .Timestamp = Seoul, .Content = {}, .Notice = T("n")},
        R"({"formId":"f","fields":null,"timestamp":"2026-03-01T09:30:00+09:00","content":null,"notice":"n"})");
    // A field whose value is null counts as blank too, and a kind left unset is Plain.
    Row("FormValuesRequest",
        FormValuesRequest{List<FormField>(
            QList<Ref<FormField>>{Ref<FormField>(FormField{.Id = T("i"), .Label = T("l")})})},
        R"({"fields":[{"id":"i","label":"l","value":null,"kind":"Plain","hint":null,"fieldFlag":false,"isBlank":true}]})");
    Row("FormValuesRequest without list", FormValuesRequest{}, R"({"fields":null})");
    Row("IdNamePair", IdNamePair{T("1"), QString()}, R"({"id":"1","name":null})");
    Row("OperationResult", OperationResult{true}, R"({"ok":true,"message":null})");
    Row("TimelineEntry", TimelineEntry{{}, {}, {}, {}, Seoul},
        R"({"subtitle":null,"key":null,"label":null,"value":null,"timestamp":"2026-03-01T09:30:00+09:00"})");
    // A timestamp that is not optional has no null form, so an unset one is written as the first
    // moment of year 1 at offset zero.
    Row("ResolvedEndpoint", ResolvedEndpoint{},
        R"({"baseAddress":null,"timestamp":"0001-01-01T00:00:00+00:00"})");
    // Map keys are data and keep their capitals and spaces, unlike member names, which are written
    // in camel case. The count of 0 is kept as well.
    Row("ServerStatus",
        ServerStatus{.DisplayName = T("서버"),
                     .Counts = TextIntMap(OrderedEntries<int>{{T("Open Items"), 0}})},
        R"({"displayName":"\uC11C\uBC84","updatedAt":null,"statusFlag":false,"counts":{"Open Items":0},"textItems":[],"extraFlag":false,"version":""})");
    // Blocks leave their unset members out instead of writing nulls, so a default block is its
    // type alone, and that type starts as "p".
    Row("DocumentBlock made in code", DocumentBlock{}, R"({"type":"p"})");
    // The type is the exception to leaving members out: it is written even when null.
    Row("DocumentBlock without kind", DocumentBlock{.Type = {}}, R"({"type":null})");
    // The empty text still appears as "", so being null, not being empty, is what drops a member.
    Row("DocumentBlock heading",
        DocumentBlock{.Type = T("h"), .Text = T(""), .Level = 1, .IsBold = true},
        R"({"type":"h","text":"","level":1,"isBold":true})");
    // Null cells and null rows keep their places in the nested lists, so the positions of the
    // others do not shift. The cell that is present shows its default spans of 1.
    Row("DocumentBlock table",
        DocumentBlock{
            .Type = T("table"),
            .ColumnCount = 2,
            .Rows = ListOfLists<TableCell>(QList<List<TableCell>>{
                List<TableCell>(QList<Ref<TableCell>>{
                    Ref<TableCell>(TableCell{.Text = T("a"), .IsHeader = true}), nullptr}),
                nullptr})},
        R"({"type":"table","columnCount":2,"rows":[[{"text":"a","columnSpan":1,"rowSpan":1,"isHeader":true},null],null]})");
    Row("TableCell made in code", TableCell{}, R"({"columnSpan":1,"rowSpan":1})");
    // Spans are written whatever their value, so 0 appears here. The empty block list appears too,
    // while the null one in the row above is left out.
    Row("TableCell with blocks",
        TableCell{.Blocks = List<DocumentBlock>::New(), .ColumnSpan = 0, .RowSpan = 3},
        R"({"blocks":[],"columnSpan":0,"rowSpan":3})");
    Row("EntryDocument made in code", EntryDocument{}, R"({"version":0,"blocks":[]})");
    // extraNumber is left out when unset, as in the row above, but written when it is set to 0. A
    // null block list is written as null here, although a table cell leaves its own out.
    Row("EntryDocument without blocks", EntryDocument{2, 0, {}},
        R"({"version":2,"extraNumber":0,"blocks":null})");
    Row("RedeemRequest", RedeemRequest{T("AB12CD34")}, R"({"code":"AB12CD34"})");
    Row("RedeemReply", RedeemReply{}, R"({"payload":null,"error":null})");
    Row("SealedRedeemRequest", SealedRedeemRequest{T("lk")}, R"({"lookupId":"lk"})");
    Row("SealedRedeemReply", SealedRedeemReply{T("n"), T("c"), {}, {}, {}},
        R"({"nonce":"n","ciphertext":"c","error":null,"code":null,"expiresAt":null})");
    Row("TripleTextRecord", TripleTextRecord{T("l"), T("n"), T("c")},
        R"({"lookupId":"l","nonce":"n","ciphertext":"c"})");
    Row("ConnectionProfile", ConnectionProfile{.AccessToken = T("t")},
        R"({"baseUrl":null,"accessToken":"t","relayUrl":null,"routeId":null,"relayToken":null,"displayName":null,"key":null})");
    // The topics are null because {} is given for them; the lists not named here keep their
    // default and are written as [].
    Row("BrowseFacets",

        BrowseFacets{.Facets = Pairs(), .Topics = {}, .UpdatedAt = Seoul, .StatusFlag = true},
        R"({"facets":[{"id":"k1","name":"\uD55C\uAC15"},null],"topics":null,"extraFacets":[],"categories":[],"savedTopics":[],"facetNote":null,"updatedAt":"2026-03-01T09:30:00+09:00","statusFlag":true})");
    // Coordinates come out in their short decimal form, 37.5665, without trailing digits from the
    // binary value. The countdown of 0 is written as a number, and the unset distance as null.
    Row("GroupInfo",
        GroupInfo{.Id = T("g"),
                  .Kind = T("K1"),
                  .GroupName = T("모임"),
                  .Title = T("t"),
                  .Url = T("https://g.example/"),
                  .Countdown = 0,
                  .Latitude = 37.5665,
                  .Longitude = 126.978},
        R"({"id":"g","kind":"K1","groupName":"\uBAA8\uC784","title":"t","url":"https://g.example/","subtitle":null,"primaryInfo":null,"secondaryInfo":null,"region":null,"sizeInfo":null,"remarks":null,"countdown":0,"isMarked":false,"isFollowed":false,"changedAt":null,"topics":[],"distance":null,"latitude":37.5665,"longitude":126.978,"metaText4":null,"isAlternateMarker":false,"extraLabel":null,"extraValue":null,"extraNote":null})");
    Row("GroupPage", GroupPage{List<GroupInfo>::New(), 3},
        R"({"items":[],"total":3,"notice":null})");
    Row("GroupEntry", GroupEntry{4, T("e"), std::nullopt, true, false, T("u"), true},
        R"({"number":4,"name":"e","quantity":null,"primaryFlag":true,"secondaryFlag":false,"url":"u","hasDocument":true})");
    // The initialiser stops after the description, so the last two members take their own
    // defaults, which differ: entries is an empty list and highlights is null.
    Row("GroupDetail", GroupDetail{{}, T("d")},
        R"({"group":null,"description":"d","entries":[],"highlights":null})");
    Row("StringListRequest", StringListRequest{TextList(QStringList{T("t1"), T("t2")})},
        R"({"topics":["t1","t2"]})");
    Row("StringListRequest without list", StringListRequest{}, R"({"topics":null})");
    // The category is written by name. Both fractions, 0.5 and 1.25, are exact in binary, so
    // rounding plays no part in this row.
    Row("EntityInfo made in code",
        EntityInfo{.Id = T("e"),
                   .Category = EntityCategory::Market,
                   .Reference = T("r"),
                   .Title = T("t"),
                   .Url = T("u"),
                   .Measure = 0.5,
                   .Distance = 1.25},
        R"({"id":"e","category":"Market","reference":"r","title":"t","shortDescription":null,"url":"u","infoText":null,"infoLine1":null,"infoLine2":null,"infoLine3":null,"address":null,"subtitle":null,"keywords":[],"changedAt":null,"recordedAt":"0001-01-01T00:00:00+00:00","measure":0.5,"tagNames":[],"isMarked":false,"ordinal":null,"isFollowed":false,"hasForm":false,"counter":0,"distance":1.25,"item":null,"parentId":null})");
    Row("EntityPage", EntityPage{{}, 0, T("n")}, R"({"items":null,"total":0,"notice":"n"})");
    Row("EntityDetail", EntityDetail{}, R"({"entity":null,"description":null,"form":null})");
}

// The rows here start from JSON text. Accepted input is compared after being written again, which
// makes visible what the reader put in for missing members. Refused input is compared by its full
// message, so rewording an error in the reader means changing the rows that quote it.
void AddRecordReadRows() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // Updates and envelopes: nothing required, missing members read as empty.
    Read(
        "manifest empty", "UpdateManifest", "{}",
        R"({"required":false,"reservedFlag":false,"minimumVersion":null,"latestVersion":null,"message":null,"downloadUrl":null,"storeUrl":null,"reservedNumber":null,"reservedText1":null,"reservedText2":null,"reservedText3":null})");
    // Member names match in any letter case and are written back in their standard form. The
    // unknown member is skipped together with the object and array inside it.
    Read(
        "manifest any letter case", "UpdateManifest",
        R"({"REQUIRED":true,"latestversion":"2.0","unknown":{"deep":[1,2]}})",
        R"({"required":true,"reservedFlag":false,"minimumVersion":null,"latestVersion":"2.0","message":null,"downloadUrl":null,"storeUrl":null,"reservedNumber":null,"reservedText1":null,"reservedText2":null,"reservedText3":null})");
    // A flag must be a JSON true or false; quoted numbers are taken by some rows below, but a
    // quoted flag is not.
    Read("manifest flag as string", "UpdateManifest", R"({"required":"true"})",
         "error: expected true or false, got a string at $.required");
    // A fraction is refused instead of being cut to 1.
    Read(
        "manifest fraction number", "UpdateManifest", R"({"reservedNumber":1.5})",
        "error: expected an integer, got a number with a fraction or exponent at $.reservedNumber");
    Read("cache with null manifest", "CachedUpdateManifest", R"({"version":"1.0","content":null})",
         R"({"version":"1.0","content":null})");
    Read("cache manifest not an object", "CachedUpdateManifest", R"({"content":[]})",
         "error: expected an object, got an array at $.content");
    // The capital S still sets s. The missing body becomes an empty byte array, written as "",
    // while the missing headers stay null.
    Read("response status only", "EnvelopeResponse", R"({"S":200})",
         R"({"s":200,"h":null,"b":""})");
    Read("response empty", "EnvelopeResponse", "{}", R"({"s":0,"h":null,"b":""})");
    // Header names are map keys, so ETag and etag remain two entries; as member names they would
    // count as the same one.
    Read("response headers kept as written", "EnvelopeResponse",
         R"({"h":{"ETag":"x","etag":"y"},"b":"AAE="})",
         R"({"s":0,"h":{"ETag":"x","etag":"y"},"b":"AAE="})");
    Read("response bad base64", "EnvelopeResponse", R"({"b":"@@@@"})",
         "error: the string is not valid base64 at $.b");
    // 4294967296 is 2^32, which would wrap to 0 in 32 bits; the reader reports it instead.
    Read("response status out of range", "EnvelopeResponse", R"({"s":4294967296})",
         "error: the number is out of range at $.s");
    // m and M name the same member, so the second value replaces the first and PUT remains. The
    // quoted "12" is read as the integer 12.
    Read("request repeated member keeps the later", "EnvelopeRequest",
         R"({"m":"GET","M":"PUT","t":"12"})",
         R"({"m":"PUT","p":null,"h":null,"b":"","t":12,"i":null})");
    Read("request header value not text", "EnvelopeRequest", R"({"h":{"a":1}})",
         "error: expected a string, got an integer at $.h.a");
    // Feed.
    Read("page empty", "FeedItemPage", "{}", R"({"items":null,"total":0,"categories":null})");
    // Null is refused for a plain integer, although leaving the member out, as in the row above,
    // gives 0.
    Read("page total null", "FeedItemPage", R"({"total":null})",
         "error: expected an integer, got null at $.total");
    // The path of a missing member ends at the object that lacks it, here the first item.
    Read("page item without name", "FeedItemPage", R"({"items":[{"id":"1"}]})",
         "error: FeedItem is missing the required member 'name' at $.items[0]");
    // The first item passes because its name is present, even though it is null. The error names
    // both members that the second one lacks, in a single message.
    Read("page item without both", "FeedItemPage", R"({"items":[{"id":"1","name":null}, {}]})",
         "error: FeedItem is missing the required members 'id', 'name' at $.items[1]");
    Read(
        "detail item null required present", "FeedItemDetail",
        R"({"item":{"id":null,"name":null,"tags":null,"score":"4"},"entities":null})",
        R"({"item":{"id":null,"name":null,"metaText1":null,"type":null,"metaText3":null,"detailText1":null,"detailText2":null,"detailText3":null,"website":null,"detailText4":null,"metaText4":null,"summary":null,"attributes":null,"linkUrl":null,"itemStatus":null,"note":null,"myVote":0,"score":4,"auxNumber":0,"auxTime":null,"tags":null,"count":null,"amount":null,"secondCount":null,"thirdCount":null,"countUnit":null,"countText":null},"entities":null})");
    // The category is given as the number 1 and is not what the reader objects to; the missing
    // title is.
    Read("detail entity without title", "FeedItemDetail",
         R"({"entities":[{"id":"e","category":1,"reference":"r","url":"u"}]})",
         "error: EntityInfo is missing the required member 'title' at $.entities[0]");
    Read("note as number", "TextValueRequest", R"({"note":5})",
         "error: expected a string, got an integer at $.note");
    // An error at the root has no path after it, so the message ends without an "at" part.
    Read("page as array", "FeedItemPage", "[]", "error: expected an object, got an array");
    // Forms and filter pairs.
    Read("form without form id", "EntityForm", R"({"fields":[]})",
         "error: EntityForm is missing the required member 'formId'");
    // The reader gives null for missing content and fields, not the "draft" and empty list that a
    // form made in code starts with.
    Read(
        "form defaults are empty", "EntityForm", R"({"formId":null})",
        R"({"formId":null,"fields":null,"timestamp":"0001-01-01T00:00:00+00:00","content":null,"notice":null})");
    Read("form field without label", "EntityForm", R"({"formId":"f","fields":[{"id":"a"}]})",
         "error: FormField is missing the required member 'label' at $.fields[0]");
    Read("form timestamp null", "EntityForm", R"({"formId":"f","timestamp":null})",
         "error: expected a date-time string, got null at $.timestamp");
    // The input claims isBlank is true, but the value is "x", so false is written: the flag is
    // worked out again and never taken from the input. The kind matches in lower case and comes
    // back capitalised.
    Read(
        "field blank flag ignored on read", "EntityForm",
        R"({"formId":"f","fields":[{"id":"a","label":"b","value":"x","isBlank":true,"kind":"provisional"}]})",
        R"({"formId":"f","fields":[{"id":"a","label":"b","value":"x","kind":"Provisional","hint":null,"fieldFlag":false,"isBlank":false}],"timestamp":"0001-01-01T00:00:00+00:00","content":null,"notice":null})");
    Read("field kind unknown", "EntityForm",
         R"({"formId":"f","fields":[{"id":"a","label":"b","kind":"Secret"}]})",
         "error: expected a member name or a number, got an unknown name at $.fields[0].kind");
    Read("values with null field", "FormValuesRequest", R"({"fields":[null]})",
         R"({"fields":[null]})");
    Read("pair empty", "IdNamePair", "{}", R"({"id":null,"name":null})");
    // Results and status.
    Read("result message only", "OperationResult", R"({"message":"완료"})",
         R"({"ok":false,"message":"\uC644\uB8CC"})");
    Read("result ok as string", "OperationResult", R"({"ok":"yes"})",
         "error: expected true or false, got a string at $.ok");
    Read(
        "timeline empty", "TimelineEntry", "{}",
        R"({"subtitle":null,"key":null,"label":null,"value":null,"timestamp":"0001-01-01T00:00:00+00:00"})");
    Read("endpoint bad date", "ResolvedEndpoint",
         R"({"baseAddress":"https://a","timestamp":"yesterday"})",
         "error: expected an ISO 8601 date-time, got another string at $.timestamp");
    Read(
        "status display name only", "ServerStatus", R"({"displayName":"s"})",
        R"({"displayName":"s","updatedAt":null,"statusFlag":false,"counts":null,"textItems":null,"extraFlag":false,"version":null})");
    Read("status without display name", "ServerStatus", R"({"version":"1"})",
         "error: ServerStatus is missing the required member 'displayName'");
    // A string is allowed where an integer is expected if it holds one, hence the wording of this
    // message. The path ends with the map key.
    Read("status count not a number", "ServerStatus", R"({"displayName":"s","counts":{"a":"x"}})",
         "error: expected an integer, got a string that holds none at $.counts.a");
    // Documents.
    Read("document empty", "EntryDocument", "{}", R"({"version":0,"blocks":null})");
    // Missing members do not take the defaults used in code: the type is null instead of "p", and
    // both spans are 0 instead of 1.
    Read(
        "document block and cell defaults", "EntryDocument",
        R"({"blocks":[{},{"type":"table","rows":[[{},null],null]}]})",
        R"({"version":0,"blocks":[{"type":null},{"type":"table","rows":[[{"columnSpan":0,"rowSpan":0},null],null]}]})");
    Read("document bold null", "EntryDocument", R"({"blocks":[{"isBold":null}]})",
         "error: expected true or false, got null at $.blocks[0].isBold");
    // The outer list is an array, as it should be; its first element is not, so the path carries
    // two indexes.
    Read("document rows not arrays", "EntryDocument", R"({"blocks":[{"rows":[{}]}]})",
         "error: expected an array, got an object at $.blocks[0].rows[0]");
    Read("cell span null", "TableCell", R"({"rowSpan":null})",
         "error: expected an integer, got null at $.rowSpan");
    // Pairing records and the profile.
    Read("redeem request empty", "RedeemRequest", "{}", R"({"code":null})");
    Read("redeem reply error only", "RedeemReply", R"({"error":"만료"})",
         R"({"payload":null,"error":"\uB9CC\uB8CC"})");
    Read("sealed reply bad expiry", "SealedRedeemReply", R"({"expiresAt":5})",
         "error: expected a date-time string, got an integer at $.expiresAt");
    Read("sealed request as string", "SealedRedeemRequest", R"("x")",
         "error: expected an object, got a string");
    Read("triple empty", "TripleTextRecord", "{}",
         R"({"lookupId":null,"nonce":null,"ciphertext":null})");
    Read("profile empty", "ConnectionProfile", "{}",
         "error: ConnectionProfile is missing the required member 'accessToken'");
    // Required means present, not filled: a null token satisfies the rule, while the row above
    // fails for lack of the member.
    Read(
        "profile token null counts as present", "ConnectionProfile", R"({"accessToken":null})",
        R"({"baseUrl":null,"accessToken":null,"relayUrl":null,"routeId":null,"relayToken":null,"displayName":null,"key":null})");
    // A required member is also found when its name is in another letter case.
    Read(
        "profile token in capitals", "ConnectionProfile", R"({"ACCESSTOKEN":"t","Key":"k"})",
        R"({"baseUrl":null,"accessToken":"t","relayUrl":null,"routeId":null,"relayToken":null,"displayName":null,"key":"k"})");
    Read("profile member not text", "ConnectionProfile", R"({"accessToken":"t","baseUrl":{}})",
         "error: expected a string, got an object at $.baseUrl");
    // Browse and group records.
    Read(
        "facets empty", "BrowseFacets", "{}",
        R"({"facets":null,"topics":null,"extraFacets":null,"categories":null,"savedTopics":null,"facetNote":null,"updatedAt":null,"statusFlag":false})");
    // The unknown member does not make up for the missing url, and is not mentioned in the error.
    Read("group without url", "GroupPage",
         R"({"items":[{"id":"g","kind":"k","groupName":"n","title":"t","extra":1}]})",
         "error: GroupInfo is missing the required member 'url' at $.items[0]");
    Read("group page notice null", "GroupPage", R"({"items":[],"total":"2","notice":null})",
         R"({"items":[],"total":2,"notice":null})");
    Read("group detail empty", "GroupDetail", "{}",
         R"({"group":null,"description":null,"entries":null,"highlights":null})");
    // 2^53 + 1 arrives as a string and keeps its last digit, so quoted integers do not pass
    // through a double either.
    Read(
        "group entry quantity string", "GroupDetail",
        R"({"entries":[{"number":1,"quantity":"9007199254740993"}]})",
        R"({"group":null,"description":null,"entries":[{"number":1,"name":null,"quantity":9007199254740993,"primaryFlag":false,"secondaryFlag":false,"url":null,"hasDocument":false}],"highlights":null})");
    Read("topics not a list", "StringListRequest", R"({"topics":"a"})",
         "error: expected an array, got a string at $.topics");
    // Entities.
    Read("entity page empty", "EntityPage", "{}", R"({"items":null,"total":0,"notice":null})");
    // Gives just the five required members, so the output shows what the others become: null
    // lists, zero numbers, false flags and a recordedAt in year 1. The category name is matched
    // without regard to case.
    Read(
        "entity required only", "EntityPage",
        R"({"items":[{"id":"e","category":"EDUCATION","reference":"r","title":"t","url":"u"}]})",
        R"({"items":[{"id":"e","category":"Education","reference":"r","title":"t","shortDescription":null,"url":"u","infoText":null,"infoLine1":null,"infoLine2":null,"infoLine3":null,"address":null,"subtitle":null,"keywords":null,"changedAt":null,"recordedAt":"0001-01-01T00:00:00+00:00","measure":0,"tagNames":null,"isMarked":false,"ordinal":null,"isFollowed":false,"hasForm":false,"counter":0,"distance":null,"item":null,"parentId":null}],"total":0,"notice":null})");
    // The category is present, so the check for required members does not object; null fails
    // afterwards because it is neither a name nor a number.
    Read("entity category null", "EntityPage",
         R"({"items":[{"id":"e","category":null,"reference":"r","title":"t","url":"u"}]})",
         "error: expected a member name or a number, got null at $.items[0].category");
    // An empty object is a form that lacks its id and is refused, whereas a null form stands for
    // no form and is what a default detail writes.
    Read("entity detail form without id", "EntityDetail", R"({"form":{}})",
         "error: EntityForm is missing the required member 'formId' at $.form");
}
