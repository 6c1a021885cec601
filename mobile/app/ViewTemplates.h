#pragma once

#include <QMetaObject>
#include <QStringView>
#include <QUrl>
#include <span>

class QObject;

// Which screen shows which page view model: one row per page type, first match wins. A screen is a
// QML file of the Brenvik.Mobile module whose `required property <type> vm` takes the page.
namespace Brenvik::ViewTemplates {

struct Row {
    const QMetaObject* ViewModel;
    QStringView Screen; // inside the module, e.g. u"views/FeedPageView.qml"; or a whole URL
};

[[nodiscard]] std::span<const Row> Rows();

// The screen of the first row whose type `viewModel` is (or derives from) in `rows`; empty for
// null or a type without a row.
[[nodiscard]] QUrl ScreenFor(const QObject* viewModel, std::span<const Row> rows = Rows());

} // namespace Brenvik::ViewTemplates
