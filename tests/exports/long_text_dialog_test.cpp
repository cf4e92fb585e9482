// The long-text dialog opened from a cell of the export invoice lines: the cell's text and the size of its
// field in, the edited text (line breaks as CR LF) back into the cell on "OK", nothing on the close box.
#include "core/shared_state.h"
#include "exports/frm_txt_multiline.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/limited_text_edit.h"
#include "platform/grid/grid.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace qo;
using exports::Frm_Txt_Multiline;
using platform::forms::LimitedTextEdit;
using platform::forms::registry;
using platform::grid::Grid;

namespace {

class LongTextDialog : public test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        core::resetShared();
        exports::registerLongTextDialog();
        createDatabases();
        company = DbFixture::open(QLatin1String(Company));
        company.executeScript(QStringLiteral(
            "INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data) VALUES ('FE-1', '2024-02-10');"
            "INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, Denumire, "
            "Denumire_1, UM) VALUES ('FE-1', '2024-02-10', 1, 'Surub', 'Screw', 'buc');"
            "INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia) "
            "VALUES ('FE-1', '2024-02-10', 2);"));
        window = std::make_unique<platform::forms::Form>();
        window->setObjectName(QStringLiteral("Frm_Gazda"));
        grid = new Grid(window.get());
        (new QVBoxLayout(window.get()))->addWidget(grid);
        grid->setAllowUpdate(true);
        grid->setRecordset(company.query(
            QStringLiteral("SELECT Document_Numar, Document_Data, Pozitia, Denumire, Denumire_1, "
                           "UM FROM Factura_Export_Continut ORDER BY Pozitia")));
        window->show();
        grid->setCurrentCell(0, Denumire1);
    }
    void TearDown() override {
        registry().discardAll();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::resetShared();
        DbFixture::TearDown();
    }

    // Opens the dialog on a column of the current row as the grid's cell button does, runs `inside`
    // while it is shown modal, and gives whether it was.
    bool open(int column, const std::function<void(Frm_Txt_Multiline*)>& inside) {
        bool modal = false;
        QTimer::singleShot(0, [&] {
            auto* dialog =
                qobject_cast<Frm_Txt_Multiline*>(registry().find(QLatin1String(Frm_Txt_Multiline::Name)));
            if (!dialog)
                return;
            modal = dialog->isVisible() && dialog->isModal();
            inside(dialog);
            // A dialog left open by `inside` is closed by its close box.
            if (registry().find(QLatin1String(Frm_Txt_Multiline::Name)))
                dialog->close();
        });
        exports::openLongTextDialog(*grid, column);
        return modal;
    }
    static LimitedTextEdit* txt(Frm_Txt_Multiline* d) {
        return d->control<LimitedTextEdit>(QStringLiteral("Txt"));
    }
    static void ok(Frm_Txt_Multiline* d) {
        QTest::mouseClick(d->control<QPushButton>(QStringLiteral("CmdOK")), Qt::LeftButton);
    }
    QString stored(const char* column, int position) {
        return company
            .scalar(QStringLiteral("SELECT %1 FROM Factura_Export_Continut WHERE Pozitia = ?")
                        .arg(QLatin1String(column)),
                    {position})
            .toString();
    }

    static constexpr int Denumire = 3, Denumire1 = 4, Um = 5;
    platform::db::Connection company;
    std::unique_ptr<platform::forms::Form> window;
    Grid* grid = nullptr;
};

