#include "controls/document/DocumentRenderPlan.h"

#include "mobile/controls/DocumentBuilders.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Brenvik;
using namespace Brenvik::Testing;

namespace {

QString Describe(const QList<DocumentPlanItem>& items);

QString Describe(const DocumentPlanItem& item) {
    switch (item.What) {
    case DocumentPlanItem::Kind::Text:
        return u"text %1/%2 w%3 m%4 \"%5\""_s.arg(item.FontSize)
            .arg(item.LineHeight)
            .arg(item.FontWeight)
            .arg(item.TopMargin)
            .arg(item.Text);
    case DocumentPlanItem::Kind::Separator:
        return u"sep %1 \"%2\""_s.arg(item.FontSize).arg(item.Text);
    case DocumentPlanItem::Kind::Table: {
        const DocumentTablePlan& table = *item.Table;
        QStringList columns;
        for (const DocumentColumnPlan& column : table.Columns)
            columns.append(u"%1*>=%2"_s.arg(column.Weight).arg(column.MinimumWidth));
        QStringList cells;
        for (const DocumentCellPlan& cell : table.Cells)
            cells.append(u"(%1,%2 %3x%4%5%6 %7)"_s.arg(cell.Row)
                             .arg(cell.Column)
                             .arg(cell.RowSpan)
                             .arg(cell.ColumnSpan)
                             .arg(cell.IsHeader ? u" head"_s : QString())
                             .arg(cell.IsStack ? u" stack"_s : QString())
                             .arg(Describe(cell.Content)));
        return u"table%1 rows %2 cols [%3] natural %4 cells %5"_s
            .arg(table.IsTopLevel ? QString() : u" nested"_s)
            .arg(table.RowCount)
            .arg(columns.join(u' '))
            .arg(table.NaturalWidth)
            .arg(cells.join(u' '));
    }
    }
    return {};
}

QString Describe(const QList<DocumentPlanItem>& items) {
    QStringList described;
    for (const DocumentPlanItem& item : items)
        described.append(Describe(item));
    return u"["_s + described.join(u"; ") + u"]"_s;
}

using Blocks = QList<Ref<DocumentBlock>>;

} // namespace

Q_DECLARE_METATYPE(Blocks)

