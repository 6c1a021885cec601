#pragma once

namespace Brenvik::WebSandbox {

// WebEngine's sandbox cannot start as root (its zygote ends the process), and as root nothing
// else is sandboxed either: turns the sandbox off for this process when it runs as root, else
// leaves it on. Call before WebEngine starts; true when it turned the sandbox off.
bool TurnOffWhenRoot();

} // namespace Brenvik::WebSandbox
