#pragma once

#include <QCoroTask>
#include <QString>

namespace Brenvik {

// A camera code scanner, supplied by a platform head that has one.
class ICodeScanner {
public:
    virtual ~ICodeScanner() = default;

    // The text of the scanned code; null when nothing was captured.
    [[nodiscard]] virtual QCoro::Task<QString> ScanAsync() = 0;
};

} // namespace Brenvik
