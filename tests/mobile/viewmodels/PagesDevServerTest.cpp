#include "DevServerSession.h"
#include "services/ApiClient.h"
#include "viewmodels/Command.h"
#include "viewmodels/EntityDetailViewModel.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/GroupEntryViewModel.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/SearchViewModel.h"
#include "viewmodels/ShellViewModel.h"

#include <QCoroTask>
#include <QTest>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

// The search, entity and group pages against the built development server.
class PagesDevServerTest : public QObject {
    Q_OBJECT
private slots:
    void searchEntityParentAndGroupDocument();
};

void PagesDevServerTest::searchEntityParentAndGroupDocument() {
    DevServerSession session;
    QVERIFY2(session.Start(), qPrintable(session.error));
    DevServerProcess& server = session.server;
    const Ref<ConnectionProfile> profile = session.profile;

    {
        ShellViewModel::Environment environment;
        environment.DefaultAddress = server.Address().toString();
        ShellViewModel shell(environment);
        const std::shared_ptr<ApiClient> api = ApiClient::Create(*profile);

        // Search, then the first result with a form and a parent item.
        auto search = MakeShared<SearchViewModel>(&shell, api);
        QVERIFY(QTest::qWaitFor([&] { return !search->IsBusy(); }, 20000));
        QVERIFY2(search->Items().Count() > 0, qPrintable(search->StatusText()));
        qsizetype index = 0;
        while (index < search->Items().Count() &&
               (!search->Items().At(index).HasForm() ||
                search->Items().At(index).Record()->ParentId.isNull()))
            ++index;
        QVERIFY(index < search->Items().Count());
        search->setSelectedItem(search->Items().At(index));
        auto* entity = qobject_cast<EntityDetailViewModel*>(shell.CurrentPage());
        QVERIFY(entity);
        QVERIFY(QTest::qWaitFor([&] { return !entity->IsBusy(); }, 20000));
        QVERIFY2(entity->HasForm(), qPrintable(entity->StatusText()));
        QVERIFY(entity->Fields().Count() > 0);

        QCoro::waitFor(entity->ResetFormCommand()->ExecuteAsync());
        QVERIFY2(entity->StatusText() == EntityDetailViewModel::NoBlankText ||
                     entity->StatusText().startsWith(EntityDetailViewModel::BlankCountPrefix),
                 qPrintable(entity->StatusText()));
        FormFieldViewModel* field = nullptr;
        for (FormFieldViewModel* row : entity->Fields().Rows())
            if (!row->IsReadOnly() && !field)
                field = row;
        QVERIFY(field);
        const QString fieldId = field->Field()->Id;
        field->setValue(u"개발 서버 값"_s);
        QCoro::waitFor(entity->SaveFormCommand()->ExecuteAsync());
        QCOMPARE(entity->StatusText(), EntityDetailViewModel::SavedText.toString());
        bool saved = false;
        for (const FormFieldViewModel* row : entity->Fields().Rows())
            saved |= row->Field()->Id == fieldId && row->Value() == u"개발 서버 값"_s;
        QVERIFY(saved);

        const QString parentId = entity->Entity()->ParentId;
        entity->OpenParentItemCommand()->execute();
        auto* item = qobject_cast<ItemDetailViewModel*>(shell.CurrentPage());
        QVERIFY(item);
        QVERIFY(QTest::qWaitFor([&] { return !item->IsBusy(); }, 20000));
        QCOMPARE(item->Item()->Id, parentId);
        QVERIFY2(item->StatusText().isNull(), qPrintable(item->StatusText()));

        // A group with entry documents: the served group replaces the picked one.
        auto group = MakeShared<GroupDetailViewModel>(api, GroupInfo{.Id = u"g01"_s});
        shell.NavigateTo(group);
        QVERIFY(QTest::qWaitFor([&] { return !group->IsBusy(); }, 20000));
        QVERIFY2(group->StatusText().isNull(), qPrintable(group->StatusText()));
        QVERIFY(!group->Title().isEmpty());
        QCOMPARE(shell.Title(), group->Title());
        QVERIFY(group->HasEntries());
        GroupEntryViewModel* withDocument = nullptr;
        for (GroupEntryViewModel* row : group->Entries().Rows())
            if (row->HasDocument() && !withDocument)
                withDocument = row;
        QVERIFY(withDocument);
        withDocument->setIsExpanded(true);
        QVERIFY(QTest::qWaitFor([&] { return bool(withDocument->Document()); }, 20000));
        QVERIFY(withDocument->Document()->Blocks && !withDocument->Document()->Blocks->isEmpty());
        QVERIFY(withDocument->EntryStatus().isNull());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(server.Stop(), qPrintable(server.Printed()));
}

QTEST_MAIN(PagesDevServerTest)
#include "PagesDevServerTest.moc"
