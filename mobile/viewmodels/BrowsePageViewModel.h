#pragma once

#include "records/GroupInfo.h"
#include "records/GroupPage.h"
#include "records/Record.h"
#include "services/ApiClient.h"
#include "viewmodels/BrowseItemRow.h"
#include "viewmodels/Command.h"
#include "viewmodels/DistanceListPageViewModel.h"
#include "viewmodels/ListModel.h"
#include "viewmodels/OptionEntry.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtQmlIntegration>
#include <memory>

namespace Brenvik {

class SelectableOption;
class ShellViewModel;

// The page that browses the server's groups, as a list of cards or on the map page, narrowed by
// a search text, three choice lists from the server's facets, the saved-tags and second-filter
// switches and a sort order. The shell makes one per mode (regular groups, events).
//
// Every filter change asks for a refresh; one that arrives after the running refresh built its
// query drops that refresh's reply and runs one more, so the shown results always answer the
// current filters. Load-more continues the query of the rows shown. Tag saves run one at a time,
// each sending the selection as it is when it starts.
class BrowsePageViewModel final : public Brenvik::DistanceListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell.")
    Q_PROPERTY(bool IsSecondary READ IsSecondary CONSTANT FINAL)
    Q_PROPERTY(bool IsPrimary READ IsPrimary CONSTANT FINAL)
    Q_PROPERTY(QString ModeText READ ModeText CONSTANT FINAL)
    Q_PROPERTY(Brenvik::RowListModel* Facets READ FacetModel CONSTANT FINAL)
    Q_PROPERTY(Brenvik::RowListModel* Topics READ TopicModel CONSTANT FINAL)
    Q_PROPERTY(Brenvik::RowListModel* Categories READ CategoryModel CONSTANT FINAL)
    Q_PROPERTY(Brenvik::RowListModel* SelectableTags READ SelectableTagModel CONSTANT FINAL)
    Q_PROPERTY(Brenvik::OptionEntry Facet READ Facet WRITE setFacet NOTIFY FacetChanged FINAL)
    Q_PROPERTY(Brenvik::OptionEntry Topic READ Topic WRITE setTopic NOTIFY TopicChanged FINAL)
    Q_PROPERTY(Brenvik::OptionEntry SelectedCategory READ SelectedCategory WRITE setSelectedCategory
                   NOTIFY SelectedCategoryChanged FINAL)
    Q_PROPERTY(bool UseMyTags READ UseMyTags WRITE setUseMyTags NOTIFY UseMyTagsChanged FINAL)
    Q_PROPERTY(bool SecondFilterFlag READ SecondFilterFlag WRITE setSecondFilterFlag NOTIFY
                   SecondFilterFlagChanged FINAL)
    Q_PROPERTY(bool IsMapView READ IsMapView WRITE setIsMapView NOTIFY IsMapViewChanged FINAL)
    Q_PROPERTY(bool IsFilterPanelOpen READ IsFilterPanelOpen WRITE setIsFilterPanelOpen NOTIFY
                   IsFilterPanelOpenChanged FINAL)
    Q_PROPERTY(Brenvik::BrowseItemRow SelectedItem READ SelectedItem WRITE setSelectedItem NOTIFY
                   SelectedItemChanged FINAL)
    Q_PROPERTY(QString TagSummary READ TagSummary NOTIFY TagSummaryChanged FINAL)
    Q_PROPERTY(Brenvik::Command* ServerActionCommand READ ServerActionCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ShowListCommand READ ShowListCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ShowMapCommand READ ShowMapCommand CONSTANT FINAL)
    Q_PROPERTY(
        Brenvik::Command* ToggleFilterPanelCommand READ ToggleFilterPanelCommand CONSTANT FINAL)
public:
    static constexpr QStringView RegularModeText = u"정기적으로 모이는 모임들 목록";
    static constexpr QStringView EventModeText = u"한 번씩 열리는 행사와 모임 목록";
    static constexpr QStringView AllFacetsName = u"전체 모임 분류";
    static constexpr QStringView AllTopicsName = u"전체 주제";
    static constexpr QStringView UncategorisedName = u"분류 미지정";
    static constexpr QStringView FeaturedSortLabel = u"추천 모임순";
    static constexpr QStringView NoTagsSummary = u"선택 안 함";
    static constexpr QStringView TagSummaryPrefix = u"선택한 주제 (";
    static constexpr QStringView MoreTagsMarker = u" 외";
    static_assert(RegularModeText.size() == 16 && EventModeText.size() == 18 &&
                  AllFacetsName.size() == 8 && AllTopicsName.size() == 5 &&
                  UncategorisedName.size() == 6 && FeaturedSortLabel.size() == 6 &&
                  NoTagsSummary.size() == 6 && TagSummaryPrefix.size() == 8 &&
                  MoreTagsMarker.size() == 2);

    BrowsePageViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api, bool alternate,
                        QObject* parent = nullptr);
    ~BrowsePageViewModel() override;

    QString Title() const override;
    bool IsSecondary() const { return alternate_; }
    bool IsPrimary() const { return !alternate_; }
    QString ModeText() const;
    QString ModeQueryValue() const;

    ListModel<BrowseItemRow>& Items() { return *items_; }
    ListModel<OptionEntry>& Facets() { return *facets_; }
    ListModel<OptionEntry>& Topics() { return *topics_; }
    ListModel<OptionEntry>& Categories() { return *categories_; }
    ListModel<SelectableOption*>& SelectableTags() { return *selectableTags_; }

    const OptionEntry& Facet() const { return facet_; }
    const OptionEntry& Topic() const { return topic_; }
    const OptionEntry& SelectedCategory() const { return selectedCategory_; }
    bool UseMyTags() const { return useMyTags_; }
    bool SecondFilterFlag() const { return secondFilterFlag_; }
    bool IsMapView() const { return isMapView_; }
    bool IsFilterPanelOpen() const { return isFilterPanelOpen_; }
    const BrowseItemRow& SelectedItem() const { return selectedItem_; }
    // The groups of the last map-mode refresh, for the map page's markers.
    const List<GroupInfo>& LastResults() const { return lastResults_; }
    QString TagSummary() const;

    void setFacet(OptionEntry value);
    void setTopic(OptionEntry value);
    void setSelectedCategory(OptionEntry value);
    void setUseMyTags(bool value);
    void setSecondFilterFlag(bool value);
    void setIsMapView(bool value);
    void setIsFilterPanelOpen(bool value);
    void setSelectedItem(BrowseItemRow value);

    // Opens the group page of the map marker with this id; nothing for an id not shown there.
    Q_INVOKABLE void OpenById(const QString& id);

    // The query of one group request at `offset`, in the order the server reads it.
    [[nodiscard]] QCoro::Task<QueryPairs> BuildQueryAsync(int offset);
    [[nodiscard]] QCoro::Task<> ServerActionAsync();
    void ShowList();
    void ShowOnMap();
    void ToggleFilterPanel();

    Command* ServerActionCommand();
    Command* ShowListCommand();
    Command* ShowMapCommand();
    Command* ToggleFilterPanelCommand();

signals:
    void FacetChanged();
    void TopicChanged();
    void SelectedCategoryChanged();
    void UseMyTagsChanged();
    void SecondFilterFlagChanged();
    void IsMapViewChanged();
    void IsFilterPanelOpenChanged();
    void SelectedItemChanged();
    void LastResultsChanged();
    void TagSummaryChanged();

private:
    RowListModel* ItemModel() const override { return items_; }
    RowListModel* FacetModel() const { return facets_; }
    RowListModel* TopicModel() const { return topics_; }
    RowListModel* CategoryModel() const { return categories_; }
    RowListModel* SelectableTagModel() const { return selectableTags_; }

    void setLastResults(List<GroupInfo> value);

    [[nodiscard]] QCoro::Task<> InitialLoadAsync();
    // Busy marks: the choice lists load once, then the first refresh runs; tag saves run one at a
    // time, and a change during one is saved after it.
    bool BeginInitialLoad();
    void EndInitialLoad();
    bool BeginTagSave();
    void EndTagSave();
    void ShowFacets(const BrowseFacets& facets);
    [[nodiscard]] QCoro::Task<PageReply> FetchFirstPageAsync(Ref<ServerStatus> status) override;
    [[nodiscard]] QCoro::Task<PageReply> FetchNextPageAsync(int offset) override;
    // Shows a refresh's page in the presentation that asked for it.
    void ShowPage(bool mapView, const QueryPairs& query, const Ref<GroupPage>& reply);
    // The change hook of every filter: the new value takes effect through the refresh.
    template <class T> void OnFilterChanged(const T&) { ReloadIfReady(); }
    void OnTopicChanged(const OptionEntry& topic);
    void OnSelectedItemChanged(const BrowseItemRow& row);
    void OnTagSelectionChanged();
    [[nodiscard]] QCoro::Task<> SaveTagsAsync();
    QStringList SelectedTagKeys() const;
    void OpenGroup(Ref<GroupInfo> group);

    QPointer<ShellViewModel> shell_;
    bool alternate_;

    ListModel<BrowseItemRow>* items_;
    ListModel<OptionEntry>* facets_;
    ListModel<OptionEntry>* topics_;
    ListModel<OptionEntry>* categories_;
    ListModel<SelectableOption*>* selectableTags_;

    OptionEntry facet_;
    OptionEntry topic_;
    OptionEntry selectedCategory_;
    bool useMyTags_ = false;
    bool secondFilterFlag_ = false;
    bool isMapView_ = false;
    bool isFilterPanelOpen_ = false;
    BrowseItemRow selectedItem_;
    List<GroupInfo> lastResults_ = List<GroupInfo>::New();

    // The query of the rows shown, which load-more continues.
    QueryPairs listQuery_;
    bool savingTags_ = false;
    bool saveTagsPending_ = false;

    Command* serverActionCommand_ = nullptr;
    Command* showListCommand_ = nullptr;
    Command* showMapCommand_ = nullptr;
    Command* toggleFilterPanelCommand_ = nullptr;
};

} // namespace Brenvik
