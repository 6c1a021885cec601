/*
 * Defines the strings that tie a notice to the property it announces: Notice pairs a constant with
 * a NOTIFY signal, and ObservableObject emits the string in its generic signals and calls the
 * NOTIFY signal itself. PropertyNotice keeps a reference to the name, not a copy, which works
 * because these constants last until the program ends. Being inline, each is a single object
 * across the source files that include the header. The compiler does not check the text against a
 * Q_PROPERTY, so constant, text and property have to be renamed together.
 */
#pragma once

#include <QString>

// The names that view models announce in PropertyChanging / PropertyChanged; screens bind the
// properties of the same names. One constant per name, shared by every class that raises it; each
// refers to static text, so raising a notification allocates nothing. Names raised only by name
// (ObservableObject::RaisePropertyChanged) may be added here too.
namespace Brenvik::PropertyNames {

inline const QString SearchText = QStringLiteral("SearchText");
inline const QString SelectedCategory = QStringLiteral("SelectedCategory");
inline const QString VoteFilterIndex = QStringLiteral("VoteFilterIndex");
inline const QString SortIndex = QStringLiteral("SortIndex");
inline const QString IncludeFlag = QStringLiteral("IncludeFlag");
// A refresh calls the page's busy setter with true before its first request and with false only
// after the reply is shown or the failure text is set.
inline const QString IsBusy = QStringLiteral("IsBusy");
// RunOperation sets a failure's text before it lowers the busy mark, so the text is in place by
// the time the page stops being busy.
inline const QString StatusText = QStringLiteral("StatusText");
// Follows from rows held against the server's total: 20 rows of 45 give 20 < 45, so more wait; 45
// of 45, or 0 of 0, give false.
inline const QString HasMore = QStringLiteral("HasMore");
inline const QString SelectedItem = QStringLiteral("SelectedItem");
inline const QString Item = QStringLiteral("Item");
inline const QString ScoreText = QStringLiteral("ScoreText");
inline const QString ScoreBrush = QStringLiteral("ScoreBrush");
inline const QString IsUpvoted = QStringLiteral("IsUpvoted");
inline const QString IsDownvoted = QStringLiteral("IsDownvoted");
inline const QString UpvoteText = QStringLiteral("UpvoteText");
inline const QString DownvoteText = QStringLiteral("DownvoteText");
inline const QString HasWebsite = QStringLiteral("HasWebsite");
inline const QString HasLink = QStringLiteral("HasLink");
inline const QString HasSummary = QStringLiteral("HasSummary");
inline const QString NoteText = QStringLiteral("NoteText");
inline const QString RelatedSummary = QStringLiteral("RelatedSummary");
inline const QString HasDetails = QStringLiteral("HasDetails");
// SetProperty's equality test tells a null text from an empty one, so going from null to "" is
// announced although both show nothing; setting "" over "" is not.
inline const QString InputText = QStringLiteral("InputText");
inline const QString Account = QStringLiteral("Account");
// As a dependent of Account it is named in PropertyChanging before the store, and its
// PropertyChanged comes after Account's, when the new account can already be read.
inline const QString HasAccount = QStringLiteral("HasAccount");
inline const QString ShowScan = QStringLiteral("ShowScan");
inline const QString AccountTitle = QStringLiteral("AccountTitle");
inline const QString AccountDetail = QStringLiteral("AccountDetail");
inline const QString SavedAccountLine = QStringLiteral("SavedAccountLine");
inline const QString IsSelected = QStringLiteral("IsSelected");
inline const QString Facet = QStringLiteral("Facet");
inline const QString Topic = QStringLiteral("Topic");
inline const QString IsDistanceSort = QStringLiteral("IsDistanceSort");
inline const QString LocationOverride = QStringLiteral("LocationOverride");
inline const QString UseMyTags = QStringLiteral("UseMyTags");
inline const QString SecondFilterFlag = QStringLiteral("SecondFilterFlag");
inline const QString IsMapView = QStringLiteral("IsMapView");
inline const QString IsFilterPanelOpen = QStringLiteral("IsFilterPanelOpen");
inline const QString LastResults = QStringLiteral("LastResults");
inline const QString Description = QStringLiteral("Description");
inline const QString IsFollowed = QStringLiteral("IsFollowed");
inline const QString HasEntries = QStringLiteral("HasEntries");
inline const QString Highlights = QStringLiteral("Highlights");
inline const QString IsExpanded = QStringLiteral("IsExpanded");
inline const QString Document = QStringLiteral("Document");
inline const QString EntryStatus = QStringLiteral("EntryStatus");
inline const QString Value = QStringLiteral("Value");
inline const QString ShowHint = QStringLiteral("ShowHint");
inline const QString StateText = QStringLiteral("StateText");
inline const QString BadgeBrush = QStringLiteral("BadgeBrush");
inline const QString FormTitle = QStringLiteral("FormTitle");
inline const QString HasForm = QStringLiteral("HasForm");
inline const QString FirstFilterFlag = QStringLiteral("FirstFilterFlag");
inline const QString AvailableVersion = QStringLiteral("AvailableVersion");
inline const QString HasUpdate = QStringLiteral("HasUpdate");
inline const QString UpdateText = QStringLiteral("UpdateText");
inline const QString UpdatePromptText = QStringLiteral("UpdatePromptText");
inline const QString ShowUpdatePrompt = QStringLiteral("ShowUpdatePrompt");
inline const QString IsUpdateRequired = QStringLiteral("IsUpdateRequired");
inline const QString CanGoBack = QStringLiteral("CanGoBack");
inline const QString CanOpenAccount = QStringLiteral("CanOpenAccount");
inline const QString CurrentPage = QStringLiteral("CurrentPage");
inline const QString Title = QStringLiteral("Title");
inline const QString IsTopLevelPage = QStringLiteral("IsTopLevelPage");
inline const QString IsSearchPage = QStringLiteral("IsSearchPage");
inline const QString IsFeedPage = QStringLiteral("IsFeedPage");
inline const QString IsBrowsePage = QStringLiteral("IsBrowsePage");
inline const QString IsAltBrowsePage = QStringLiteral("IsAltBrowsePage");
inline const QString IsStartPage = QStringLiteral("IsStartPage");

// Raised by name only.
inline const QString SavedHint = QStringLiteral("SavedHint");
// RaisePropertyChanged compares nothing and emits no PropertyChanging, so the caller decides when
// a computed value has changed, and a call with an unchanged value still notifies.
inline const QString HasSearchTerms = QStringLiteral("HasSearchTerms");
inline const QString LocationOverrideLabel = QStringLiteral("LocationOverrideLabel");

} // namespace Brenvik::PropertyNames
