#pragma once

#include <QString>
#include <memory>

class QObject;
class QQmlEngine;
class QQuickItem;

namespace Brenvik::Testing {

// Runs script text in a web view and waits for its result, as text.
class PageScript {
public:
    explicit PageScript(QQmlEngine& engine);
    ~PageScript();

    // The script's result as text: empty for undefined or null, and when none came within
    // `timeoutMs`.
    QString Run(QQuickItem* webView, const QString& script, int timeoutMs);

private:
    std::unique_ptr<QObject> runner_;
};

} // namespace Brenvik::Testing
