/*
 * Loads a small QML document against the module's C++ types and checks that data crosses the
 * border in both directions. Model rows and a gadget value flow into QML strings, QML functions
 * write back through properties of two C++ objects, and a later C++ change has to reach a QML
 * binding. The order matters: the engine is prepared first, then the document is compiled, created
 * with its required properties, and only then read or driven.
 */
#include "viewmodels/QmlModule.h"

#include "records/GroupInfo.h"
#include "viewmodels/BrowseItemRow.h"
#include "viewmodels/ConnectPageViewModel.h"
#include "viewmodels/ListModel.h"
#include "viewmodels/RecordValues.h"
#include "viewmodels/SelectableOption.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

// A typed delegate reads a gadget row through role `row`; a binding writes back into a view
// model property.
constexpr QByteArrayView TypedDelegate = R"(
import QtQuick
import Brenvik.Mobile

Item {
    id: root
    required property RowListModel rows
    required property SelectableOption option
    required property ConnectPageViewModel page
    required property groupInfo group
    readonly property string groupTitle: group.Title
    readonly property string status: page.StatusText
    function type(text) { page.InputText = text }
    readonly property string firstName: repeater.count > 0 ? repeater.itemAt(0).name : ""
    function tick() { option.IsSelected = true }
    Repeater {
        id: repeater
        model: root.rows
        delegate: Item {
            required property browseItemRow row
            readonly property string name: row.GroupName
        }
    }
}
)";

} // namespace

class QmlModuleTest : public QObject {
    Q_OBJECT
private slots:
    // QML binding errors surface as warnings rather than exceptions, so a pattern that matches any
    // message turns them into failures. It is set in init because Qt Test drops the setting after
    // each test function.
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void typedDelegate_readsRowsAndWritesProperties();
};

void QmlModuleTest::typedDelegate_readsRowsAndWritesProperties() {
    QQmlEngine engine;
    PrepareQmlEngine(engine);
    QList<QQmlError> warnings;
    connect(&engine, &QQmlEngine::warnings, this,
            [&warnings](const QList<QQmlError>& list) { warnings << list; });
    // The rows, option and page are declared before root, so the QML objects bound to them are
    // destroyed first.
    ListModel<BrowseItemRow> rows;
    rows.Rebuild({BrowseItemRow(GroupInfo{.GroupName = u"한강 모임"_s})});
    SelectableOption option(u"t"_s, u"태그"_s, false);
    ConnectPageViewModel page(nullptr, nullptr);

    QQmlComponent component(&engine);
    component.setData(TypedDelegate.toByteArray(), QUrl(u"qrc:/TypedDelegate.qml"_s));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // Creation fails if a required property has no value, so all four are passed here. The model
    // is cast because QVariant keeps the static pointer type, and the QML side declares
    // RowListModel.
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{u"rows"_s, QVariant::fromValue(static_cast<RowListModel*>(&rows))},
         {u"option"_s, QVariant::fromValue(&option)},
         {u"page"_s, QVariant::fromValue(&page)},
         {u"group"_s, QVariant::fromValue(GroupInfoValue(GroupInfo{.Title = u"전시"_s}))}}));
    QVERIFY2(root, qPrintable(component.errorString()));

    QCOMPARE(root->property("firstName").toString(), u"한강 모임"_s);
    QCOMPARE(root->property("groupTitle").toString(), u"전시"_s);
    QMetaObject::invokeMethod(root.get(), "tick");
    QVERIFY(option.IsSelected());
    // A QML function with untyped parameters takes QVariant arguments, so the string is passed as
    // one for the call to match.
    QMetaObject::invokeMethod(root.get(), "type", Q_ARG(QVariant, u"K7Q2M9X"_s));
    QCOMPARE(page.InputText(), u"K7Q2M9X"_s);
    page.setStatusText(u"상태"_s);
    QCOMPARE(root->property("status").toString(), u"상태"_s);
    QVERIFY(warnings.isEmpty());
}

QTEST_MAIN(QmlModuleTest)
#include "QmlModuleTest.moc"
