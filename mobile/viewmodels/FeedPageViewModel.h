#pragma once

#include "records/FeedItem.h"
#include "records/FeedItemPage.h"
#include "viewmodels/FeedItemRow.h"
#include "viewmodels/FeedQuery.h"
#include "viewmodels/ListModel.h"
#include "viewmodels/ListPageViewModel.h"
#include "viewmodels/OptionEntry.h"
#include "viewmodels/SharedTexts.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtQmlIntegration>
#include <memory>

namespace Brenvik {

class ApiClient;
class ShellViewModel;

// The feed section: the server's items 50 at a time, filtered by search text, category, vote and
// switch, in one of five orders. A row opens the item page, which reports edits back through
// ReplaceItem.
class FeedPageViewModel final : public Brenvik::ListPageViewModel,
                                public std::enable_shared_from_this<FeedPageViewModel> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell.")
    Q_PROPERTY(Brenvik::RowListModel* Categories READ CategoryModel CONSTANT FINAL)
    Q_PROPERTY(QStringList VoteOptions READ VoteOptions CONSTANT FINAL)
    Q_PROPERTY(QStringList SortOptions READ SortOptions CONSTANT FINAL)
    Q_PROPERTY(Brenvik::OptionEntry SelectedCategory READ SelectedCategory WRITE setSelectedCategory
                   NOTIFY SelectedCategoryChanged FINAL)
    Q_PROPERTY(int VoteFilterIndex READ VoteFilterIndex WRITE setVoteFilterIndex NOTIFY
                   VoteFilterIndexChanged FINAL)
    Q_PROPERTY(int SortIndex READ SortIndex WRITE setSortIndex NOTIFY SortIndexChanged FINAL)
    Q_PROPERTY(
        bool IncludeFlag READ IncludeFlag WRITE setIncludeFlag NOTIFY IncludeFlagChanged FINAL)
    Q_PROPERTY(Brenvik::FeedItemRow SelectedItem READ SelectedItem WRITE setSelectedItem NOTIFY
                   SelectedItemChanged FINAL)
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

    OptionEntry SelectedCategory() const { return selectedCategory_; }
    void setSelectedCategory(OptionEntry value);
    int VoteFilterIndex() const { return voteFilterIndex_; }
    void setVoteFilterIndex(int value);
    int SortIndex() const { return sortIndex_; }
    void setSortIndex(int value);
    bool IncludeFlag() const { return includeFlag_; }
    void setIncludeFlag(bool value);
    FeedItemRow SelectedItem() const { return selectedItem_; }
    void setSelectedItem(FeedItemRow value);

    // The query of a request at `offset` with the filters as they are now.
    [[nodiscard]] QueryPairs BuildQuery(int offset) const { return CurrentQuery().Pairs(offset); }
    // Shows an edited item in its row, found by id.
    void ReplaceItem(const Ref<FeedItem>& item);

signals:
    void SelectedCategoryChanged();
    void VoteFilterIndexChanged();
    void SortIndexChanged();
    void IncludeFlagChanged();
    void SelectedItemChanged();

private:
    RowListModel* ItemModel() const override { return items_; }
    RowListModel* CategoryModel() const { return categories_; }

    FeedQuery CurrentQuery() const;
    void OnSelectedCategoryChanged(const OptionEntry&) { ReloadIfReady(); }
    void OnVoteFilterIndexChanged(int) { ReloadIfReady(); }
    void OnSortIndexChanged(int) { ReloadIfReady(); }
    void OnIncludeFlagChanged(bool) { ReloadIfReady(); }
    void OnSelectedItemChanged(const FeedItemRow& row);
    [[nodiscard]] QCoro::Task<PageReply> FetchFirstPageAsync(Ref<ServerStatus> status) override;
    [[nodiscard]] QCoro::Task<PageReply> FetchNextPageAsync(int offset) override;
    void ShowPage(const FeedQuery& query, const Ref<FeedItemPage>& reply);
    void FillCategoriesOnce(const FeedItemPage& page);

    ShellViewModel* shell_;
    ListModel<FeedItemRow>* items_;
    ListModel<OptionEntry>* categories_;

    OptionEntry selectedCategory_;
    int voteFilterIndex_ = 0;
    int sortIndex_ = 0;
    bool includeFlag_ = true;
    FeedItemRow selectedItem_;

    // The filters of the rows shown, which load-more continues.
    FeedQuery shownQuery_;
};

} // namespace Brenvik
