#pragma once

#include "ViewTemplates.h"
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

    [[nodiscard]] ViewModelBase* page() const { return m_page; }
    void setPage(ViewModelBase* page);
    [[nodiscard]] QQuickItem* screen() const { return m_screen; }

    // Replaces the template table (tests show pages through screens of their own).
    void setTemplates(std::span<const ViewTemplates::Row> rows) { m_rows = rows; }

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

    QPointer<ViewModelBase> m_page;
    QPointer<QQuickItem> m_screen;
    std::span<const ViewTemplates::Row> m_rows = ViewTemplates::Rows();
    QHash<QUrl, QQmlComponent*> m_components;
};

} // namespace Brenvik
