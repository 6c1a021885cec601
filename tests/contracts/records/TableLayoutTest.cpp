#include "records/TableLayout.h"

#include <QHash>
#include <QTest>
#include <limits>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

constexpr int Huge = std::numeric_limits<int>::max();

// A row is written as cells separated by blanks, each "Name" or "Name/rowSpan/columnSpan";
// "_" is an absent cell, and a row of "-" is an absent row. A name listed twice is one cell.
ListOfLists<TableCell> ParseRows(const QStringList& rows) {
    QHash<QString, Ref<TableCell>> cells;
    QList<List<TableCell>> parsed;
    for (const QString& row : rows) {
        if (row == u"-") {
            parsed.append(nullptr);
            continue;
        }
        QList<Ref<TableCell>> list;
        for (const QString& token : row.split(u' ', Qt::SkipEmptyParts)) {
            if (token == u"_") {
                list.append(nullptr);
                continue;
            }
            const QStringList parts = token.split(u'/');
            if (!cells.contains(parts[0]))
                cells.insert(parts[0],
                             TableCell{.Text = parts[0],
                                       .ColumnSpan = parts.size() > 2 ? parts[2].toInt() : 1,
                                       .RowSpan = parts.size() > 1 ? parts[1].toInt() : 1});
            list.append(cells.value(parts[0]));
        }
        parsed.append(List<TableCell>(list));
    }
    return ListOfLists<TableCell>(parsed);
}

// "Name@row,column:rowSpanxcolumnSpan" per placement, in order.
QString Describe(const QList<CellPlacement>& placements) {
    QStringList out;
    for (const CellPlacement& p : placements)
        out.append(u"%1@%2,%3:%4x%5"_s.arg(p.Cell->Text)
                       .arg(p.Row)
                       .arg(p.Column)
                       .arg(p.RowSpan)
                       .arg(p.ColumnSpan));
    return out.join(u' ');
}

void VerifyInsideGrid(const TableLayoutResult& result) {
    for (const CellPlacement& p : result.Placements) {
        QVERIFY(p.Row >= 0 && p.Row < result.RowCount);
        QVERIFY(p.RowSpan >= 1 && p.RowSpan <= result.RowCount - p.Row);
        QVERIFY(p.Column >= 0);
        QVERIFY(p.ColumnSpan >= 1 && p.ColumnSpan <= result.ColumnCount - p.Column);
    }
    QVERIFY(result.ColumnCount >= 1);
}

} // namespace

class TableLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void layout_data() {
        QTest::addColumn<bool>("hasRows");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<std::optional<int>>("columnCount");
        QTest::addColumn<QString>("placements");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("columns");

