// The application's own shell, kept apart from App.cpp: it needs the real section pages, which
// programs that start the app with a shell of their own (the tests) do not link.
#include "app/App.h"

namespace Brenvik {

App::App()
    : App([] { return std::make_unique<ShellViewModel>(nullptr); }) {}

} // namespace Brenvik
