#pragma once

#include "records/FeedItem.h"
#include "records/FeedItemDetail.h"
#include "records/Record.h"
#include "viewmodels/DetailRow.h"
#include "viewmodels/ListModel.h"
#include "viewmodels/RecordValues.h"
#include "viewmodels/SearchResultItemViewModel.h"
#include "viewmodels/UriOpener.h"
#include "viewmodels/ViewModelBase.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QtQmlIntegration>
#include <functional>
#include <memory>

namespace Brenvik {

class ApiClient;
class Command;
class FeedPageViewModel;
class ShellViewModel;

// One feed item in full: score and the user's vote, the user's note, labelled details, related
// entities, and its website and link. Opened from a feed row (edits go back to that row) or, with
// only an id and a title, from an entity page; it loads the full item when it opens.
class ItemDetailViewModel final : public Brenvik::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the feed and entity pages.")
    Q_PROPERTY(Brenvik::FeedItemValue Item READ ItemValue NOTIFY ItemChanged FINAL)
    Q_PROPERTY(QString ScoreText READ ScoreText NOTIFY ScoreTextChanged FINAL)
    Q_PROPERTY(QColor ScoreBrush READ ScoreBrush NOTIFY ScoreBrushChanged FINAL)
    Q_PROPERTY(bool IsUpvoted READ IsUpvoted NOTIFY IsUpvotedChanged FINAL)
    Q_PROPERTY(bool IsDownvoted READ IsDownvoted NOTIFY IsDownvotedChanged FINAL)
    Q_PROPERTY(QString UpvoteText READ UpvoteText NOTIFY UpvoteTextChanged FINAL)
    Q_PROPERTY(QString DownvoteText READ DownvoteText NOTIFY DownvoteTextChanged FINAL)
    Q_PROPERTY(bool HasWebsite READ HasWebsite NOTIFY HasWebsiteChanged FINAL)
    Q_PROPERTY(bool HasLink READ HasLink NOTIFY HasLinkChanged FINAL)
    Q_PROPERTY(bool HasSummary READ HasSummary NOTIFY HasSummaryChanged FINAL)
    Q_PROPERTY(QString NoteText READ NoteText WRITE setNoteText NOTIFY NoteTextChanged FINAL)
    Q_PROPERTY(bool IsBusy READ IsBusy WRITE setIsBusy NOTIFY IsBusyChanged FINAL)
    Q_PROPERTY(
        QString StatusText READ StatusText WRITE setStatusText NOTIFY StatusTextChanged FINAL)
    Q_PROPERTY(QString RelatedSummary READ RelatedSummary WRITE setRelatedSummary NOTIFY
                   RelatedSummaryChanged FINAL)
    Q_PROPERTY(bool HasDetails READ HasDetails WRITE setHasDetails NOTIFY HasDetailsChanged FINAL)
    Q_PROPERTY(Brenvik::RowListModel* Details READ DetailModel CONSTANT FINAL)
    Q_PROPERTY(Brenvik::RowListModel* Related READ RelatedModel CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* OpenRelatedCommand READ OpenRelatedCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ReloadItemCommand READ ReloadItemCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* SaveNoteCommand READ SaveNoteCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* UpvoteCommand READ UpvoteCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* DownvoteCommand READ DownvoteCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* OpenSourceCommand READ OpenSourceCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* OpenLinkCommand READ OpenLinkCommand CONSTANT FINAL)
public:
    static constexpr QStringView UpvotedText = u"추천 취소하기";
    static constexpr QStringView NotUpvotedText = u"이 글을 추천";
    static constexpr QStringView DownvotedText = u"비추 취소";
    static constexpr QStringView NotDownvotedText = u"비추천 누르기";
    static constexpr QStringView NoteSavedText = u"메모를 저장했습니다.";
    static constexpr QStringView DownvotedStatus =
        u"비추천이 반영되었습니다. 이유를 메모에 꼭 남겨 주세요.";
    static_assert(UpvotedText.size() == 7 && NotUpvotedText.size() == 7 &&
                  DownvotedText.size() == 5 && NotDownvotedText.size() == 7 &&
                  NoteSavedText.size() == 11 && DownvotedStatus.size() == 31);

    // Labels of the item's own detail lines; the website's is also the item screen's.
    static constexpr QStringView RegionLabel = u"지역";
    static constexpr QStringView TypeLabel = u"카테고리";
    static constexpr QStringView DateLabel = u"등록일";
    static constexpr QStringView AddressLabel = u"주소";
    static constexpr QStringView HoursLabel = u"시간대";
    static constexpr QStringView FeeLabel = u"이용료";
    static constexpr QStringView WebsiteLabel = u"홈페이지";
    static constexpr QStringView GuideLabel = u"안내";
    // Splits each line of the item's attributes into its label and value.
    static constexpr QStringView AttributeSeparator = u": ";
    static_assert(RegionLabel.size() == 2 && TypeLabel.size() == 4 && DateLabel.size() == 3 &&
                  AddressLabel.size() == 2 && HoursLabel.size() == 3 && FeeLabel.size() == 3 &&
                  WebsiteLabel.size() == 4 && GuideLabel.size() == 2 &&
                  AttributeSeparator.size() == 2);

    // <prefix><related count><infix><count not marked><suffix>
    static constexpr QStringView RelatedPrefix = u"관련 ";
    static constexpr QStringView RelatedInfix = u"곳 (미확인: ";
    static constexpr QStringView RelatedSuffix = u"곳)";
    static_assert(RelatedPrefix.size() == 3 && RelatedInfix.size() == 8 &&
                  RelatedSuffix.size() == 2);

