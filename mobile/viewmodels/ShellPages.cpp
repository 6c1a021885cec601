// The application's shell and its section pages, kept apart from ShellViewModel.cpp so that the
// pages, which navigate through the shell, and the shell, which makes them, do not form a link
// cycle in the library.
#include "services/ServerAddress.h"
#include "viewmodels/BrowsePageViewModel.h"
#include "viewmodels/FeedPageViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/SearchViewModel.h"
#include "viewmodels/ShellViewModel.h"

namespace Brenvik {

ShellViewModel::ShellViewModel(QObject* parent)
    : ShellViewModel(
          Environment{.DefaultAddress = ServerAddress::Current(), .Pages = RealSectionPages()},
          parent) {}

// Each section's factory makes its page with MakeShared<Page>(shell, std::move(api)); the browse
// pages also pass `alternate`.
ShellViewModel::SectionPages ShellViewModel::RealSectionPages() {
    return {.Search = [](ShellViewModel* shell, std::shared_ptr<ApiClient> api) -> PagePointer {
                return MakeShared<SearchViewModel>(shell, std::move(api));
            },
            .Feed = [](ShellViewModel* shell, std::shared_ptr<ApiClient> api) -> PagePointer {
                return MakeShared<FeedPageViewModel>(shell, std::move(api));
            },
            .Browse = [](ShellViewModel* shell, std::shared_ptr<ApiClient> api,
                         bool alternate) -> PagePointer {
                return MakeShared<BrowsePageViewModel>(shell, std::move(api), alternate);
            }};
}

} // namespace Brenvik
