/*
 * Holds the scanner in a function-local static pointer that starts null; a copy from Current keeps
 * its scanner alive after SetCurrent replaces it.
 */
#include "services/CodeScannerService.h"

namespace Brenvik::CodeScannerService {

namespace {

std::shared_ptr<ICodeScanner>& Slot() {
    static std::shared_ptr<ICodeScanner> scanner;
    return scanner;
}

} // namespace

std::shared_ptr<ICodeScanner> Current() {
    return Slot();
}

void SetCurrent(std::shared_ptr<ICodeScanner> scanner) {
    Slot() = std::move(scanner);
}

} // namespace Brenvik::CodeScannerService
