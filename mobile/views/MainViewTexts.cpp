/*
 * Fills the main view's labels from the titles of the pages they lead to, so a retitled page
 * changes its label too. Defining these getters here keeps the view model headers out of
 * MainViewTexts.h.
 */
#include "views/MainViewTexts.h"

#include "viewmodels/ConnectPageViewModel.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/StartPageViewModel.h"

namespace Brenvik {

QString MainViewTexts::AccountLabel() const {
    return ConnectPageViewModel::PageTitle.toString();
}
QString MainViewTexts::StartTab() const {
    return StartPageViewModel::PageTitle.toString();
}
QString MainViewTexts::SearchTab() const {
    return SharedTexts::SearchPageTitle.toString();
}
QString MainViewTexts::FeedTab() const {
    return SharedTexts::FeedPageTitle.toString();
}
QString MainViewTexts::BrowseTip() const {
    return SharedTexts::BrowsePageTitle.toString();
}
QString MainViewTexts::AltBrowseTab() const {
    return SharedTexts::AltBrowsePageTitle.toString();
}

} // namespace Brenvik
