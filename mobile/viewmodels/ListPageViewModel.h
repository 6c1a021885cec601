#pragma once

#include "records/Record.h"
#include "records/ServerStatus.h"
#include "viewmodels/ListModel.h"
#include "viewmodels/PageOperation.h"
#include "viewmodels/RefreshRequests.h"
#include "viewmodels/ViewModelBase.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>
#include <functional>
#include <memory>

namespace Brenvik {

class ApiClient;
class Command;

// Base of the pages that list the server's results a page at a time (feed, search, browse): the
// rows, the search text, the busy mark of a refresh, the status line, whether more rows wait, and
// the refresh and load-more commands.
//
// A refresh shows the first page for the filters as they are when it asks; a request made while
// one runs is served by the rule of RunRefreshAsync. Load-more appends the next page for the
// filters of the rows shown; it sends nothing during a refresh or before one has shown rows, and
// its reply (or failure) is dropped when a refresh was asked for meanwhile. A page supplies its
// filters, its first-page and next-page requests, and how a page of results shows.
class ListPageViewModel : public Brenvik::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell.")
    Q_PROPERTY(Brenvik::RowListModel* Items READ ItemModel CONSTANT FINAL)
    Q_PROPERTY(
        QString SearchText READ SearchText WRITE setSearchText NOTIFY SearchTextChanged FINAL)
    Q_PROPERTY(bool IsBusy READ IsBusy NOTIFY IsBusyChanged FINAL)
    Q_PROPERTY(QString StatusText READ StatusText NOTIFY StatusTextChanged FINAL)
    Q_PROPERTY(bool HasMore READ HasMore NOTIFY HasMoreChanged FINAL)
    Q_PROPERTY(Brenvik::Command* RefreshCommand READ RefreshCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* LoadMoreCommand READ LoadMoreCommand CONSTANT FINAL)
public:
    // A reply of the server bound to the step that shows it; a stale reply is dropped unshown.
    using PageReply = std::function<void()>;

    ~ListPageViewModel() override;

    // Typing does not reload: the text takes effect at the next refresh.
    const QString& SearchText() const { return searchText_; }
    void setSearchText(QString value);
    bool IsBusy() const { return isBusy_; }
    const QString& StatusText() const { return statusText_; }
    void setStatusText(QString value);
    bool HasMore() const { return hasMore_; }

    Command* RefreshCommand();
    Command* LoadMoreCommand();

    [[nodiscard]] QCoro::Task<> RefreshAsync();
    [[nodiscard]] QCoro::Task<> LoadMoreAsync();

signals:
    void SearchTextChanged();
    void IsBusyChanged();
    void StatusTextChanged();
    void HasMoreChanged();

protected:
    ListPageViewModel(std::shared_ptr<ApiClient> api, QObject* parent);

    const std::shared_ptr<ApiClient>& Api() const { return api_; }
    void setIsBusy(bool value);
    void setHasMore(bool value);

    // Starts a refresh without waiting, unless reloads are held (while a page fills its choices).
    void ReloadIfReady();
    void HoldReloads(bool held) { reloadsHeld_ = held; }

    // The first page for the filters as they are now, asked once the server's status is back.
    [[nodiscard]] virtual QCoro::Task<PageReply> FetchFirstPageAsync(Ref<ServerStatus> status) = 0;
    // The page after the first `offset` rows for the filters of the rows shown; asked only once
    // ShowRows has shown a refresh's rows.
    [[nodiscard]] virtual QCoro::Task<PageReply> FetchNextPageAsync(int offset) = 0;
    // How requests become refreshes: one refresh runs at a time (RefreshRequests), and a request
    // made once it has read its filters makes it ask again before it shows anything.
    [[nodiscard]] virtual QCoro::Task<> RunRefreshAsync();

    // A refresh's page as the rows; load-mores continue after them.
    template <class Row, class Page> void ShowRows(ListModel<Row>& rows, const Page& page) {
        Required(page.Items);
        rows.Rebuild(RowsOfPage<Row>(page));
        rowsShown_ = true;
        setHasMore(rows.Count() < page.Total);
    }

    // The page that `request` (just sent through Api()) brings, bound to appending it to `rows`.
    // The client stays until the reply is in, also when the page goes meanwhile.
    template <class Row, class Page>
    [[nodiscard]] QCoro::Task<PageReply> AppendingAsync(ListModel<Row>* rows,
                                                        QCoro::Task<Ref<Page>> request) {
        const std::shared_ptr<ApiClient> api = api_;
        Ref<Page> reply = co_await std::move(request);
        co_return [this, rows, reply = std::move(reply)] { AppendRows(*rows, Required(reply)); };
    }

private:
    virtual RowListModel* ItemModel() const = 0;

    template <class Row, class Page> void AppendRows(ListModel<Row>& rows, const Page& page) {
        Required(page.Items);
        rows.Append(RowsOfPage<Row>(page));
        setHasMore(rows.Count() < page.Total);
    }
    void ShowReply(PageReply reply) { reply(); }

    std::shared_ptr<ApiClient> api_;
    QString searchText_;
    bool isBusy_ = false;
    QString statusText_;
    bool hasMore_ = false;

    RefreshRequests refresh_;
    // Counts every refresh request: a load-more that began before one is stale.
    int refreshRequests_ = 0;
    bool reloadsHeld_ = false;
    bool rowsShown_ = false;
    bool loadingMore_ = false;

    Command* refreshCommand_ = nullptr;
    Command* loadMoreCommand_ = nullptr;
};

} // namespace Brenvik
