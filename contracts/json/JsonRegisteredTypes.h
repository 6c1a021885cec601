/*
 * Turns a fixed list of types into compile-time numbers and into tables indexed by those numbers.
 * RegisteredJsonIndex strips const, references and a Ref wrapper from a type, then looks up its
 * position in RegisteredJsonTypes. TableOverRegisteredTypes walks the same list and asks a
 * callable for one entry per type, so an entry's place in a table equals the number of its type.
 * Inserting or moving a type renumbers those after it; the tables follow by themselves, while the
 * numbers in the trailing comments have to be edited by hand.
 */
#pragma once

// The types that cross the wire, in registration order: the context resolves a type by testing
// it against this list from the first entry on, and the position is the type's number.

#include "records/BrowseFacets.h"
#include "records/CachedUpdateManifest.h"
#include "records/ConnectionProfile.h"
#include "records/DocumentBlock.h"
#include "records/EntityCategory.h"
#include "records/EntityDetail.h"
#include "records/EntityForm.h"
#include "records/EntityInfo.h"
#include "records/EntityPage.h"
#include "records/EntryDocument.h"
#include "records/EnvelopeRequest.h"
#include "records/EnvelopeResponse.h"
#include "records/FeedItem.h"
#include "records/FeedItemDetail.h"
#include "records/FeedItemPage.h"
#include "records/FormField.h"
#include "records/FormFieldKind.h"
#include "records/FormValuesRequest.h"
#include "records/GroupDetail.h"
#include "records/GroupEntry.h"
#include "records/GroupInfo.h"
#include "records/GroupPage.h"
#include "records/IdNamePair.h"
#include "records/OperationResult.h"
#include "records/RedeemReply.h"
#include "records/RedeemRequest.h"
#include "records/ResolvedEndpoint.h"
#include "records/SealedRedeemReply.h"
#include "records/SealedRedeemRequest.h"
#include "records/ServerStatus.h"
#include "records/StringListRequest.h"
#include "records/TextValueRequest.h"
#include "records/TimelineEntry.h"
#include "records/TripleTextRecord.h"
#include "records/UpdateManifest.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>

namespace Brenvik {

// Holds types only as template arguments, with no object of them ever made here. At goes from a
// number to a type and IndexOf from a type to a number, so for a registered U, At<IndexOf<U>()> is
// U again.
template <class... T> struct JsonTypeList {
    // One more than the highest number: the list below ends at 60, so Size is 61 and valid
    // positions are 0 to 60.
    static constexpr std::size_t Size = sizeof...(T);
    template <std::size_t I> using At = std::tuple_element_t<I, std::tuple<T...>>;

    // Position of U in the list, or -1 when U is not registered.
    template <class U> static constexpr int IndexOf() {
        // Position of the type being compared. The fold goes through the list from left to right
        // and raises this after each comparison, so the assignment to found still sees the
        // position of the current type.
        int index = 0;
        // A negative value means no match yet. The test found < 0 keeps the first match and makes
        // a second entry of the same type unreachable. For U = double, the comparisons at 0 and 1
        // leave -1, the one at 2 stores 2, and the remaining steps keep 2.
        int found = -1;
        ((found = (found < 0 && std::is_same_v<U, T>) ? index : found, ++index), ...);
        // The comparison is exact: const double or double& would give -1 here, which is why
        // RegisteredJsonIndex removes qualifiers and references before it asks.
        return found;
    }
};

// A record registers as itself; it is read as Ref<R> and written from Ref<R> or R.
using RegisteredJsonTypes = JsonTypeList<bool,                          // 0
                                         ByteArray,                     // 1
                                         double,                        // 2
                                         std::optional<double>,         // 3
                                         UpdateManifest,                // 4
                                         EntityForm,                    // 5
                                         FormField,                     // 6
                                         CachedUpdateManifest,          // 7
                                         IdNamePair,                    // 8
                                         FeedItemDetail,                // 9
                                         FeedItem,                      // 10
                                         TextValueRequest,              // 11
                                         FeedItemPage,                  // 12
                                         DocumentBlock,                 // 13
                                         TableCell,                     // 14
                                         EnvelopeRequest,               // 15
                                         EnvelopeResponse,              // 16
                                         FormFieldKind,                 // 17
                                         EntryDocument,                 // 18
                                         TimelineEntry,                 // 19
                                         OperationResult,               // 20
                                         RedeemRequest,                 // 21
                                         RedeemReply,                   // 22
                                         SealedRedeemRequest,           // 23
                                         SealedRedeemReply,             // 24
                                         TripleTextRecord,              // 25
                                         ConnectionProfile,             // 26
                                         EntityCategory,                // 27
                                         BrowseFacets,                  // 28
                                         GroupDetail,                   // 29
                                         GroupInfo,                     // 30
                                         GroupEntry,                    // 31
                                         GroupPage,                     // 32
                                         StringListRequest,             // 33
                                         EntityDetail,                  // 34
                                         EntityInfo,                    // 35
                                         EntityPage,                    // 36
                                         ResolvedEndpoint,              // 37
                                         FormValuesRequest,             // 38
                                         ServerStatus,                  // 39
                                         TextIntMap,                    // 40
                                         TextTextMap,                   // 41
                                         List<FormField>,               // 42
                                         List<IdNamePair>,              // 43
                                         List<FeedItem>,                // 44
                                         List<DocumentBlock>,           // 45
                                         List<TableCell>,               // 46
                                         List<TimelineEntry>,           // 47
                                         List<GroupInfo>,               // 48
                                         List<GroupEntry>,              // 49
                                         List<EntityInfo>,              // 50
                                         ListOfLists<TableCell>,        // 51
                                         TextList,                      // 52
                                         DateTimeOffset,                // 53
                                         std::optional<DateTimeOffset>, // 54
                                         int,                           // 55
                                         std::optional<int>,            // 56
                                         std::int64_t,                  // 57
                                         std::optional<std::int64_t>,   // 58
                                         QString,                       // 59
                                         TextArray>;                    // 60

namespace json_detail {

// Maps a type to the form under which it is listed. This general case leaves the type alone, so an
// optional or a collection must appear in the list exactly as it is used, as std::optional<int>
// does next to int.
template <class T> struct RegisteredFormOf { using Type = T; };
// Removes one Ref from the outside, so Ref<EntityForm> and EntityForm both get number 5. It
// matches a bare Ref<R> only; a const or a reference around it has to be gone first, and a Ref
// nested inside another type stays.
template <class R> struct RegisteredFormOf<Ref<R>> { using Type = R; };

} // namespace json_detail

// One entry per registered type, in registration order: entryOf.template operator()<T>().
template <class EntryOf> constexpr auto TableOverRegisteredTypes(EntryOf entryOf) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        // The array's element type and length are deduced from the entries, so entryOf must return
        // the same type for every T. The pointers to ReadEntryOf<T> meet this because T does not
        // appear in that function's signature. The call is spelled with template operator()
        // because T is not a function argument and cannot be deduced.
        return std::array{entryOf.template operator()<RegisteredJsonTypes::At<I>>()...};
    }
    (std::make_index_sequence<RegisteredJsonTypes::Size>{});
}

// The registered number of T (a Ref<R> counts as R), or -1 when T is not registered.
template <class T>
inline constexpr int RegisteredJsonIndex = RegisteredJsonTypes::IndexOf<
    typename json_detail::RegisteredFormOf<std::remove_cvref_t<T>>::Type>();

} // namespace Brenvik
