/*
 * Checks equality, hashing, copying, default values, blank detection and text form across the
 * concrete record types. The equality table is unusual: AddCase compares and hashes the records
 * while the rows are being built and stores only the resulting flags, so one test body serves
 * records of many types. Many rows turn on one rule, that nested records compare by value while
 * lists, arrays and maps compare by identity. Rows that aim at another member therefore share one
 * container between both sides. The remaining tests build their own records and do not depend on
 * each other.
 */
#include "records/BrowseFacets.h"
#include "records/CellPlacement.h"
#include "records/ConnectionProfile.h"
#include "records/EntityDetail.h"
#include "records/EntryDocument.h"
#include "records/EnvelopeResponse.h"
#include "records/FeedItemPage.h"
#include "records/FormValuesRequest.h"
#include "records/GroupDetail.h"
#include "records/GroupPage.h"
#include "records/OperationResult.h"
#include "records/RedeemReply.h"
#include "records/RedeemRequest.h"
#include "records/SealedRedeemReply.h"
#include "records/SealedRedeemRequest.h"
#include "records/ServerStatus.h"
#include "records/TripleTextRecord.h"

#include <QTest>
#include <concepts>
#include <limits>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

// The hour is local to the given offset, in hours: At(21, 9) is 12:00 UTC, the same instant as
// At(12, 0).
QDateTime At(int hour, int offsetHours) {
    return QDateTime(QDate(2026, 3, 1), QTime(hour, 0), Qt::OffsetFromUTC, offsetHours * 3600);
}

// Returns a new record on each call with Tags left at its default, so two calls give separate
// records that can still be equal.
FeedItem Placeholder() {
    return FeedItem{.Id = u"7"_s, .Name = u"item"_s};
}

// Sets just the members the tests need and leaves the rest at their defaults, so that a row can
// change one optional member, such as Countdown, and know it is the only difference.
GroupInfo Group(QString id) {
    return GroupInfo{.Id = std::move(id),
                     .Kind = u"k"_s,
                     .GroupName = u"g"_s,
                     .Title = u"t"_s,
                     .Url = u"https://example.org/g"_s};
}

EntityInfo Entity() {
    return EntityInfo{.Id = u"e"_s,
                      .Category = EntityCategory::Place,
                      .Reference = u"r"_s,
                      .Title = u"t"_s,
                      .Url = u"https://example.org/e"_s};
}

// Records of one type compared both ways; equal records must hash alike.
template <Record T>
void AddCase(const char* name, const Ref<T>& left, const Ref<T>& right, bool expected) {
    // An absent record cannot be dereferenced for hashing, so a row with a null side counts as
    // hashing alike.
    const bool hashesAlike = !left || !right || RecordHash(*left) == RecordHash(*right);
    // The order of these flags must match the columns added in equality_data. Callers name the
    // record type explicitly, because it cannot be deduced from a plain record or nullptr that
    // still has to convert to a Ref.
    QTest::newRow(name) << (left == right) << (right == left) << (left != right) << hashesAlike
                        << expected;
}

// Overload for types held directly and not through a Ref. It has no null case, and its third flag
// is the negated ==, so != itself is not exercised here.
template <class T>
requires(T::IsPlainValue) void AddCase(const char* name, const T& left, const T& right,
                                       bool expected) {
    QTest::newRow(name) << (left == right) << (right == left) << !(left == right)
                        << (RecordHash(left) == RecordHash(right)) << expected;
}

} // namespace

