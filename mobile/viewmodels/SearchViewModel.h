#pragma once

#include "records/EntityCategory.h"
#include "records/EntityPage.h"
#include "records/ServerStatus.h"
#include "services/SearchQuery.h"
#include "viewmodels/CategoryFilterViewModel.h"
#include "viewmodels/DistanceListPageViewModel.h"
#include "viewmodels/ListModel.h"
#include "viewmodels/SearchResultItemViewModel.h"
#include "viewmodels/SharedTexts.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtQmlIntegration>
#include <memory>

namespace Brenvik {

class AllCategoriesFilterViewModel;
class ApiClient;
class Command;
class ShellViewModel;

// The page that searches the server's entities by terms, category chips, two filters and a sort
// order (one sorts by distance from the device or from a typed place), 50 results at a time.
class SearchViewModel final : public Brenvik::DistanceListPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell.")
    Q_PROPERTY(Brenvik::RowListModel* SearchTerms READ SearchTermModel CONSTANT FINAL)
    Q_PROPERTY(QQmlListProperty<Brenvik::CategoryFilterViewModel> CategoryChips READ
                   CategoryChipList CONSTANT FINAL)
    Q_PROPERTY(
        Brenvik::AllCategoriesFilterViewModel* AllCategories READ AllCategories CONSTANT FINAL)
    Q_PROPERTY(QList<QObject*> FilterChips READ FilterChips CONSTANT FINAL)
    Q_PROPERTY(bool FirstFilterFlag READ FirstFilterFlag WRITE setFirstFilterFlag NOTIFY
                   FirstFilterFlagChanged FINAL)
    Q_PROPERTY(bool SecondFilterFlag READ SecondFilterFlag WRITE setSecondFilterFlag NOTIFY
                   SecondFilterFlagChanged FINAL)
    Q_PROPERTY(Brenvik::SearchResultItemViewModel SelectedItem READ SelectedItem WRITE
                   setSelectedItem NOTIFY SelectedItemChanged FINAL)
    Q_PROPERTY(bool HasSearchTerms READ HasSearchTerms NOTIFY HasSearchTermsChanged FINAL)
    Q_PROPERTY(Brenvik::Command* AddSearchTermCommand READ AddSearchTermCommand CONSTANT FINAL)
    Q_PROPERTY(
        Brenvik::Command* RemoveSearchTermCommand READ RemoveSearchTermCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ServerActionCommand READ ServerActionCommand CONSTANT FINAL)
public:
    // Also the search tab's label.
    static constexpr QStringView PageTitle = SharedTexts::SearchPageTitle;
    static constexpr QStringView BestMatchSortLabel = u"관련순";
    // The status line: <server name><separator><total><TotalSuffix><time part><flag part>, then
    // <NoticeSeparator><notice> when the page carries one.
    static constexpr QStringView TotalSuffix = u"건 · ";
    static constexpr QStringView UpdateTimeFormat = u"MM.dd HH:mm";
    static constexpr QStringView UpdateTimeSuffix = u" 기준";
    static constexpr QStringView NoUpdateTime = u"갱신 전";
    static constexpr QStringView FlagText = u" · 일부 지연";
    static constexpr QStringView NoticeSeparator = u"\n";
    static_assert(PageTitle.size() == 4 && BestMatchSortLabel.size() == 3 &&
                  TotalSuffix.size() == 4 && UpdateTimeFormat.size() == 11 &&
                  UpdateTimeSuffix.size() == 3 && NoUpdateTime.size() == 4 &&
                  FlagText.size() == 8 && NoticeSeparator.size() == 1);

    SearchViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api,
                    QObject* parent = nullptr);
    ~SearchViewModel() override;

    QString Title() const override { return PageTitle.toString(); }

    ListModel<SearchResultItemViewModel>& Items() { return *items_; }
    ListModel<QString>& SearchTerms() { return *searchTerms_; }
    const QList<CategoryFilterViewModel*>& CategoryChips() const { return categoryChips_; }
    AllCategoriesFilterViewModel* AllCategories() const { return allCategories_; }
    QList<QObject*> FilterChips() const;

    bool FirstFilterFlag() const { return firstFilterFlag_; }
    void setFirstFilterFlag(bool value);
    bool SecondFilterFlag() const { return secondFilterFlag_; }
    void setSecondFilterFlag(bool value);
    SearchResultItemViewModel SelectedItem() const { return selectedItem_; }
    void setSelectedItem(SearchResultItemViewModel value);
    bool HasSearchTerms() const { return searchTerms_->Count() > 0; }

    // The terms and the tokens of the typed text joined with single spaces; null without tokens.
    QString QueryText() const;
    // The selected chips' categories; empty while all categories are selected.
    QList<EntityCategory> SelectedCategoryValues() const;

    Command* AddSearchTermCommand();
    Command* RemoveSearchTermCommand();
    Command* ServerActionCommand();

    [[nodiscard]] QCoro::Task<> AddSearchTermAsync();
    [[nodiscard]] QCoro::Task<> RemoveSearchTermAsync(QString term);
    [[nodiscard]] QCoro::Task<> ServerActionAsync();

    // The status line of a refresh: the server's name, the total, the update time in local time
    // (or the text for none), the flag text, then the page's notice.
    [[nodiscard]] static QString FormatStatusText(const ServerStatus& status,
                                                  const EntityPage& page);

signals:
    void FirstFilterFlagChanged();
    void SecondFilterFlagChanged();
    void SelectedItemChanged();
    void HasSearchTermsChanged();

private:
    RowListModel* ItemModel() const override { return items_; }
    RowListModel* SearchTermModel() const { return searchTerms_; }
    QList<QObject*> CategoryChipObjects() const;
    // Read-only to QML: a screen lists the chips and never changes the list.
    QQmlListProperty<CategoryFilterViewModel> CategoryChipList();

    void OnFirstFilterFlagChanged(bool value);
    void OnSecondFilterFlagChanged(bool value);
    void OnSelectedItemChanged(const SearchResultItemViewModel& value);
    void OnAllCategoriesChanged();
    void OnCategoryChanged();
    void SelectAllCategoriesIfAllChipsAre();

    // This page's own rule: a request made while a refresh runs drops that refresh's reply, and
    // one more refresh follows once it has ended.
    [[nodiscard]] QCoro::Task<> RunRefreshAsync() override;
    bool BeginRefresh();
    void EndRefresh();
    [[nodiscard]] QCoro::Task<PageReply> FetchAfterStatusAsync(std::shared_ptr<ApiClient> api);
    [[nodiscard]] QCoro::Task<PageReply> FetchFirstPageAsync(Ref<ServerStatus> status) override;
    [[nodiscard]] QCoro::Task<PageReply> FetchNextPageAsync(int offset) override;
    void ShowRefreshed(const Ref<ServerStatus>& status, const SearchQuery& query,
                       const Ref<EntityPage>& reply);
    [[nodiscard]] QCoro::Task<SearchQuery> CurrentQueryAsync() const;

    ShellViewModel* shell_;
    ListModel<SearchResultItemViewModel>* items_;
    ListModel<QString>* searchTerms_;
    AllCategoriesFilterViewModel* allCategories_;
    QList<CategoryFilterViewModel*> categoryChips_;

    bool firstFilterFlag_ = true;
    bool secondFilterFlag_ = false;
    SearchResultItemViewModel selectedItem_;

    bool synchronisingChips_ = false;
    bool refreshPending_ = false;
    // The filters of the rows shown, which load-more continues.
    SearchQuery shownQuery_;

    Command* addSearchTermCommand_ = nullptr;
    Command* removeSearchTermCommand_ = nullptr;
    Command* serverActionCommand_ = nullptr;
};

} // namespace Brenvik
