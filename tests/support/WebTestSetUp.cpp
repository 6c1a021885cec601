/*
 * Prepares a process for web page tests: the constructor starts the page server and publishes its
 * address before WebEngine is initialised, and a file-level pointer lets Pages() find the one
 * living set-up.
 */
#include "support/WebTestSetUp.h"

#include "app/WebSandbox.h"
#include "peer/WebPages.h"
#include "services/ServerAddress.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtWebEngineQuick>
#include <memory>

namespace Brenvik::Testing {
namespace {

TestHttpServer* current = nullptr;

} // namespace

WebTestSetUp::WebTestSetUp() {
    WebSandbox::TurnOffWhenRoot();
    ServeWebPages(pages_);
    qputenv(ServerAddress::DevelopmentVariable, pages_.BaseUrl().toString().toUtf8());
    QtWebEngineQuick::initialize();
    current = &pages_;
}

WebTestSetUp::~WebTestSetUp() {
    current = nullptr;
}

TestHttpServer& WebTestSetUp::Pages() {
    Q_ASSERT(current);
    return *current;
}

void WebTestSetUp::ImportWebEngineQml() {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport QtWebEngine\nQtObject {}\n", QUrl());
    // A null object means the import failed, and qFatal then ends the run before any test starts.
    std::unique_ptr<QObject> made(component.create());
    if (!made)
        qFatal("WebEngine's QML types: %s", qPrintable(component.errorString()));
}

} // namespace Brenvik::Testing