        const std::optional<int> none;
        QTest::newRow("rows absent") << false << QStringList{} << none << u""_s << 0 << 1;
        QTest::newRow("rows absent, 3 columns declared")
            << false << QStringList{} << std::optional(3) << u""_s << 0 << 3;
        QTest::newRow("rows empty, 1 column declared")
            << true << QStringList{} << std::optional(1) << u""_s << 0 << 1;
        QTest::newRow("two empty rows, -2 columns declared")
            << true << QStringList{u""_s, u""_s} << std::optional(-2) << u""_s << 2 << 1;
        QTest::newRow("row span pushes the next row's cell")
            << true << QStringList{u"A/2/1 B"_s, u"C D"_s} << none
            << u"A@0,0:2x1 B@0,1:1x1 C@1,1:1x1 D@1,2:1x1"_s << 2 << 3;
        QTest::newRow("row span cut at the last row")
            << true << QStringList{u"A/5"_s, u"B"_s, u"C/4"_s} << none
            << u"A@0,0:3x1 B@1,1:1x1 C@2,1:1x1"_s << 3 << 2;
        QTest::newRow("spans of 0 and below count as 1")
            << true << QStringList{u"A/0/0 B/-4/-1"_s} << none << u"A@0,0:1x1 B@0,1:1x1"_s << 1
            << 2;
        QTest::newRow("column span moves the cursor")
            << true << QStringList{u"A/1/3 B"_s} << none << u"A@0,0:1x3 B@0,3:1x1"_s << 1 << 4;
        QTest::newRow("column span reaching into a covered slot overlaps")
            << true << QStringList{u"A B/2/1"_s, u"C/1/2"_s} << none
            << u"A@0,0:1x1 B@0,1:2x1 C@1,0:1x2"_s << 2 << 2;
        QTest::newRow("wide tall cell pushes later rows")
            << true << QStringList{u"A/3/2"_s, u"B"_s, u"C D"_s} << none
            << u"A@0,0:3x2 B@1,2:1x1 C@2,2:1x1 D@2,3:1x1"_s << 3 << 4;
        QTest::newRow("declared columns below the widest row")
            << true << QStringList{u"A B C"_s} << std::optional(2)
            << u"A@0,0:1x1 B@0,1:1x1 C@0,2:1x1"_s << 1 << 3;
        QTest::newRow("declared columns above the widest row")
            << true << QStringList{u"A B"_s} << std::optional(5) << u"A@0,0:1x1 B@0,1:1x1"_s << 1
            << 5;
        QTest::newRow("empty row covered from above")
            << true << QStringList{u"A/2"_s, u""_s, u"B"_s} << none << u"A@0,0:2x1 B@2,0:1x1"_s << 3
            << 1;
        QTest::newRow("same cell listed twice")
            << true << QStringList{u"A A"_s} << none << u"A@0,0:1x1 A@0,1:1x1"_s << 1 << 2;
        QTest::newRow("absent row counts as an empty row")
            << true << QStringList{u"A/3"_s, u"-"_s, u"B"_s} << none << u"A@0,0:3x1 B@2,1:1x1"_s
            << 3 << 2;
        QTest::newRow("absent cell is skipped")
            << true << QStringList{u"A _ B"_s} << none << u"A@0,0:1x1 B@0,1:1x1"_s << 1 << 2;
        QTest::newRow("huge spans are clamped")
            << true << QStringList{u"A/%1/%1 B"_s.arg(Huge), u"C"_s} << none
            << u"A@0,0:2x1000 B@0,1000:1x1 C@1,1000:1x1"_s << 2 << 1001;
        QTest::newRow("huge declared column count is clamped")
            << true << QStringList{u"A"_s} << std::optional(Huge) << u"A@0,0:1x1"_s << 1
            << TableLayout::MaxColumnCount;
    }

    void layout() {
        QFETCH(bool, hasRows);
        QFETCH(QStringList, rows);
        QFETCH(std::optional<int>, columnCount);
        QFETCH(QString, placements);
        QFETCH(int, rowCount);
        QFETCH(int, columns);

        const DocumentBlock block{.ColumnCount = columnCount,
                                  .Rows = hasRows ? ParseRows(rows) : nullptr};
        const TableLayoutResult result = TableLayout::LayoutTable(block);
        QCOMPARE(Describe(result.Placements), placements);
        QCOMPARE(result.RowCount, rowCount);
        QCOMPARE(result.ColumnCount, columns);
        VerifyInsideGrid(result);
    }

    void placementsShareTheListedCell() {
        const DocumentBlock block{.Rows = ParseRows({u"A A"_s})};
        const TableLayoutResult result = TableLayout::LayoutTable(block);
        QVERIFY(result.Placements[0].Cell.IsSameObject(result.Placements[1].Cell));
        QVERIFY(result.Placements[0].Cell.IsSameObject((*(*block.Rows)[0])[0]));
    }

    void cellsPastTheLastColumnStayInsideTheGrid() {
        // Fifteen cells of the widest span overrun the column limit; the rest pile onto the
        // last column.
        QStringList cells;
        for (int i = 0; i < 15; ++i)
            cells.append(u"C%1/1/%2"_s.arg(i).arg(Huge));
        const TableLayoutResult result =
            TableLayout::LayoutTable(DocumentBlock{.Rows = ParseRows({cells.join(u' ')})});
        QCOMPARE(result.Placements.size(), 15);
        QCOMPARE(result.ColumnCount, TableLayout::MaxColumnCount);
        const CellPlacement& last = result.Placements.last();
        QCOMPARE(last.Column, TableLayout::MaxColumnCount - 1);
        QCOMPARE(last.ColumnSpan, 1);
        VerifyInsideGrid(result);
    }

    void coveredSlotsAreBounded() {
        // A thousand rows under one cell spanning all of them and a thousand columns would cover
        // a million slots; past the budget, later cells are no longer pushed to the right.
        QStringList rows{u"A/%1/%1"_s.arg(Huge)};
        for (int i = 1; i < 1000; ++i)
            rows.append(u"B%1"_s.arg(i));
        const TableLayoutResult result =
            TableLayout::LayoutTable(DocumentBlock{.Rows = ParseRows(rows)});
        QCOMPARE(result.RowCount, 1000);
        QCOMPARE(result.Placements[0].RowSpan, 1000);
        QCOMPARE(result.Placements[0].ColumnSpan, TableLayout::MaxColumnSpan);
        const int coveredRows = int(TableLayout::MaxCoveredSlots / TableLayout::MaxColumnSpan);
        QCOMPARE(result.Placements[coveredRows - 1].Column, TableLayout::MaxColumnSpan);
        QCOMPARE(result.Placements[coveredRows + 1].Column, 0);
        VerifyInsideGrid(result);
    }
};

QTEST_GUILESS_MAIN(TableLayoutTest)
#include "TableLayoutTest.moc"