class DocumentRenderPlanTest : public QObject {
    Q_OBJECT

private slots:
    void blocks_data() {
        QTest::addColumn<Blocks>("blocks");
        QTest::addColumn<QString>("plan");
        QTest::newRow("no blocks") << Blocks{} << u"[]"_s;
        QTest::newRow("three plain paragraphs merge")
            << Blocks{Paragraph(u"가"_s), Paragraph(u"나"_s), Paragraph(u"다"_s)}
            << u"[text 13/20 w400 m0 \"가\n나\n다\"]"_s;
        QTest::newRow("heading, separator, table and strong split in order")
            << Blocks{Paragraph(u"a"_s), Heading(u"H"_s, 2),
                      Paragraph(u"b"_s), OfKind(DocumentBlockKind::Separator),
                      Paragraph(u"c"_s), Table({{Cell(u"x"_s)}}),
                      Paragraph(u"d"_s), Paragraph(u"S"_s, true),
                      Paragraph(u"e"_s)}
            << u"[text 13/20 w400 m0 \"a\"; text 15/22 w700 m6 \"H\"; text 13/20 w400 m0 \"b\"; "
               u"sep 12 \"────\"; text 13/20 w400 m0 \"c\"; table rows 1 cols [2*>=31] natural 31 "
               u"cells (0,0 1x1 [text 12/18 w400 m0 \"x\"]); text 13/20 w400 m0 \"d\"; "
               u"text 13/20 w600 m0 \"S\"; text 13/20 w400 m0 \"e\"]"_s;
        QTest::newRow("empty plain dropped without splitting, empty strong kept")
            << Blocks{Paragraph(u"a"_s), Paragraph(u""_s), Paragraph({}), Paragraph(u"b"_s),
                      Paragraph({}, true)}
            << u"[text 13/20 w400 m0 \"a\nb\"; text 13/20 w600 m0 \"\"]"_s;
        QTest::newRow("skipped blocks do not flush")
            << Blocks{Paragraph(u"a"_s), TableWithoutRows(), Table({}),
                      OfKind(u"P"),      OfKind(u"image"),   Paragraph(u"b"_s)}
            << u"[text 13/20 w400 m0 \"a\nb\"]"_s;
        QTest::newRow("heading sizes and margins")
            << Blocks{Heading(u"1"_s, 1), Heading(u"2"_s, 2),  Heading(u"3"_s, 3),
                      Heading(u"0"_s, 0), Heading(u"-"_s, -1), Heading({}, {})}
            << u"[text 16/24 w700 m0 \"1\"; text 15/22 w700 m6 \"2\"; text 14/21 w700 m6 \"3\"; "
               u"text 14/21 w700 m6 \"0\"; text 14/21 w700 m6 \"-\"; text 14/21 w700 m6 \"\"]"_s;
        QTest::newRow("only empty rows: one auto row each, one column of weight 4")
            << Blocks{Table({{}, {}})} << u"[table rows 2 cols [4*>=44] natural 44 cells ]"_s;
        QTest::newRow("longest line measures; 30 characters count 24")
            << Blocks{Table({{Cell(u"ab\n가나다라마바"_s), Cell(QString(30, u'x'))}})}
            << u"[table rows 1 cols [6*>=57 24*>=96] natural 153 cells "
               u"(0,0 1x1 [text 12/18 w400 m0 \"ab\n가나다라마바\"]) (0,1 1x1 [text 12/18 w400 m0 "
               u"\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"])]"_s;
        QTest::newRow("a column only spanned gets weight 4; spans clipped; header fill")
            << Blocks{Table({{Cell(u"머리"_s, 3, 1, true)}, {Cell(u"abc"_s), Cell(u""_s)}})}
            << u"[table rows 2 cols [3*>=37.5 2*>=31 4*>=44] natural 112.5 cells "
               u"(0,0 1x3 head [text 12/18 w600 m0 \"머리\"]) (1,0 1x1 [text 12/18 w400 m0 "
               u"\"abc\"]) "
               u"(1,1 1x1 [])]"_s;
        QTest::newRow("text and blocks: measured by text, rendered from blocks")
            << Blocks{Table({{CellOfBlocks({Paragraph(u"안"_s), Heading(u"제목"_s, 1),
                                            Table({{Cell(u"n"_s)}})},
                                           u"abcdef"_s),
                              CellOfBlocks({Paragraph(u"z"_s)})}})}
            << u"[table rows 1 cols [6*>=57 24*>=96] natural 153 cells (0,0 1x1 stack "
               u"[text 13/20 w400 m0 \"안\"; text 16/24 w700 m6 \"제목\"; table nested rows 1 "
               u"cols [2*>=31] natural 31 cells (0,0 1x1 [text 12/18 w400 m0 \"n\"])]) "
               u"(0,1 1x1 stack [text 13/20 w400 m0 \"z\"])]"_s;
    }
    void blocks() {
        QFETCH(Blocks, blocks);
        QFETCH(QString, plan);
        EntryDocument document;
        document.Blocks = List<DocumentBlock>(blocks);
        QCOMPARE(Describe(DocumentRenderPlan::Build(&document, 13)), plan);
    }

    void noDocumentOrNoBlockListRendersNothing() {
        QVERIFY(DocumentRenderPlan::Build(nullptr, 13).isEmpty());
        EntryDocument document;
        document.Blocks = nullptr;
        QVERIFY(DocumentRenderPlan::Build(&document, 13).isEmpty());
    }

    void lineHeightRoundsHalfToEven_data() {
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("lineHeight");
        QTest::newRow("13") << 13.0 << 20;
        QTest::newRow("15") << 15.0 << 22;
        QTest::newRow("12") << 12.0 << 18;
        QTest::newRow("16") << 16.0 << 24;
        QTest::newRow("17") << 17.0 << 26;
    }
    void lineHeightRoundsHalfToEven() {
        QFETCH(double, size);
        QFETCH(int, lineHeight);
        QCOMPARE(DocumentRenderPlan::LineHeightFor(size), lineHeight);
    }

    void baseSizeDrivesEverySize() {
        EntryDocument document;
        document.Blocks = List<DocumentBlock>(Blocks{Paragraph(u"a"_s), Heading(u"h"_s, 1),
                                                     OfKind(DocumentBlockKind::Separator),
                                                     Table({{Cell(u"c"_s)}})});
        QCOMPARE(
            Describe(DocumentRenderPlan::Build(&document, 16)),
            u"[text 16/24 w400 m0 \"a\"; text 19/28 w700 m6 \"h\"; sep 15 \"────\"; table rows 1 "
            u"cols [2*>=31] natural 31 cells (0,0 1x1 [text 15/22 w400 m0 \"c\"])]"_s);
    }

    void cellMeasure_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasBlocks");
        QTest::addColumn<int>("chars");
        QTest::newRow("none, no blocks") << QString() << false << 0;
        QTest::newRow("none, blocks") << QString() << true << 24;
        QTest::newRow("empty text with blocks") << u""_s << true << 0;
        QTest::newRow("longest line") << u"ab\nabcde\nabc"_s << false << 5;
    }
    void cellMeasure() {
        QFETCH(QString, text);
        QFETCH(bool, hasBlocks);
        QFETCH(int, chars);
        TableCell cell;
        cell.Text = text;
        if (hasBlocks)
            cell.Blocks = List<DocumentBlock>(Blocks{Paragraph(u"x"_s)});
        QCOMPARE(DocumentRenderPlan::MeasureCellChars(cell), chars);
    }
};

QTEST_MAIN(DocumentRenderPlanTest)
#include "DocumentRenderPlanTest.moc"