class RecordEqualityTest : public QObject {
    Q_OBJECT

private slots:
    void equality_data() {
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("equalReversed");
        QTest::addColumn<bool>("notEqual");
        QTest::addColumn<bool>("hashesAlike");
        QTest::addColumn<bool>("expected");

        const Ref<FeedItem> item = Placeholder();
        AddCase<FeedItem>("same object", item, item, true);
        AddCase<FeedItem>("both absent", nullptr, nullptr, true);
        AddCase<FeedItem>("absent against present", nullptr, item, false);
        AddCase<FeedItem>("placeholders share the empty array", Placeholder(), Placeholder(), true);
        // Both arrays hold the single text "a", yet the records differ because arrays compare by
        // identity.
        AddCase<FeedItem>("equal tags in distinct arrays",
                          FeedItem{.Id = u"7"_s, .Tags = TextArray(QStringList{u"a"_s})},
                          FeedItem{.Id = u"7"_s, .Tags = TextArray(QStringList{u"a"_s})}, false);
        AddCase<FeedItem>("copy-with of a note", item,
                          item.With([](FeedItem& f) { f.Note = u"mine"_s; }), false);
        // The copy keeps the same Tags object; if With cloned the array, this row would come out
        // unequal.
        AddCase<FeedItem>("copy-with naming nothing new", item, item.With([](FeedItem&) {}), true);

        const List<FeedItem> items = List<FeedItem>::New();
        // Both pages get the same items list and count, so the inequality comes from a list that
        // is created anew for each page.
        AddCase<FeedItemPage>("pages get their own category lists", FeedItemPage{items, 3},
                              FeedItemPage{items, 3}, false);

        AddCase<IdNamePair>("letter case differs", IdNamePair{u"a"_s, u"n"_s},
                            IdNamePair{u"A"_s, u"n"_s}, false);
        // The defaulted message is a null text, so leaving it out and passing QString() amount to
        // the same. The next row shows that an empty text is a different value.
        AddCase<OperationResult>("left-out message equals absent message", OperationResult{true},
                                 OperationResult{true, QString()}, true);
        AddCase<OperationResult>("absent against empty message", OperationResult{true},
                                 OperationResult{true, u""_s}, false);
        // Both fields count as blank, but equality looks at the stored value and keeps null and
        // empty apart.
        AddCase<FormField>("absent against empty value, both blank",
                           FormField{.Id = u"f"_s, .Label = u"l"_s},
                           FormField{.Id = u"f"_s, .Label = u"l"_s, .Value = u""_s}, false);

        const double nan = std::numeric_limits<double>::quiet_NaN();
        // NaN is unequal to itself in ordinary floating-point comparison, so a plain member-wise
        // == would fail this row. The hashes must agree as well.
        EntityInfo withNan = Entity();
        withNan.Measure = nan;
        AddCase<EntityInfo>("NaN equals NaN", withNan, withNan, true);
        EntityInfo plusZero = Entity();
        plusZero.Distance = 0.0;
        EntityInfo minusZero = Entity();
        minusZero.Distance = -0.0;
        AddCase<EntityInfo>("+0 equals -0", plusZero, minusZero, true);
        // 12:00 at offset 0 and 21:00 at +9 are the same instant, so both equality and the hash
        // have to ignore the offset.
        AddCase<SealedRedeemReply>("same instant, other offsets",
                                   SealedRedeemReply{.ExpiresAt = At(12, 0)},
                                   SealedRedeemReply{.ExpiresAt = At(21, 9)}, true);
        AddCase<SealedRedeemReply>("other instant", SealedRedeemReply{.ExpiresAt = At(12, 0)},
                                   SealedRedeemReply{.ExpiresAt = At(12, 9)}, false);

        GroupInfo counted = Group(u"g"_s);
        // A countdown of 0 is a present value and must not be confused with an absent one.
        counted.Countdown = 0;
        AddCase<GroupInfo>("required members only", Group(u"g"_s), Group(u"g"_s), true);
        AddCase<GroupInfo>("absent countdown against 0", Group(u"g"_s), counted, false);
        // Shared by both pages in the next row, so that only the notice can decide the result.
        const List<GroupInfo> groups = List<GroupInfo>::New();
        AddCase<GroupPage>("left-out notice equals absent notice", GroupPage{groups, 1},
                           GroupPage{groups, 1, QString()}, true);
        // The last true is the only member set to something other than a default, which makes it
        // the one difference.
        AddCase<GroupEntry>("entry with a document", GroupEntry{1, u"n"_s},
                            GroupEntry{1, u"n"_s, {}, false, false, {}, true}, false);
        AddCase<GroupDetail>("details get their own entry lists",
                             GroupDetail{Group(u"g"_s), u"d"_s}, GroupDetail{Group(u"g"_s), u"d"_s},
                             false);
        const List<GroupEntry> entries = List<GroupEntry>::New();
        // Group is called twice, giving two separate group records. The row is equal only because
        // the nested group is compared by value, while the entry list passes as the same object.
        AddCase<GroupDetail>("detail group by value, entries shared",
                             GroupDetail{Group(u"g"_s), u"d"_s, entries},
                             GroupDetail{Group(u"g"_s), u"d"_s, entries}, true);
        AddCase<GroupDetail>("detail without group", GroupDetail{nullptr, u"d"_s, entries},
                             GroupDetail{nullptr, u"d"_s, entries}, true);
        AddCase<BrowseFacets>("facets made in code", BrowseFacets{}, BrowseFacets{}, false);

        const Ref<EntityForm> form = EntityForm{.FormId = u"f"_s};
        // The second form handle is made from the first form's record and so still refers to its
        // field list. Two forms built from scratch would not be equal, as the next row shows.
        AddCase<EntityDetail>("detail entity and form by value",
                              EntityDetail{Entity(), u"d"_s, form},
                              EntityDetail{Entity(), u"d"_s, Ref<EntityForm>(*form)}, true);
        AddCase<EntityForm>("forms get their own field lists", EntityForm{.FormId = u"f"_s},
                            EntityForm{.FormId = u"f"_s}, false);
        const List<FormField> fields = List<FormField>::New();
        AddCase<FormValuesRequest>("same field list", FormValuesRequest{fields},
                                   FormValuesRequest{fields}, true);

        AddCase<ServerStatus>("statuses get their own maps", ServerStatus{.DisplayName = u"s"_s},
                              ServerStatus{.DisplayName = u"s"_s}, false);
        // One map handed to both statuses removes the difference seen in the row before.
        const TextIntMap counts = TextIntMap::New();
        AddCase<ServerStatus>("statuses sharing a map",
                              ServerStatus{.DisplayName = u"s"_s, .Counts = counts},
                              ServerStatus{.DisplayName = u"s"_s, .Counts = counts}, true);

        const Ref<ConnectionProfile> profile =
            ConnectionProfile{.BaseUrl = u"https://h"_s, .AccessToken = u"t"_s};
        AddCase<ConnectionProfile>("profile copy naming nothing new", profile,
                                   profile.With([](ConnectionProfile&) {}), true);
        AddCase<ConnectionProfile>(
            "profile copy with a new token", profile,
            profile.With([](ConnectionProfile& p) { p.AccessToken = u"u"_s; }), false);

        const List<DocumentBlock> blocks = List<DocumentBlock>::New();
        AddCase<EntryDocument>("documents get their own block lists", EntryDocument{},
                               EntryDocument{}, false);
        AddCase<EntryDocument>("documents sharing a block list", EntryDocument{.Blocks = blocks},
                               EntryDocument{.Blocks = blocks}, true);
        // The shared block list matches, so the result rests on an absent number being distinct
        // from 0.
        AddCase<EntryDocument>("absent extra number against 0", EntryDocument{.Blocks = blocks},
                               EntryDocument{.ExtraNumber = 0, .Blocks = blocks}, false);
        AddCase<TableCell>("cells with equal but distinct block lists",
                           TableCell{.Blocks = List<DocumentBlock>::New()},
                           TableCell{.Blocks = List<DocumentBlock>::New()}, false);
        // Status and body text match byte for byte, but byte arrays also compare by identity, so
        // the responses differ.
        AddCase<EnvelopeResponse>("equal bodies in distinct byte arrays",
                                  EnvelopeResponse{200, nullptr, ByteArray(QByteArray("x"))},
                                  EnvelopeResponse{200, nullptr, ByteArray(QByteArray("x"))},
                                  false);

        // The cells are made separately and have no block list, so they are equal by value. The
        // type is deduced here, which selects the plain-value overload.
        AddCase("placements of equal cells", CellPlacement{TableCell{}, 0, 1, 1, 1},
                CellPlacement{TableCell{}, 0, 1, 1, 1}, true);
        AddCase("placements in other columns", CellPlacement{TableCell{}, 0, 1, 1, 1},
                CellPlacement{TableCell{}, 0, 2, 1, 1}, false);
        // This row also hashes both placements, so hashing has to work when no cell was given.
        AddCase("placements without cells", CellPlacement{}, CellPlacement{}, true);
    }