TEST_F(LongTextDialog, OpensOnTheCellTextWithTheLimitOfItsFieldAndTypingStopsThere) {
    const bool modal = open(Denumire1, [&](Frm_Txt_Multiline* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Introducere text"));
        EXPECT_EQ(d->control<QLabel>(QStringLiteral("Label1"))->text(),
                  QStringLiteral("Maxim 250 caractere"));
        EXPECT_EQ(txt(d)->toPlainText(), QStringLiteral("Screw"));
        txt(d)->setFocus();
        txt(d)->moveCursor(QTextCursor::End);
        QTest::keyClicks(txt(d), QString(300, QLatin1Char('x')));
        EXPECT_EQ(txt(d)->toPlainText().size(), 250);
        ok(d);
    });
    EXPECT_TRUE(modal);
    EXPECT_EQ(registry().find(QLatin1String(Frm_Txt_Multiline::Name)), nullptr);
    // The look-up request names the grid and the column it wrote.
    EXPECT_EQ(core::shared().Lookup_Grid.data(), grid);
    EXPECT_EQ(core::shared().Lookup_Pair_Count, 1);
    EXPECT_EQ(core::shared().Lookup_Target_Columns[0], Denumire1);
    // The cell changed; the row is stored when the grid leaves it.
    const QString expected = QStringLiteral("Screw") + QString(245, QLatin1Char('x'));
    EXPECT_EQ(grid->cellValue(Denumire1).toString(), expected);
    EXPECT_TRUE(grid->rowChanged());
    ASSERT_TRUE(grid->commitRow());
    EXPECT_EQ(stored("Denumire_1", 1), expected);
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(LongTextDialog, SeveralLinesComeBackWithCrLfAndEscOrEnterDoNotClose) {
    open(Denumire, [&](Frm_Txt_Multiline* d) {
        txt(d)->setFocus();
        txt(d)->selectAll();
        QTest::keyClicks(txt(d), QStringLiteral("Rand 1"));
        QTest::keyClick(txt(d), Qt::Key_Return);
        QTest::keyClick(txt(d), Qt::Key_Escape);
        QTest::keyClicks(txt(d), QStringLiteral("Rand 2"));
        QTest::keyClick(txt(d), Qt::Key_Enter);
        QTest::keyClicks(txt(d), QStringLiteral("Rand 3"));
        EXPECT_TRUE(d->isVisible());
        ok(d);
    });
    EXPECT_EQ(grid->cellValue(Denumire).toString(), QStringLiteral("Rand 1\r\nRand 2\r\nRand 3"));
    ASSERT_TRUE(grid->commitRow());
    EXPECT_EQ(stored("Denumire", 1), QStringLiteral("Rand 1\r\nRand 2\r\nRand 3"));

    // Opened again on that text, it shows three lines, and "OK" without a change writes the same text.
    open(Denumire, [&](Frm_Txt_Multiline* d) {
        EXPECT_EQ(txt(d)->blockCount(), 3);
        EXPECT_EQ(d->text(), QStringLiteral("Rand 1\r\nRand 2\r\nRand 3"));
        ok(d);
    });
    EXPECT_EQ(grid->cellValue(Denumire).toString(), QStringLiteral("Rand 1\r\nRand 2\r\nRand 3"));
}

TEST_F(LongTextDialog, CloseBoxWritesNothing) {
    open(Denumire1, [&](Frm_Txt_Multiline* d) { QTest::keyClicks(txt(d), QStringLiteral("schimbat")); });
    EXPECT_EQ(registry().find(QLatin1String(Frm_Txt_Multiline::Name)), nullptr);
    EXPECT_EQ(grid->cellValue(Denumire1).toString(), QStringLiteral("Screw"));
    EXPECT_FALSE(grid->rowChanged());
}

TEST_F(LongTextDialog, EmptyCellAndShortFieldAndAFailedWrite) {
    // An empty cell opens empty; the limit is the field's own size.
    grid->setCurrentCell(1, Um);
    open(Um, [&](Frm_Txt_Multiline* d) {
        EXPECT_TRUE(txt(d)->toPlainText().isEmpty());
        EXPECT_EQ(d->control<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("Maxim 10 caractere"));
        QTest::keyClicks(txt(d), QStringLiteral("kilograme net"));
        ok(d);
    });
    EXPECT_EQ(grid->cellValue(Um).toString(), QStringLiteral("kilograme "));

    // A cell that cannot be written is left alone, silently, and the dialog closes all the same.
    open(Denumire, [&](Frm_Txt_Multiline* d) {
        core::shared().Lookup_Target_Columns[0] = 99;
        QTest::keyClicks(txt(d), QStringLiteral("x"));
        ok(d);
    });
    EXPECT_EQ(registry().find(QLatin1String(Frm_Txt_Multiline::Name)), nullptr);
    EXPECT_TRUE(grid->cellValue(Denumire).isNull() || grid->cellValue(Denumire).toString().isEmpty());
    EXPECT_TRUE(dialogs().records().isEmpty());

    EXPECT_EQ(exports::Column_Text_Limit(*grid, 42), 0);
}

} // namespace
