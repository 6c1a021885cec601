/*
 * Evaluates script text in a web view through a small QML object, since the result comes back in a
 * callback. Run sets the view, starts the script and processes events until the callback sets
 * done.
 */
#include "support/PageScript.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtCore/qtestsupport_core.h>

namespace Brenvik::Testing {
namespace {

// The done flag is cleared before the script starts, so an earlier result does not end the wait.
constexpr char RunnerQml[] = R"(import QtQuick
QtObject {
    property var view: null
    property string result: ""
    property bool done: false
    function run(script) {
        done = false;
        view.runJavaScript(script, function (value) {
            result = value === undefined || value === null ? "" : String(value);
            done = true;
        });
    }
}
)";

} // namespace

PageScript::PageScript(QQmlEngine& engine) {
    QQmlComponent component(&engine);
    component.setData(RunnerQml, QUrl(QStringLiteral("qrc:/PageScript.qml")));
    runner_.reset(component.create());
    if (!runner_)
        qFatal("page script runner: %s", qPrintable(component.errorString()));
}

PageScript::~PageScript() = default;

QString PageScript::Run(QQuickItem* webView, const QString& script, int timeoutMs) {
    runner_->setProperty("view", QVariant::fromValue<QObject*>(webView));
    // An untyped QML parameter is a QVariant, so the argument must be passed as one for the call
    // to match.
    QMetaObject::invokeMethod(runner_.get(), "run", Q_ARG(QVariant, script));
    if (!QTest::qWaitFor([&] { return runner_->property("done").toBool(); }, timeoutMs))
        return {};
    return runner_->property("result").toString();
}

} // namespace Brenvik::Testing