    // Works on the stored flags alone: equality must give the expected answer in both directions
    // and != the opposite one. Hashes matter only for equal rows, because unequal records are
    // allowed to collide.
    void equality() {
        QFETCH(bool, equal);
        QFETCH(bool, equalReversed);
        QFETCH(bool, notEqual);
        QFETCH(bool, hashesAlike);
        QFETCH(bool, expected);
        QCOMPARE(equal, expected);
        QCOMPARE(equalReversed, expected);
        QCOMPARE(notEqual, !expected);
        if (expected)
            QVERIFY(hashesAlike);
    }

    // These are compile-time checks: if a comparison between two different record types became
    // possible, the test would no longer build.
    void recordsOfOtherTypesNeverCompare() {
        static_assert(!std::equality_comparable_with<SealedRedeemRequest, TripleTextRecord>);
        static_assert(!std::equality_comparable_with<Ref<RedeemReply>, Ref<SealedRedeemReply>>);
    }

    void copyWithSharesWhatItDoesNotName() {
        const Ref<FeedItem> source =
            FeedItem{.Id = u"1"_s, .Name = u"n"_s, .Tags = TextArray(QStringList{u"t"_s})};
        const Ref<FeedItem> copy = source.With([](FeedItem& f) { f.MyVote = 1; });
        // Arrays compare by identity, so this proves that the copy shares the array and did not
        // clone it.
        QVERIFY(copy->Tags == source->Tags);
        QCOMPARE(source->MyVote, 0);
        // Setting the one changed member back makes the copy equal to its source, which shows that
        // nothing else was altered.
        QVERIFY(copy.With([](FeedItem& f) { f.MyVote = 0; }) == source);

        // The members get non-default values, so one that is lost while copying would show up in
        // the checks below.
        const Ref<FormField> field = FormField{.Id = u"f"_s,
                                               .Label = u"l"_s,
                                               .Value = u"v"_s,
                                               .Kind = FormFieldKind::Provisional,
                                               .Hint = u"h"_s,
                                               .FieldFlag = true};
        const Ref<FormField> cleared = field.With([](FormField& f) { f.Value = QString(); });
        QVERIFY(cleared->IsBlank());
        QVERIFY(!field->IsBlank());
        // Two copies made by the same change are separate records but equal by value.
        QVERIFY(cleared == field.With([](FormField& f) { f.Value = QString(); }));
        QCOMPARE(cleared->Hint, field->Hint);
        QCOMPARE(cleared->Kind, FormFieldKind::Provisional);
        QVERIFY(cleared->FieldFlag);
    }

