#pragma once

#include "records/FeedItem.h"
#include "records/FeedItemPage.h"
#include "viewmodels/FeedItemRow.h"
#include "viewmodels/FeedQuery.h"
#include "viewmodels/ListModel.h"
#include "viewmodels/OptionEntry.h"
#include "viewmodels/RefreshRequests.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ViewModelBase.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtQmlIntegration>
#include <exception>
#include <memory>
#include <optional>

namespace Brenvik {

class ApiClient;
class Command;
class ShellViewModel;

// The feed section: the server's items 50 at a time, filtered by search text, category, vote and
// switch, in one of five orders. A row opens the item page, which reports edits back through
// ReplaceItem.
class FeedPageViewModel final : public Brenvik::ViewModelBase,
                                public std::enable_shared_from_this<FeedPageViewModel> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell.")
    Q_PROPERTY(Brenvik::RowListModel* Items READ ItemModel CONSTANT FINAL)
    Q_PROPERTY(Brenvik::RowListModel* Categories READ CategoryModel CONSTANT FINAL)
    Q_PROPERTY(QStringList VoteOptions READ VoteOptions CONSTANT FINAL)
    Q_PROPERTY(QStringList SortOptions READ SortOptions CONSTANT FINAL)
    Q_PROPERTY(
        QString SearchText READ SearchText WRITE setSearchText NOTIFY SearchTextChanged FINAL)
    Q_PROPERTY(Brenvik::OptionEntry SelectedCategory READ SelectedCategory WRITE setSelectedCategory
                   NOTIFY SelectedCategoryChanged FINAL)
    Q_PROPERTY(int VoteFilterIndex READ VoteFilterIndex WRITE setVoteFilterIndex NOTIFY
                   VoteFilterIndexChanged FINAL)
    Q_PROPERTY(int SortIndex READ SortIndex WRITE setSortIndex NOTIFY SortIndexChanged FINAL)
    Q_PROPERTY(
        bool IncludeFlag READ IncludeFlag WRITE setIncludeFlag NOTIFY IncludeFlagChanged FINAL)
    Q_PROPERTY(bool IsBusy READ IsBusy WRITE setIsBusy NOTIFY IsBusyChanged FINAL)
    Q_PROPERTY(
        QString StatusText READ StatusText WRITE setStatusText NOTIFY StatusTextChanged FINAL)
    Q_PROPERTY(bool HasMore READ HasMore WRITE setHasMore NOTIFY HasMoreChanged FINAL)
    Q_PROPERTY(Brenvik::FeedItemRow SelectedItem READ SelectedItem WRITE setSelectedItem NOTIFY
                   SelectedItemChanged FINAL)
    Q_PROPERTY(Brenvik::Command* RefreshCommand READ RefreshCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* LoadMoreCommand READ LoadMoreCommand CONSTANT FINAL)
public:
    // Also the item page's title; the feed tab shows the same text.
    static constexpr QStringView PageTitle = SharedTexts::FeedPageTitle;

    FeedPageViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api,
                      QObject* parent = nullptr);
    ~FeedPageViewModel() override;

    QString Title() const override { return PageTitle.toString(); }

    ListModel<FeedItemRow>& Items() { return *items_; }
    ListModel<OptionEntry>& Categories() { return *categories_; }
    QStringList VoteOptions() const;
    QStringList SortOptions() const;

    QString SearchText() const { return searchText_; }
    void setSearchText(QString value);
    OptionEntry SelectedCategory() const { return selectedCategory_; }
    void setSelectedCategory(OptionEntry value);
    int VoteFilterIndex() const { return voteFilterIndex_; }
    void setVoteFilterIndex(int value);
    int SortIndex() const { return sortIndex_; }
    void setSortIndex(int value);
    bool IncludeFlag() const { return includeFlag_; }
    void setIncludeFlag(bool value);
    bool IsBusy() const { return isBusy_; }
    void setIsBusy(bool value);
    QString StatusText() const { return statusText_; }
    void setStatusText(QString value);
    bool HasMore() const { return hasMore_; }
    void setHasMore(bool value);
    FeedItemRow SelectedItem() const { return selectedItem_; }
    void setSelectedItem(FeedItemRow value);

    Command* RefreshCommand();
    Command* LoadMoreCommand();

    // The query of a request at `offset` with the filters as they are now.
    [[nodiscard]] QueryPairs BuildQuery(int offset) const { return CurrentQuery().Pairs(offset); }
    [[nodiscard]] QCoro::Task<> RefreshAsync();
    [[nodiscard]] QCoro::Task<> LoadMoreAsync();
    // Shows an edited item in its row, found by id.
    void ReplaceItem(const Ref<FeedItem>& item);

signals:
    void SearchTextChanged();
    void SelectedCategoryChanged();
    void VoteFilterIndexChanged();
    void SortIndexChanged();
    void IncludeFlagChanged();
    void IsBusyChanged();
    void StatusTextChanged();
    void HasMoreChanged();
    void SelectedItemChanged();

private:
    RowListModel* ItemModel() const { return items_; }
    RowListModel* CategoryModel() const { return categories_; }

    FeedQuery CurrentQuery() const;
    void ReloadIfReady();
    void OnSelectedCategoryChanged(const OptionEntry&) { ReloadIfReady(); }
    void OnVoteFilterIndexChanged(int) { ReloadIfReady(); }
    void OnSortIndexChanged(int) { ReloadIfReady(); }
    void OnIncludeFlagChanged(bool) { ReloadIfReady(); }
    void OnSelectedItemChanged(const FeedItemRow& row);
    // The first page of a refresh with the query that asked for it.
    struct FirstPage {
        FeedQuery Query;
        Ref<FeedItemPage> Page;
    };
    [[nodiscard]] QCoro::Task<FirstPage> FetchFirstPageAsync();
    void ShowPage(FirstPage reply);
    void FillCategoriesOnce(const FeedItemPage& page);

    ShellViewModel* shell_;
    std::shared_ptr<ApiClient> api_;
    ListModel<FeedItemRow>* items_;
    ListModel<OptionEntry>* categories_;
    bool reloadSuppressed_ = true;

    QString searchText_;
    OptionEntry selectedCategory_;
    int voteFilterIndex_ = 0;
    int sortIndex_ = 0;
    bool includeFlag_ = true;
    bool isBusy_ = false;
    QString statusText_;
    bool hasMore_ = false;
    FeedItemRow selectedItem_;

    // A load-more's reply is dropped when a refresh was asked for meanwhile.
    RefreshRequests refresh_;
    bool loadingMore_ = false;
    std::optional<FeedQuery> shownQuery_;

    Command* refreshCommand_ = nullptr;
    Command* loadMoreCommand_ = nullptr;
};

} // namespace Brenvik
