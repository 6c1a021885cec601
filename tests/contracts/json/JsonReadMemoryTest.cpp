#include "records/OperationResult.h"
#include "support/PeakResidentGrowth.h"

#include "json/ContractsJsonContext.h"
#include <QTest>

using namespace Brenvik;
using Brenvik::Testing::PeakResidentGrowth;

namespace {

constexpr qint64 MiB = qint64(1) << 20;

// A reply of `size` bytes that is almost all structure: a record whose unknown member holds a
// list of one-digit numbers, so the parser's working memory, not the record, is what it costs.
QByteArray DenseReply(qint64 size) {
    const QByteArray head = "{\"ok\":true,\"message\":\"dense\",\"padding\":[";
    const QByteArray tail = "0]}";
    const qint64 elements = (size - head.size() - tail.size()) / 2;
    return head + QByteArray("0,").repeated(qsizetype(elements)) + tail;
}

} // namespace

class JsonReadMemoryTest : public QObject {
    Q_OBJECT
private slots:
    // The reader's parser grows to the largest document it reads; after a large one it gives the
    // memory back instead of keeping it until the next read on the thread.
    void largeDocumentLeavesNoParserMemoryBehind() {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("the sanitizer's allocator holds freed memory back: resident sizes say nothing");
#endif
        const QByteArray reply = DenseReply(16 * MiB);
        const PeakResidentGrowth growth;
        QVERIFY(growth.IsMeasuring());
        const JsonResult<Ref<OperationResult>> read =
            ContractsJsonContext::Default().Read<Ref<OperationResult>>(reply);
        QVERIFY2(read.Ok(), qPrintable(read.Error()));
        QCOMPARE(read.Value()->Message, QStringLiteral("dense"));
        const qint64 retained = growth.RetainedBytes();
        qInfo("16 MiB dense reply: peak resident growth %lld MiB, %lld MiB kept after the read",
              growth.PeakBytes() / MiB, retained / MiB);
        QVERIFY2(retained < 32 * MiB, qPrintable(QString::number(retained)));
    }
};

QTEST_GUILESS_MAIN(JsonReadMemoryTest)
#include "JsonReadMemoryTest.moc"