    void hashFoldsStoredMembersOnly() {
        // A form field hashes its six stored members; the computed IsBlank is not a step.
        const FormField field{.Id = u"f"_s, .Label = u"l"_s, .Kind = FormFieldKind::Confirmed};
        std::uint32_t h = 0x3f6876d9u; // FNV-1a of "FormField"
        // The order follows the declaration: Id, Label, the null Value as 0, Kind Confirmed as 1,
        // the null Hint as 0 and the false flag as 0. Reordering the members of the record would
        // change the hash.
        for (std::uint32_t member :
             {detail::ValueHash(field.Id), detail::ValueHash(field.Label), 0u, 1u, 0u, 0u})
            h = h * 0xA5555529u + member;
        QCOMPARE(RecordHash(field), static_cast<std::int32_t>(h));

        // A placement starts from its cell's hash, with no record-type step.
        const Ref<TableCell> cell = TableCell{.Text = u"x"_s};
        std::uint32_t p = static_cast<std::uint32_t>(RecordHash(*cell));
        // Folds the four integers in member order. The cast turns -3 into 4294967293, so the sum
        // wraps modulo 2^32 without signed overflow.
        for (int member : {2, -3, 1, std::numeric_limits<int>::max()})
            p = p * 0xA5555529u + static_cast<std::uint32_t>(member);
        QCOMPARE(RecordHash(CellPlacement{cell, 2, -3, 1, std::numeric_limits<int>::max()}),
                 static_cast<std::int32_t>(p));
    }

    void defaultsOfRecordsMadeInCode() {
        const FeedItem item = Placeholder();
        QVERIFY(item.Tags == EmptyTextArray());
        QCOMPARE(item.MyVote + item.Score, 0);
        QVERIFY(!item.Count && !item.Amount && !item.AuxTime && item.Note.isNull());

        const EntityInfo entity = Entity();
        QVERIFY(entity.Keywords == EmptyTextArray() && entity.TagNames == EmptyTextArray());
        // The default time is midnight-independent here: only the offset 0 and the date 1 January
        // of year 1 are checked besides equality with the shared default.
        QCOMPARE(entity.RecordedAt, DefaultDateTimeOffset());
        QCOMPARE(entity.RecordedAt.offsetFromUtc(), 0);
        QCOMPARE(entity.RecordedAt.date(), QDate(1, 1, 1));

        const ServerStatus status{.DisplayName = u"s"_s};
        // Empty but not null: the distinction matters because equality treats the two as different
        // values.
        QVERIFY(!status.Version.isNull() && status.Version.isEmpty());
        QVERIFY(status.Counts && status.Counts->isEmpty() && status.TextItems == EmptyTextArray());

        const EntityForm form{.FormId = u"f"_s};
        QCOMPARE(form.Content.size(), 5);
        QVERIFY(form.Fields && form.Fields->isEmpty());

        const DocumentBlock block{};
        QCOMPARE(block.Type.size(), 1);
        // A block starts without rows, level or column count, and its text is null and not merely
        // empty.
        QVERIFY(!block.Rows && !block.Level && !block.ColumnCount && block.Text.isNull());
        const TableCell cell{};
        QCOMPARE(cell.ColumnSpan, 1);
        QCOMPARE(cell.RowSpan, 1);
        // A cell has no block list until one is given, unlike a document, which starts with an
        // empty list. Code that walks a cell's blocks has to test for null first.
        QVERIFY(!cell.Blocks);
        QVERIFY(EntryDocument{}.Blocks && EntryDocument{}.Blocks->isEmpty());
    }

