/*
 * Maps a view model to the URL of its QML screen by walking a table of meta objects. The caller
 * may pass rows of its own, and these are searched in place of the built-in table.
 */
#include "app/ViewTemplates.h"

#include "viewmodels/BrowsePageViewModel.h"
#include "viewmodels/ConnectPageViewModel.h"
#include "viewmodels/EntityDetailViewModel.h"
#include "viewmodels/FeedPageViewModel.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/SearchViewModel.h"
#include "viewmodels/StartPageViewModel.h"
#include "viewmodels/UpdateNoticeViewModel.h"

#include <QObject>

namespace Brenvik::ViewTemplates {
namespace {

// The closing slash matters: without it, resolving a relative path would replace `Mobile` instead
// of going below it.
const QUrl ModuleRoot(QStringLiteral("qrc:/Brenvik/Mobile/"));

// The search also accepts derived types, so a row for a base type has to stand after the rows of
// types derived from it.
const Row Table[] = {
    {&ConnectPageViewModel::staticMetaObject, u"views/ConnectPageView.qml"},
    {&SearchViewModel::staticMetaObject, u"views/SearchView.qml"},
    {&EntityDetailViewModel::staticMetaObject, u"views/EntityDetailView.qml"},
    {&FeedPageViewModel::staticMetaObject, u"views/FeedPageView.qml"},
    {&ItemDetailViewModel::staticMetaObject, u"views/ItemDetailView.qml"},
    // Both browse modes are one type and one screen.
    {&BrowsePageViewModel::staticMetaObject, u"views/BrowsePageView.qml"},
    {&GroupDetailViewModel::staticMetaObject, u"views/GroupDetailView.qml"},
    {&StartPageViewModel::staticMetaObject, u"views/StartPageView.qml"},
    {&UpdateNoticeViewModel::staticMetaObject, u"views/UpdateNoticeView.qml"},
};

} // namespace

std::span<const Row> Rows() {
    return Table;
}

QUrl ScreenFor(const QObject* viewModel, std::span<const Row> rows) {
    if (!viewModel)
        return {};
    const QMetaObject* type = viewModel->metaObject();
    for (const Row& row : rows) {
        // `views/FeedPageView.qml` resolves to `qrc:/Brenvik/Mobile/views/FeedPageView.qml`, while
        // a row holding a whole URL comes out unchanged.
        if (type->inherits(row.ViewModel))
            return ModuleRoot.resolved(QUrl(row.Screen.toString()));
    }
    return {};
}

} // namespace Brenvik::ViewTemplates
