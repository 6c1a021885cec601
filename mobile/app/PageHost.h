#pragma once

#include "app/ViewTemplates.h"
#include "viewmodels/ViewModelBase.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <memory>
#include <span>

class QQmlComponent;

namespace Brenvik {

// Shows a page view model through its screen (ViewTemplates): every change of `page` builds a new
// screen with the page as its `vm`, also between two pages of one type, and drops the old one.
class PageHost : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brenvik::ViewModelBase* page READ page WRITE setPage NOTIFY pageChanged FINAL)
    Q_PROPERTY(QQuickItem* screen READ screen NOTIFY screenChanged FINAL)

public:
    explicit PageHost(QQuickItem* parent = nullptr);
    ~PageHost() override;

    [[nodiscard]] ViewModelBase* page() const { return page_; }
    void setPage(ViewModelBase* page);
    [[nodiscard]] QQuickItem* screen() const { return screen_; }

    // Replaces the template table (tests show pages through screens of their own).
    void setTemplates(std::span<const ViewTemplates::Row> rows) { rows_ = rows; }

signals:
    void pageChanged();
    void screenChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void componentComplete() override;

private:
    void Rebuild();
    void DropScreen();
    QQmlComponent* ComponentFor(const QUrl& url);

    QPointer<ViewModelBase> page_;
    QPointer<QQuickItem> screen_;
    std::span<const ViewTemplates::Row> rows_ = ViewTemplates::Rows();
    QHash<QUrl, QQmlComponent*> components_;
};

} // namespace Brenvik