    void isBlank_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("blank");

        QTest::newRow("absent") << QString() << true;
        QTest::newRow("empty") << u""_s << true;
        QTest::newRow("blanks, tabs and line breaks") << u" \t\r\n\v\f"_s << true;
        // Together with the ASCII characters in the row above, this covers the whole Unicode
        // White_Space property, so dropping support for a single code point makes a row fail.
        QTest::newRow("every White_Space code point")
            << u"\u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009"
               u"\u200A\u2028\u2029\u202F\u205F\u3000"_s
            << true;
        QTest::newRow("one letter") << u"a"_s << false;
        QTest::newRow("letters between blanks") << u"  a b "_s << false;
        // This and the next two characters are invisible but lack the White_Space property, so a
        // value holding just one of them is not blank.
        QTest::newRow("zero-width space") << u"\u200B"_s << false;
        QTest::newRow("byte-order mark") << u"\uFEFF"_s << false;
        QTest::newRow("Mongolian vowel separator") << u"\u180E"_s << false;
        // Stored as two UTF-16 surrogates, neither of which may be taken for white space.
        QTest::newRow("character outside the BMP") << u"\U0001F600"_s << false;
    }

    void isBlank() {
        QFETCH(QString, value);
        QFETCH(bool, blank);
        QCOMPARE((FormField{.Value = value}.IsBlank()), blank);
    }

    // The text forms are produced while the rows are built. Each row lists parts that must not
    // appear and parts that must, so an empty or fully masked text fails too.
    void textFormHidesSecrets_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("shown");

        // The labels of the hidden members are expected to remain; only their values must be
        // missing from the text.
        QTest::newRow("connection profile")
            << ToString(ConnectionProfile{.BaseUrl = u"https://base"_s,
                                          .AccessToken = u"access-secret"_s,
                                          .RelayUrl = u"https://relay"_s,
                                          .RouteId = u"route-1"_s,
                                          .RelayToken = u"relay-secret"_s,
                                          .DisplayName = u"Kim"_s,
                                          .Key = u"key-secret"_s})
            << QStringList{u"access-secret"_s, u"relay-secret"_s, u"key-secret"_s}
            << QStringList{u"https://base"_s, u"route-1"_s, u"Kim"_s, u"AccessToken = "_s,
                           u"Key = "_s};
        QTest::newRow("pairing code") << ToString(RedeemRequest{u"ABCD2345"_s})
                                      << QStringList{u"ABCD2345"_s} << QStringList{u"Code = "_s};
        // The hidden part is just a piece of the payload, so printing the payload even partly, up
        // to that word, would fail, while the error text must stay readable.
        QTest::newRow("redeemed payload")
            << ToString(RedeemReply{u"brenvik://pair?p=secret"_s, u"oops"_s})
            << QStringList{u"secret"_s} << QStringList{u"oops"_s};
        QTest::newRow("sealed payload and code")
            << ToString(SealedRedeemReply{u"nonce"_s, u"sealed-secret"_s, u"err"_s, u"ABCD2345"_s,
                                          std::nullopt})
            << QStringList{u"sealed-secret"_s, u"ABCD2345"_s} << QStringList{u"nonce"_s, u"err"_s};
        QTest::newRow("triple text")
            << ToString(TripleTextRecord{u"lookup"_s, u"nonce"_s, u"sealed-secret"_s})
            << QStringList{u"sealed-secret"_s} << QStringList{u"lookup"_s, u"nonce"_s};
    }

    void textFormHidesSecrets() {
        QFETCH(QString, text);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, shown);
        // On failure the whole text is printed, which shows where the unwanted part appears.
        for (const QString& secret : hidden)
            QVERIFY2(!text.contains(secret), qPrintable(text));
        for (const QString& part : shown)
            QVERIFY2(text.contains(part), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(RecordEqualityTest)
#include "RecordEqualityTest.moc"
