/*
 * Checks, through the static meta-objects and without creating a page, that the feed, search and
 * browse pages expose their shared list state to QML for reading only. The data function pairs
 * each page with each property name, and the test looks up one pair at a time.
 */
#include "viewmodels/BrowsePageViewModel.h"
#include "viewmodels/FeedPageViewModel.h"
#include "viewmodels/SearchViewModel.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QTest>

using namespace Brenvik;

// Lets the test table carry the pointer as a column type.
Q_DECLARE_METATYPE(const QMetaObject*)

// The busy mark, the status line and whether more rows wait are the list page's own: every list
// screen reads them, none can write them.
class ListPageViewModelTest : public QObject {
    Q_OBJECT
private slots:
    void stateIsReadOnlyToScreens_data();
    void stateIsReadOnlyToScreens();
};

void ListPageViewModelTest::stateIsReadOnlyToScreens_data() {
    QTest::addColumn<const QMetaObject*>("page");
    QTest::addColumn<QByteArray>("name");
    const std::pair<const char*, const QMetaObject*> pages[] = {
        {"feed", &FeedPageViewModel::staticMetaObject},
        {"search", &SearchViewModel::staticMetaObject},
        {"browse", &BrowsePageViewModel::staticMetaObject}};
    for (const auto& [page, meta] : pages)
        for (const QByteArray name : {"IsBusy", "StatusText", "HasMore"})
            QTest::addRow("%s %s", page, name.constData()) << meta << name;
}

void ListPageViewModelTest::stateIsReadOnlyToScreens() {
    QFETCH(const QMetaObject*, page);
    QFETCH(QByteArray, name);
    const int index = page->indexOfProperty(name.constData());
    // The lookup includes inherited properties and gives -1 for an unknown name.
    QVERIFY(index >= 0);
    const QMetaProperty property = page->property(index);
    // Without a notify signal a QML binding would read the value once and not follow its changes.
    QVERIFY(property.hasNotifySignal());
    QVERIFY(!property.isWritable());
}

QTEST_GUILESS_MAIN(ListPageViewModelTest)
#include "ListPageViewModelTest.moc"
