#pragma once

#include "services/ICodeScanner.h"

#include <memory>

// The code scanner in use; none unless the platform head installs one, and then scanning is not
// offered.
namespace Brenvik::CodeScannerService {

[[nodiscard]] std::shared_ptr<ICodeScanner> Current();
void SetCurrent(std::shared_ptr<ICodeScanner> scanner);

} // namespace Brenvik::CodeScannerService