    // A website that does not start with the scheme start is opened as <prefix><website>.
    static constexpr QStringView WebsiteSchemeStart = u"http";
    static constexpr QStringView WebsitePrefix = u"https://";
    static_assert(WebsiteSchemeStart.size() == 4 && WebsitePrefix.size() == 8);

    ItemDetailViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api, Ref<FeedItem> item,
                        std::shared_ptr<FeedPageViewModel> feedPage, QObject* parent = nullptr);
    // An item known only by its id and title (from an entity page): no note or vote is taken
    // before a load has succeeded.
    ItemDetailViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api, QString itemId,
                        QString provisionalTitle, QObject* parent = nullptr);
    ~ItemDetailViewModel() override;

    QString Title() const override;

    const Ref<FeedItem>& Item() const { return item_; }
    FeedItemValue ItemValue() const { return FeedItemValue(item_); }
    void setItem(Ref<FeedItem> value);
    QString ScoreText() const;
    QColor ScoreBrush() const;
    bool IsUpvoted() const { return item_->MyVote == 1; }
    bool IsDownvoted() const { return item_->MyVote == -1; }
    QString UpvoteText() const;
    QString DownvoteText() const;
    bool HasWebsite() const;
    bool HasLink() const;
    bool HasSummary() const;

    QString NoteText() const { return noteText_; }
    void setNoteText(QString value);
    bool IsBusy() const { return isBusy_; }
    void setIsBusy(bool value);
    QString StatusText() const { return statusText_; }
    void setStatusText(QString value);
    QString RelatedSummary() const { return relatedSummary_; }
    void setRelatedSummary(QString value);
    bool HasDetails() const { return hasDetails_; }
    void setHasDetails(bool value);

    ListModel<DetailRow>& Details() { return *details_; }
    ListModel<SearchResultItemViewModel>& Related() { return *related_; }

    // Installed by the screen; the open operations do nothing without it.
    UriOpener OpenUri;

    Command* OpenRelatedCommand();
    Command* ReloadItemCommand();
    Command* SaveNoteCommand();
    Command* UpvoteCommand();
    Command* DownvoteCommand();
    Command* OpenSourceCommand();
    Command* OpenLinkCommand();

    void RebuildDetails();
    [[nodiscard]] QCoro::Task<> LoadAsync(bool refresh);
    [[nodiscard]] QCoro::Task<> ReloadItemAsync() { return LoadAsync(true); }
    [[nodiscard]] QCoro::Task<> SaveNoteAsync();
    [[nodiscard]] QCoro::Task<> VoteAsync(int vote);
    [[nodiscard]] QCoro::Task<> UpvoteAsync();
    [[nodiscard]] QCoro::Task<> DownvoteAsync();
    [[nodiscard]] QCoro::Task<> OpenSourceAsync();
    [[nodiscard]] QCoro::Task<> OpenLinkAsync();
    void OpenRelated(const SearchResultItemViewModel& row);

    // Whether a note save, and a vote, may start now: never before the item has been loaded
    // once, nor while a load runs (its reply would overwrite the change), nor a vote beside
    // another vote.
    bool CanSaveNote() const { return loaded_ && !isBusy_; }
    bool CanVote() const { return CanSaveNote() && !voting_; }

signals:
    void ItemChanged();
    void ScoreTextChanged();
    void ScoreBrushChanged();
    void IsUpvotedChanged();
    void IsDownvotedChanged();
    void UpvoteTextChanged();
    void DownvoteTextChanged();
    void HasWebsiteChanged();
    void HasLinkChanged();
    void HasSummaryChanged();
    void NoteTextChanged();
    void IsBusyChanged();
    void StatusTextChanged();
    void RelatedSummaryChanged();
    void HasDetailsChanged();

private:
    RowListModel* DetailModel() const { return details_; }
    RowListModel* RelatedModel() const { return related_; }
    ItemDetailViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api, Ref<FeedItem> item,
                        std::shared_ptr<FeedPageViewModel> feedPage, bool loaded, QObject* parent);

    void WriteEnablingChanged();
    // Busy marks: loads overlap and count; votes keep the vote buttons off.
    bool BeginLoad();
    void EndLoad();
    bool BeginVote();
    void EndVote();
    void ShowLoaded(const FeedItemDetail& detail);
    void ShowChangedItem(Ref<FeedItem> item);

    ShellViewModel* shell_;
    std::shared_ptr<ApiClient> api_;
    std::shared_ptr<FeedPageViewModel> feedPage_;
    ListModel<DetailRow>* details_;
    ListModel<SearchResultItemViewModel>* related_;

    Ref<FeedItem> item_;
    QString savedNote_;
    QString noteText_;
    bool isBusy_ = false;
    QString statusText_;
    QString relatedSummary_;
    bool hasDetails_ = false;

    bool loaded_;
    bool voting_ = false;
    int runningLoads_ = 0;
    int loadsStarted_ = 0;
    int newestLoadShown_ = 0;

    Command* openRelatedCommand_ = nullptr;
    Command* reloadItemCommand_ = nullptr;
    Command* saveNoteCommand_ = nullptr;
    Command* upvoteCommand_ = nullptr;
    Command* downvoteCommand_ = nullptr;
    Command* openSourceCommand_ = nullptr;
    Command* openLinkCommand_ = nullptr;
};

} // namespace Brenvik
