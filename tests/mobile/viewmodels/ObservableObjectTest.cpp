/*
 * Checks which notifications an observable sends, and in what order, when a setter gets an equal
 * value, a different one, or one with dependents and a hook. The tests drive a small
 * ObservableObject subclass and read the log of a NotificationRecorder attached to it, whose
 * entries are "changing", "changed" or "notify" followed by the property name. Where a test needs
 * a starting value, it sets that before attaching the recorder, so that the log holds just the
 * change under test.
 */
#include "viewmodels/ObservableObject.h"

#include "records/ConnectionProfile.h"
#include "support/NotificationRecorder.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

const QString TextName = u"Text"_s;
const QString AccountName = u"Account"_s;
const QString HasAccountName = u"HasAccount"_s;
const QString AccountTitleName = u"AccountTitle"_s;
const QString EchoName = u"Echo"_s;
const QString SummaryName = u"Summary"_s;

// A small observable with a plain text, a record with two dependents and a hook that sets
// another property.
class Observed final : public ObservableObject {
    Q_OBJECT
public:
    const QString& Text() const { return text_; }
    void setText(QString value) {
        SetProperty(text_, std::move(value), Notice(TextName, &Observed::TextChanged));
    }

    const Ref<ConnectionProfile>& Account() const { return account_; }
    void setAccount(Ref<ConnectionProfile> value) {
        // The dependents are announced together with Account. The hook runs after the three
        // "changing" entries and before "changed Account", as dependentsAndHook_inOrder expects.
        SetProperty(account_, std::move(value), Notice(AccountName, &Observed::AccountChanged),
                    {Notice(HasAccountName, &Observed::HasAccountChanged),
                     Notice(AccountTitleName, &Observed::AccountTitleChanged)},
                    &Observed::OnAccountChanged);
    }

    int Echo() const { return echo_; }
    void setEcho(int value) { SetProperty(echo_, value, Notice(EchoName, &Observed::EchoChanged)); }

    // The values the hook received, null included, so the size tells how many account changes got
    // through.
    QList<Ref<ConnectionProfile>> hookCalls;

    void AnnounceSummary() { RaisePropertyChanged(Notice(SummaryName, &Observed::SummaryChanged)); }

signals:
    void TextChanged();
    void AccountChanged();
    void HasAccountChanged();
    void AccountTitleChanged();
    void EchoChanged();
    void SummaryChanged();

private:
    // Sets another property in the middle of the account change, which makes a nested run of
    // notifications visible in the log. Adding 1 gives Echo a new value on every call, so its
    // entries do appear.
    void OnAccountChanged(const Ref<ConnectionProfile>& value) {
        hookCalls << value;
        setEcho(echo_ + 1);
    }

    QString text_;
    Ref<ConnectionProfile> account_;
    int echo_ = 0;
};

ConnectionProfile Profile(QString name) {
    return ConnectionProfile{
        .BaseUrl = u"https://a.brvk.link"_s, .AccessToken = u"t"_s, .DisplayName = std::move(name)};
}

} // namespace

class ObservableObjectTest : public QObject {
    Q_OBJECT
private slots:
    void textChanges_data();
    void textChanges();
    void equalRecord_raisesNothing();
    void dependentsAndHook_inOrder();
    void raiseByName_changedOnly();
};

void ObservableObjectTest::textChanges_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("announced");
    QTest::newRow("equal text") << u"a"_s << u"a"_s << false;
    QTest::newRow("null stays null") << QString() << QString() << false;
    // QString's == takes a null and an empty string as equal, so this row and the next hold only
    // if the setter also compares isNull.
    QTest::newRow("null to empty") << QString() << u""_s << true;
    QTest::newRow("empty to null") << u""_s << QString() << true;
    QTest::newRow("other text") << u"a"_s << u"b"_s << true;
}

void ObservableObjectTest::textChanges() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, announced);
    Observed observed;
    observed.setText(before);
    Testing::NotificationRecorder recorder(&observed);

    observed.setText(after);

    const QStringList expected =
        announced ? QStringList{u"changing Text"_s, u"changed Text"_s, u"notify Text"_s}
                  : QStringList{};
    QCOMPARE(recorder.Entries(), expected);
    // Compares nullness, since == on the two strings could not tell null from empty.
    QCOMPARE(observed.Text().isNull(), after.isNull());
}

void ObservableObjectTest::equalRecord_raisesNothing() {
    Observed observed;
    observed.setAccount(Profile(u"home"_s));
    Testing::NotificationRecorder recorder(&observed);

    const Ref<ConnectionProfile> equal = Profile(u"home"_s);
    // The two records must be separate objects, or the test would pass with a comparison by
    // identity alone.
    QVERIFY(!equal.IsSameObject(observed.Account()));
    observed.setAccount(equal);

    QCOMPARE(recorder.Entries(), QStringList{});
    // The one call comes from the first setAccount, so the equal record did not reach the hook.
    QCOMPARE(observed.hookCalls.size(), 1);
}

void ObservableObjectTest::dependentsAndHook_inOrder() {
    Observed observed;
    Testing::NotificationRecorder recorder(&observed);

    observed.setAccount(Profile(u"home"_s));

    // Echo's three entries come from the hook and stand complete before "changed Account": the
    // nested change finishes before the outer one is announced.
    QCOMPARE(
        recorder.Entries(),
        (QStringList{u"changing Account"_s, u"changing HasAccount"_s, u"changing AccountTitle"_s,
                     u"changing Echo"_s, u"changed Echo"_s, u"notify Echo"_s, u"changed Account"_s,
                     u"notify Account"_s, u"changed HasAccount"_s, u"notify HasAccount"_s,
                     u"changed AccountTitle"_s, u"notify AccountTitle"_s}));
    QCOMPARE(observed.hookCalls.size(), 1);
    QVERIFY(observed.hookCalls.first().IsSameObject(observed.Account()));

    recorder.Take();
    // Going from a record to null counts as a change as well, and the hook is called for it.
    observed.setAccount(nullptr);
    QCOMPARE(recorder.Entries().first(), u"changing Account"_s);
    QCOMPARE(observed.hookCalls.size(), 2);
}

void ObservableObjectTest::raiseByName_changedOnly() {
    Observed observed;
    Testing::NotificationRecorder recorder(&observed);

    observed.AnnounceSummary();

    // There is no "changing" entry here, as RaisePropertyChanged only announces and stores no
    // value.
    QCOMPARE(recorder.Entries(), (QStringList{u"changed Summary"_s, u"notify Summary"_s}));
}

QTEST_GUILESS_MAIN(ObservableObjectTest)
#include "ObservableObjectTest.moc"
