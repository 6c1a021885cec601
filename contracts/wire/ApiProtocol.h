#pragma once

#include <QLatin1StringView>

// The fixed texts of the server API: paths, query keys and header names. The app, the test peers
// and the development server speak the API through these same constants, so the two sides cannot
// drift apart.
namespace Brenvik::ApiProtocol {

// --- Transport ---------------------------------------------------------------------------------

// Every sealed request is a POST to this path, on the direct address or through the relay.
inline constexpr QLatin1StringView SealedPath{"/api/env"};
// Relay addresses: <relay><infix><escaped route id> discovers the direct address,
// <relay><infix><escaped route id><path> forwards a request.
inline constexpr QLatin1StringView RelayRouteInfix{"/api/routes/"};
static_assert(SealedPath.size() == 8 && RelayRouteInfix.size() == 12);

// Authorization: <scheme> <credential>, for the access token and for discovery's relay token.
inline constexpr QLatin1StringView AuthorizationScheme{"Bearer"};
inline constexpr QLatin1StringView InstallationIdHeader{"X-Installation"};
inline constexpr QLatin1StringView PlatformHeader{"X-App-Platform-Name"};
inline constexpr QLatin1StringView RelayTokenHeader{"X-Relay-Route-Key"};
static_assert(AuthorizationScheme.size() == 6 && InstallationIdHeader.size() == 14 &&
              PlatformHeader.size() == 19 && RelayTokenHeader.size() == 17);

// Keys of the header map inside a sealed request: texts of their own, in the lower case that
// HTTP/2 gives header names.
inline constexpr QLatin1StringView SealedInstallationIdKey{"x-installation"};
inline constexpr QLatin1StringView SealedPlatformKey{"x-app-platform-name"};
inline constexpr QLatin1StringView SealedContentTypeKey{"content-type"};
static_assert(SealedInstallationIdKey.size() == 14 && SealedPlatformKey.size() == 19 &&
              SealedContentTypeKey.size() == 12);

inline constexpr QLatin1StringView SealedMediaType{"application/octet-stream"};
inline constexpr QLatin1StringView JsonMediaType{"application/json; charset=utf-8"};
static_assert(SealedMediaType.size() == 24);

// --- Queries -----------------------------------------------------------------------------------

inline constexpr QLatin1StringView QueryStart{"?"};
inline constexpr QLatin1StringView KeyValueSeparator{"="};
inline constexpr QLatin1StringView PairSeparator{"&"};
static_assert(KeyValueSeparator.size() == 1);

// Booleans in paths and queries.
inline constexpr QLatin1StringView TrueText{"True"};
inline constexpr QLatin1StringView FalseText{"False"};

// Keys of the feed and browse pages' queries that the server pages and searches by.
inline constexpr QLatin1StringView PageOffsetKey{"offset"};
inline constexpr QLatin1StringView PageSizeKey{"limit"};
inline constexpr QLatin1StringView SearchKey{"q"};
static_assert(PageOffsetKey.size() == 6 && PageSizeKey.size() == 5 && SearchKey.size() == 1);
// The rows that one request of a list page asks for.
inline constexpr int PageLength = 50;

// The rest of the feed query (the browse query shares the sort, switch values and category key).
// Vote filter: up-voted, not voted, down-voted, any; a vote sends the first three.
inline constexpr QLatin1StringView VoteFilterKey{"vote"};
inline constexpr QLatin1StringView UpvoteValue{"positive"};
inline constexpr QLatin1StringView NoVoteValue{"none"};
inline constexpr QLatin1StringView DownvoteValue{"negative"};
inline constexpr QLatin1StringView AnyVoteValue{"all"};
static_assert(VoteFilterKey.size() == 4 && UpvoteValue.size() == 8 && NoVoteValue.size() == 4 &&
              DownvoteValue.size() == 8 && AnyVoteValue.size() == 3);

inline constexpr QLatin1StringView SortKey{"sort"};
// Feed sort orders: open items first (the default, named like the switch), newest, by name,
// most up-votes, oldest. Newest is also the browse and search pages' order of the same name.
inline constexpr QLatin1StringView OpenFirstSort{"open"};
inline constexpr QLatin1StringView NewestSort{"recent"};
inline constexpr QLatin1StringView NameSort{"name"};
inline constexpr QLatin1StringView MostVotedSort{"mostvoted"};
inline constexpr QLatin1StringView OldestSort{"old"};
static_assert(SortKey.size() == 4 && OpenFirstSort.size() == 4 && NewestSort.size() == 6 &&
              NameSort.size() == 4 && MostVotedSort.size() == 9 && OldestSort.size() == 3);
// Entity sort orders of the search and browse pages: by distance, by title; the search page's
// default, best match.
inline constexpr QLatin1StringView DistanceSort{"distance"};
inline constexpr QLatin1StringView TitleSort{"title"};
inline constexpr QLatin1StringView BestMatchSort{"match"};
static_assert(DistanceSort.size() == 8 && TitleSort.size() == 5 && BestMatchSort.size() == 5);

// Whether the feed includes open items: this key with TrueText or FalseText.
inline constexpr QLatin1StringView IncludeOpenKey = OpenFirstSort;
inline constexpr QLatin1StringView CategoryKey{"type"};
static_assert(CategoryKey.size() == 4);

// --- Operations --------------------------------------------------------------------------------

inline constexpr QLatin1StringView StatusPath{"/api/status"};
static_assert(StatusPath.size() == 11);

// Entity search: <start><offset><limit piece><limit><primary piece><bool><second piece><bool>,
// then the optional pieces in this order, each followed by its value.
inline constexpr QLatin1StringView SearchStart{"/api/entities?offset="};
inline constexpr QLatin1StringView SearchLimitPiece{"&limit="};
inline constexpr QLatin1StringView SearchFirstFilterPiece{"&primaryFlag="};
inline constexpr QLatin1StringView SearchSecondFilterPiece{"&secondFlag="};
inline constexpr QLatin1StringView SearchOverridePiece{"&place="};
inline constexpr QLatin1StringView SearchQueryPiece{"&q="};
inline constexpr QLatin1StringView SearchCategoriesPiece{"&category="};
inline constexpr QLatin1StringView SearchSortPiece{"&sort="};
inline constexpr QLatin1StringView SearchLocationPiece{"&near="};
inline constexpr QLatin1StringView SearchCategorySeparator{","};
static_assert(SearchStart.size() == 21 && SearchLimitPiece.size() == 7 &&
              SearchFirstFilterPiece.size() == 13 && SearchSecondFilterPiece.size() == 12 &&
              SearchOverridePiece.size() == 7 && SearchQueryPiece.size() == 3 &&
              SearchCategoriesPiece.size() == 10 && SearchSortPiece.size() == 6 &&
              SearchLocationPiece.size() == 6);

inline constexpr QLatin1StringView SearchActionPath{"/api/task"};
static_assert(SearchActionPath.size() == 9);

// Browsing groups. The facets path ends with its mode key; the groups path where its query begins.
inline constexpr QLatin1StringView BrowseFacetsPath{"/api/browsing/facets?scope="};
inline constexpr QLatin1StringView GroupsPath{"/api/browsing?"};
inline constexpr QLatin1StringView SaveTagsPath{"/api/browsing/my-topics"};
inline constexpr QLatin1StringView BrowseActionPath{"/api/browsing/task"};
static_assert(BrowseFacetsPath.size() == 27 && GroupsPath.size() == 14 &&
              SaveTagsPath.size() == 23 && BrowseActionPath.size() == 18);

// The browse query beyond the shared paging, search, sort, switch and category keys. Sort
// orders: the featured order (the default), newest, distance, title. The mode value tells the
// regular groups from the events; the map key asks for the map's markers instead of a page.
inline constexpr QLatin1StringView FeaturedSort{"featured"};
inline constexpr QLatin1StringView MyTopicsKey{"my_topics"};
inline constexpr QLatin1StringView OnlyActiveKey{"onlyActive"};
inline constexpr QLatin1StringView BrowseModeKey{"mode"};
inline constexpr QLatin1StringView RegularModeValue{"regular"};
inline constexpr QLatin1StringView EventModeValue{"evt"};
inline constexpr QLatin1StringView FacetKey{"facet"};
inline constexpr QLatin1StringView TopicKey{"topic"};
inline constexpr QLatin1StringView MapKey{"map"};
inline constexpr QLatin1StringView NearKey{"near"};
inline constexpr QLatin1StringView PlaceKey{"place"};
// The category of groups that have none.
inline constexpr QLatin1StringView UncategorisedKey{"na"};
static_assert(FeaturedSort.size() == 8 && MyTopicsKey.size() == 9 && OnlyActiveKey.size() == 10 &&
              BrowseModeKey.size() == 4 && RegularModeValue.size() == 7 &&
              EventModeValue.size() == 3 && FacetKey.size() == 5 && TopicKey.size() == 5 &&
              MapKey.size() == 3 && NearKey.size() == 4 && PlaceKey.size() == 5 &&
              UncategorisedKey.size() == 2);

// One group: <prefix><escaped id>, optionally followed by the location piece and the location;
// its entry documents: <prefix><escaped id><entry infix><number><document suffix>.
inline constexpr QLatin1StringView GroupPrefix{"/api/group/id/"};
inline constexpr QLatin1StringView GroupLocationPiece{"?near="};
inline constexpr QLatin1StringView EntryInfix{"/entry/"};
inline constexpr QLatin1StringView EntryDocumentSuffix{"/doc"};
static_assert(GroupPrefix.size() == 14 && GroupLocationPiece.size() == 6 &&
              EntryInfix.size() == 7 && EntryDocumentSuffix.size() == 4);

// Following a group or an entity: <prefix><escaped id><follow infix><bool>.
inline constexpr QLatin1StringView FollowInfix{"/follow?enabled="};
static_assert(FollowInfix.size() == 16);

// The feed. The list path ends where its query begins.
inline constexpr QLatin1StringView FeedItemsPath{"/api/feed/list?"};
inline constexpr QLatin1StringView ItemPrefix{"/api/feed/item/"};
inline constexpr QLatin1StringView ItemRefreshSuffix{"?refresh=True"};
inline constexpr QLatin1StringView ItemNoteSuffix{"/note"};
inline constexpr QLatin1StringView ItemVoteInfix{"/vote?value="};
static_assert(FeedItemsPath.size() == 15 && ItemPrefix.size() == 15 &&
              ItemRefreshSuffix.size() == 13 && ItemNoteSuffix.size() == 5 &&
              ItemVoteInfix.size() == 12);

// One entity: <prefix><escaped id>, then its form, follow and action pieces.
inline constexpr QLatin1StringView EntityPrefix{"/api/entities/"};
inline constexpr QLatin1StringView EntityFormInfix{"/form/reset?clear="};
inline constexpr QLatin1StringView EntityFormSaveSuffix{"/input"};
inline constexpr QLatin1StringView EntityActionSuffix{"/actions/default"};
static_assert(EntityPrefix.size() == 14 && EntityFormInfix.size() == 18 &&
              EntityFormSaveSuffix.size() == 6 && EntityActionSuffix.size() == 16);

} // namespace Brenvik::ApiProtocol
