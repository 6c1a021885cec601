// The application's shell and its section pages, kept apart from ShellViewModel.cpp so that the
// pages, which navigate through the shell, and the shell, which makes them, do not form a link
// cycle in the library.
#include "services/ServerAddress.h"
#include "viewmodels/ShellViewModel.h"

namespace Brenvik {

ShellViewModel::ShellViewModel(QObject* parent)
    : ShellViewModel(
          Environment{.DefaultAddress = ServerAddress::Current(), .Pages = RealSectionPages()},
          parent) {}

// Each section's factory makes its page with MakeShared<Page>(shell, std::move(api)) (the browse
// pages also pass `alternate`). The search, feed and browse page classes are not in the library
// yet, so no section has pages so far.
ShellViewModel::SectionPages ShellViewModel::RealSectionPages() {
    return {.Search = {}, .Feed = {}, .Browse = {}};
}

} // namespace Brenvik
