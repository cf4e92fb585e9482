// Export of a query's rows: the clone the caller hands over, on both engines.
#include "support/db_fixture.h"

#include "core/excel_export.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/system/fakes.h"
#include "platform/xlsx_support.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

namespace {

// Runs one query on the common database, puts its cursor on a chosen row, exports a clone of the
// recordset and reads the written workbook back from disk. The workbook is found through the path
// the recording opener collected. The checks cover both sides: the cells of the sheet and the
// state of the recordset the clone came from.
class ExcelExportDb : public qo::test::DbFixture {};

} // namespace

TEST_F(ExcelExportDb, QueryRowsKeepTheirTypesAndTheCallersRow) {
    createDatabases();
    Connection common = open(QLatin1String(CommonDatabase));
    auto grid = common.query(QStringLiteral("SELECT Nr_Eroare, Sursa, Explicatie FROM Erori_Explicatii "
                                            "WHERE Sursa = ? ORDER BY Nr_Eroare"),
                             {QStringLiteral("TDBGrid")});
    ASSERT_EQ(grid->recordCount(), 6);
    // Row 5 is neither the first nor the last, so a cursor moved by the export would show below.
    grid->setAbsolutePosition(5);

    std::shared_ptr<Recordset> copy = grid->clone();
    core::Export_To_Excel(copy);
    // The export empties the pointer it is handed, which is why it gets a clone and not grid
    // itself.
    EXPECT_FALSE(copy);
    EXPECT_EQ(grid->absolutePosition(), 5);
    EXPECT_EQ(grid->value(0).toInt(), 6005);
    EXPECT_TRUE(dialogs().records().isEmpty());

    auto& opener = static_cast<platform::system::RecordingOpener&>(*platform::services().opener);
    ASSERT_EQ(opener.opened.size(), 1);
    const auto cells = qo::test::readSheet(opener.opened[0]);
    QFile::remove(opener.opened[0]);
    EXPECT_EQ(cells[QStringLiteral("A1")].text, QStringLiteral("Nr_Eroare"));
    EXPECT_EQ(cells[QStringLiteral("C1")].text, QStringLiteral("Explicatie"));
    EXPECT_EQ(cells[QStringLiteral("A2")].type, QString()); // a number, not a text
    EXPECT_EQ(cells[QStringLiteral("A2")].text, QStringLiteral("6001"));
    EXPECT_EQ(cells[QStringLiteral("A7")].text, QStringLiteral("6099"));
    EXPECT_EQ(cells[QStringLiteral("B7")].text, QStringLiteral("TDBGrid"));
    // The header and six rows end at row 7.
    EXPECT_FALSE(cells.contains(QStringLiteral("A8")));
}
