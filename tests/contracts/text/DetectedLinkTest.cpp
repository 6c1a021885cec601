/*
 * Pins the value behaviour of DetectedLink and of Ref around it: the end is computed from start
 * and length, equal records have equal hashes, and the text form shows the computed end after the
 * stored fields.
 */
#include "text/DetectedLink.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

class DetectedLinkTest : public QObject {
    Q_OBJECT

private slots:
    void endIsComputed() {
        const DetectedLink link{.Start = 5, .Length = 3, .Text = u"판교역"_s, .Query = u"판교역"_s};
        QCOMPARE(link.End(), 8);
    }

    void equalityAndHash() {
        const DetectedLink a{5, 3, u"판교역"_s, u"판교역"_s};
        const DetectedLink same{5, 3, u"판교역"_s, u"판교역"_s};
        const DetectedLink otherQuery{5, 3, u"판교역"_s, u"판교"_s};
        const DetectedLink nullQuery{5, 3, u"판교역"_s, QString()};
        QVERIFY(a == same);
        QCOMPARE(RecordHash(a), RecordHash(same));
        QVERIFY(!(a == otherQuery));
        QVERIFY(!(a == nullQuery));
        // Ref compares the records it holds, so two separate copies are equal. An empty Ref equals
        // another empty one and differs from a filled one.
        QVERIFY(Ref<DetectedLink>(a) == Ref<DetectedLink>(same));
        QVERIFY(!(Ref<DetectedLink>(a) == Ref<DetectedLink>()));
        QVERIFY(Ref<DetectedLink>() == Ref<DetectedLink>());
    }

    void textFormListsEndLast() {
        const DetectedLink link{12, 2, u"판교"_s, u"판교"_s};
        QCOMPARE(ToString(link),
                 u"DetectedLink { Start = 12, Length = 2, Text = 판교, Query = 판교, End = 14 }"_s);
        // Null strings print as nothing, which leaves the blanks around them in place.
        QCOMPARE(ToString(DetectedLink{}),
                 u"DetectedLink { Start = 0, Length = 0, Text = , Query = , End = 0 }"_s);
    }
};

QTEST_GUILESS_MAIN(DetectedLinkTest)
#include "DetectedLinkTest.moc"
