// Line editing in a grid over a period line view (no window): the code look-ups and their pick lists,
// the recomputed values before the store, the row check, and what the stored line then holds.
#include "core/shared_state.h"
#include "line_views/frm_line_view.h"
#include "line_views/line_view_editing.h"
#include "line_views/line_view_forms.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/status_label.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/grid.h"
#include "platform/numbers/decimal.h"
#include "reference/frm_cautaretabele.h"
#include "reference/reference_forms.h"
#include "support/scoped_locale.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QDate>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace qo::test {
namespace {

using line_views::ViewKind;
using platform::grid::Grid;

// Purchase view positions.
namespace p {
enum : int {
    Article = 10,
    Name = 11,
    Unit = 12,
    Quantity = 13,
    Value = 14,
    Lei = 15,
    Origin = 16,
    Net = 17,
    Customs = 18,
    Flag = 19,
    SupplUnit = 20,
    SupplQuantity = 21,
    UnitNet = 22,
    UnitPrice = 23
};
}
// Export view positions.
namespace e {
enum : int { Quantity = 13, Value = 14, Materials = 15, Lei = 16, Origin = 17, Customs = 19, UnitPrice = 24 };
}

QStringList captions(ViewKind kind) {
    QStringList c = {"Tip OP",      "Tranzactie", "Tara Exp", "Moneda",    "Curs",          "Poz",
                     "Cod Articol", "Denumire",   "UM",       "Cantitate", "Valoare Valuta"};
    if (kind == ViewKind::Exports)
        c << QStringLiteral("Valoare Materiale");
    c << QStringList{"Valoare Fiscala RON", "Tara Origine", "Net [Kg]",      "Cod Vamal",
                     "HS UM Supl",          "UM Supl",      "Cantitate Supl"};
    return c;
}

class LineViewEditingTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        reference::registerReferenceForms();
        openSession();
        label.setKeepHistory(true);
        // A purchase document from Germany at rate 4.9737 with one line, and a validated one.
        for (const auto& [number, validated] : {std::pair{"P1", 0}, std::pair{"P2", 1}})
            company().execute(
                QStringLiteral(
                    "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
                    "Cod_Furnizor, Tip_Operatiune, Tip_Tranzactie, Tara_Expeditie, Moneda, "
                    "Curs_Schimb, Validat) VALUES (?, ?, ?, 'F1', 'ACH', '11', 'DE', 'EUR', 4.9737, ?)"),
                {QLatin1String(number), QDate(2024, 3, 1), QDate(2024, 3, 5), validated});
        for (const char* number : {"P1", "P2"})
            company().execute(
                QStringLiteral(
                    "INSERT INTO Intrari_Continut (Document_Numar, Document_Data, Document_Intern_Data, "
                    "Cod_Furnizor, Document_Pozitia, Cod_MA_PF, Denumire, UM, Cantitate, "
                    "Valoare_Valuta, Valoare_Lei, Tara_Origine, Net, Cod_Vamal, HS_UM_Supl, "
                    "Net_Unitar, PretUnitar_Valuta) VALUES (?, ?, ?, 'F1', 1, 'A1', 'Surub', 'BUC', "
                    "2, 2.3, 11.44, 'FR', 0.7, '84071000', 0, 0.35, 1.15)"),
                {QLatin1String(number), QDate(2024, 3, 1), QDate(2024, 3, 5)});
        // Articles: one with every value, one whose unit and origin are empty and whose customs code the
        // current tariff does not hold.
        company().execute(
            QStringLiteral("INSERT INTO MA (Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Greutate_Neta, "
                           "Pret_Unitar, Tara_Origine) VALUES "
                           "('B7', 'Router IP', 'KG', '85176200', 0.5, 12, 'IT'), "
                           "('N1', 'Fara date', NULL, '99887766', NULL, NULL, NULL)"));
    }
    void TearDown() override {
        editing.reset();
        host.reset();
        SessionFixture::TearDown();
    }

    // An export invoice at rate 4.9 with two lines: one in mode "2" with materials 5, one without a mode.
    void addInvoice(bool closed = false) {
        company().execute(
            QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, "
                           "Data_Livrarii, Cod_Destinatar, Tip_Operatiune, Tip_Tranzactie, "
                           "Cod_Tara_Vanzator, Moneda, Curs_Schimb, Mod_Calcul, Inchisa) VALUES "
                           "('E1', ?, ?, 'C1', 'LIV', '11', 'RO', 'EUR', 4.9, '1', ?)"),
            {QDate(2023, 8, 31), QDate(2023, 9, 1), closed ? 1 : 0});
        for (const auto& [position, mode] : {std::pair{1, "2"}, std::pair{2, ""}})
            company().execute(
                QStringLiteral(
                    "INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, "
                    "Cod_MA_PF, Denumire, UM, Cantitate, Pret_Unitar, Valoare, Valoare_2, Valoare_Lei, "
                    "Tara_Origine, Net, Net_Unitar, Cod_Vamal, HS_UM_Supl, Mod_Calcul_Valoare) VALUES "
                    "('E1', ?, ?, 'B7', 'Masa', 'BUC', 1, 2.5, 2.5, 5, 9, 'RO', 1, 1, '84071000', "
                    "0, ?)"),
                {QDate(2023, 8, 31), position, QString::fromLatin1(mode)});
    }

    // The view's lines in a shown grid with the editing attached, ordered by document and position.
    void openView(ViewKind kind) {
        this->kind = kind;
        const bool purchases = kind == ViewKind::Purchases;
        rows =
            company().query(purchases ? QStringLiteral("SELECT * FROM Intrari_Toate ORDER BY Document_Numar")
                                      : QStringLiteral("SELECT * FROM FactExp_Toate ORDER BY Pozitia"));
        rows->setUniqueTable(purchases ? QStringLiteral("Intrari_Continut")
                                       : QStringLiteral("Factura_Export_Continut"));
        host = std::make_unique<QWidget>();
        new QVBoxLayout(host.get());
        grid = new Grid(host.get());
        grid->setObjectName(QStringLiteral("GridContinut"));
        host->layout()->addWidget(grid);
        host->resize(1200, 400);
        grid->setRecordset(rows);
        const QStringList shown = captions(kind);
        for (int c = 0; c < grid->gridColumnCount(); ++c)
            grid->changeColumn(c, [&](platform::grid::GridColumn& column) {
                if (c >= 4 && c - 4 < shown.size())
                    column.caption = shown[c - 4];
                column.locked = c <= 9;
            });
        grid->events().error = [this](int code, const QString&, int& response) {
            errors << code;
            response = 0;
        };
        editing = std::make_unique<line_views::LineViewEditing>(*grid, kind, &label);
        host->show();
        host->activateWindow();
        QApplication::processEvents();
    }

    QWidget* keyTarget() const {
        return grid->cellEditor() ? grid->cellEditor() : static_cast<QWidget*>(grid);
    }
    void type(int row, int c, const QString& text, bool leave = true) {
        ASSERT_TRUE(grid->setCurrentCell(row, c));
        if (text.isEmpty()) {
            QTest::keyClick(keyTarget(), Qt::Key_F2);
            QTest::keyClick(keyTarget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(keyTarget(), Qt::Key_Backspace);
        }
        for (QChar ch : text)
            QTest::keyClick(keyTarget(), ch.toLatin1());
        if (leave) {
            QTest::keyClick(keyTarget(), Qt::Key_Return);
            QApplication::processEvents();
        }
    }
    QString text(int c) const {
        const QVariant v = grid->cellValue(c);
        if (v.isNull() || !v.isValid())
            return QStringLiteral("<null>");
        if (const auto d = Decimal::fromVariant(v); d && v.metaType().id() != QMetaType::QString)
            return d->normalized().toString();
        return v.toString();
    }
    QString stored(const QString& sql) const {
        const auto rs = company().query(sql);
        if (rs->eof() || rs->value(0).isNull())
            return QStringLiteral("<null>");
        const auto d = Decimal::fromVariant(rs->value(0));
        return d ? d->normalized().toString() : rs->value(0).toString();
    }
    // Picks `code` in the pick list the next event loop shows; the codes offered there are kept.
    void pickNext(const QString& code) {
        QTimer::singleShot(0, [this, code] {
            auto* list = platform::forms::registry().find<reference::Frm_CautareTabele>(
                QLatin1String(reference::Frm_CautareTabele::Name));
            ASSERT_NE(list, nullptr);
            ++pickLists;
            auto* listGrid = list->control<Grid>(QStringLiteral("GridCautare"));
            const auto& listRows = list->listRecordset();
            for (qsizetype i = 0; i < listRows->recordCount(); ++i)
                if (listRows->rowAt(i).value(0).toString() == code) {
                    ASSERT_TRUE(listGrid->setCurrentCell(int(i), 0));
                }
            QTest::keyClick(listGrid, Qt::Key_Return);
        });
    }

    ViewKind kind = ViewKind::Purchases;
    std::shared_ptr<platform::db::Recordset> rows;
    platform::forms::StatusLabel label;
    std::unique_ptr<QWidget> host;
    Grid* grid = nullptr;
    std::unique_ptr<line_views::LineViewEditing> editing;
    QList<int> errors;
    int pickLists = 0;
};

// An article without unit and origin takes "BUC" and the document's dispatch country; its customs code,
// missing from the current tariff, is reported and offered in the pick list, whose choice the cell keeps.
TEST_F(LineViewEditingTest, ATypedArticleCompletesTheRowAndItsCustomsCodeIsChecked) {
    openView(ViewKind::Purchases);
    pickNext(QStringLiteral("85176200"));
    type(0, p::Article, QStringLiteral("N1"));
    EXPECT_EQ(pickLists, 1);
    EXPECT_EQ(text(p::Article), QStringLiteral("N1"));
    EXPECT_EQ(text(p::Name), QStringLiteral("Fara date"));
    EXPECT_EQ(text(p::Unit), QStringLiteral("BUC"));
    EXPECT_EQ(text(p::Origin), QStringLiteral("DE"));
    EXPECT_EQ(text(p::UnitNet), QStringLiteral("0"));
    EXPECT_EQ(text(p::UnitPrice), QStringLiteral("0"));
    EXPECT_EQ(text(p::Customs), QStringLiteral("85176200"));
    ASSERT_EQ(dialogs().records().size(), 1) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(dialogs().records()[0].line(), QStringLiteral("Mesaj | NU GASESC : 99887766"));
    EXPECT_TRUE(label.history().contains(QStringLiteral("VALOARE GASITA: N1 : Fara date")))
        << label.history().join(u'\n').toStdString();
    EXPECT_TRUE(label.text().startsWith(QStringLiteral("VALOARE GASITA: 85176200 : ")));

    // The same article again: the code is written again and only empty cells are filled.
    ASSERT_TRUE(grid->setCellValue(p::Name, QStringLiteral("Propriu")));
    ASSERT_TRUE(grid->setCellValue(p::Unit, QString()));
    type(0, p::Article, QStringLiteral("N1"));
    EXPECT_EQ(label.history().filter(QStringLiteral("VALOARE GASITA: N1 : Fara date")).size(), 2);
    EXPECT_EQ(text(p::Name), QStringLiteral("Propriu"));
    EXPECT_EQ(text(p::Unit), QStringLiteral("BUC"));
    EXPECT_EQ(text(p::Customs), QStringLiteral("85176200"));
    EXPECT_EQ(pickLists, 1);
    ASSERT_TRUE(grid->commitRow());
    EXPECT_EQ(stored("SELECT Cod_Vamal FROM Intrari_Continut WHERE Document_Numar = 'P1'"),
              QStringLiteral("85176200"));

    // The export view's empty origin is "RO".
    grid->events() = {};
    editing.reset();
    addInvoice();
    openView(ViewKind::Exports);
    pickNext(QStringLiteral("85176200"));
    type(0, 10, QStringLiteral("N1"));
    EXPECT_EQ(text(e::Origin), QStringLiteral("RO"));
}

TEST_F(LineViewEditingTest, ATypedCodeNotFoundTakesThePickListsChoice) {
    openView(ViewKind::Purchases);
    pickNext(QStringLiteral("IT"));
    type(0, p::Origin, QStringLiteral("QQ"));
    EXPECT_EQ(text(p::Origin), QStringLiteral("IT"));
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("NU GASESC : QQ")});
    EXPECT_EQ(label.text(), QStringLiteral("VALOARE GASITA: IT : Italia"));

    // The customs-code button: the three customs cells only, then the supplementary unit's rule.
    ASSERT_TRUE(grid->setCellValue(p::Customs, QStringLiteral("85176200")));
    pickNext(QStringLiteral("84071000"));
    ASSERT_TRUE(grid->setCurrentCell(0, p::Customs));
    editing->ButtonClick(p::Customs);
    EXPECT_EQ(text(p::Customs), QStringLiteral("84071000"));
    EXPECT_TRUE(grid->cellValue(p::Flag).toBool());
    EXPECT_EQ(text(p::SupplUnit), QStringLiteral("p/st"));
    EXPECT_EQ(text(p::SupplQuantity), QStringLiteral("2"));
    EXPECT_EQ(text(p::Name), QStringLiteral("Surub"));
    EXPECT_EQ(platform::forms::registry().find(QLatin1String(reference::Frm_CautareTabele::Name)), nullptr);
}

// A look-up that cannot run is reported; the cell edit is refused and keeps the typed text, no pick list
// opens, and the row is left as it was.
TEST_F(LineViewEditingTest, ALookUpThatCannotRunCancelsTheCellEdit) {
    openView(ViewKind::Purchases);
    core::shared().Common_Connection.reset();
    type(0, p::Origin, QStringLiteral("ZZ"));
    ASSERT_EQ(dialogs().texts().size(), 1) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs().texts()[0].startsWith(QStringLiteral("Eroare : ")));
    EXPECT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->editorText(), QStringLiteral("ZZ"));
    EXPECT_EQ(text(p::Origin), QStringLiteral("FR"));
    EXPECT_EQ(pickLists, 0);
    QTest::keyClick(keyTarget(), Qt::Key_Escape);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(text(p::Origin), QStringLiteral("FR"));
}

// Quantity 4 at 1.15 and 0.35 per unit, rate 4.9737: the row holds the exact product in lei before the
// store; the line keeps it at its column's two decimals.
TEST_F(LineViewEditingTest, APurchaseQuantityRecomputesTheRowBeforeTheStore) {
    openView(ViewKind::Purchases);
    type(0, p::Quantity, QStringLiteral("4"));
    EXPECT_EQ(text(p::Value), QStringLiteral("4.6"));
    EXPECT_EQ(text(p::Net), QStringLiteral("1.4"));
    EXPECT_EQ(text(p::Lei), QStringLiteral("22.87902"));
    ASSERT_TRUE(grid->commitRow());
    const QString line = QStringLiteral(" FROM Intrari_Continut WHERE Document_Numar = 'P1'");
    EXPECT_EQ(stored("SELECT Valoare_Lei" + line), QStringLiteral("22.88"));
    EXPECT_EQ(stored("SELECT Valoare_Valuta" + line), QStringLiteral("4.6"));
    EXPECT_EQ(stored("SELECT PretUnitar_Valuta" + line), QStringLiteral("1.15"));
    EXPECT_EQ(stored("SELECT Net_Unitar" + line), QStringLiteral("0.35"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

// Mode "2", materials 5, rate 4.9: a new quantity or value puts 24.5 in lei; a line without a mode keeps
// its lei (12.25, which the trigger gave it when it was added). Stored, the export trigger recomputes both
// lines from their base value: the first by its own mode (the materials), the second by the invoice's mode
// "1" (its value).
TEST_F(LineViewEditingTest, AnExportLineFollowsItsModeAndTheTriggerAfterTheStore) {
    addInvoice();
    openView(ViewKind::Exports);
    ASSERT_TRUE(grid->setCurrentCell(0, e::Quantity));
    ASSERT_TRUE(grid->setCellValue(e::Lei, 1));
    type(0, e::Quantity, QStringLiteral("4"));
    EXPECT_EQ(text(e::Value), QStringLiteral("10"));
    EXPECT_EQ(text(e::Lei), QStringLiteral("24.5"));
    ASSERT_TRUE(grid->setCellValue(e::Lei, 1));
    type(0, e::Value, QStringLiteral("12"));
    EXPECT_EQ(text(e::Lei), QStringLiteral("24.5"));
    type(0, e::Materials, QStringLiteral("6"));
    EXPECT_EQ(text(e::Lei), QStringLiteral("24.5"));

    type(1, e::Quantity, QStringLiteral("4"));
    EXPECT_EQ(text(e::Value), QStringLiteral("10"));
    EXPECT_EQ(text(e::Lei), QStringLiteral("12.25"));
    ASSERT_TRUE(grid->commitRow());

    const QString first = QStringLiteral(" FROM Factura_Export_Continut WHERE Pozitia = 1");
    const QString second = QStringLiteral(" FROM Factura_Export_Continut WHERE Pozitia = 2");
    EXPECT_EQ(stored("SELECT Valoare" + first), QStringLiteral("12"));
    EXPECT_EQ(stored("SELECT Pret_Unitar" + first), QStringLiteral("3"));
    EXPECT_EQ(stored("SELECT Valoare_1" + first), QStringLiteral("6"));
    EXPECT_EQ(stored("SELECT Valoare_Lei" + first), QStringLiteral("29.4"));
    EXPECT_EQ(stored("SELECT Valoare_1" + second), QStringLiteral("10"));
    EXPECT_EQ(stored("SELECT Valoare_Lei" + second), QStringLiteral("49"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

TEST_F(LineViewEditingTest, TheRowCheckRefusesAndKeepsTheRowPending) {
    openView(ViewKind::Purchases);
    type(0, p::Name, QString());
    EXPECT_FALSE(grid->commitRow());
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("EROARE | Denumire  -  Obligatoriu de completat !")});
    EXPECT_TRUE(grid->rowChanged());
    grid->discardRowChanges();

    // The validated document's line.
    dialogs().clear();
    type(1, p::Name, QStringLiteral("Alt nume"));
    EXPECT_FALSE(grid->commitRow());
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Document Validat NU SE POATE MODIFICA")});
    EXPECT_EQ(dialogs().records()[0].icon, platform::dialogs::Icon::Information);
    EXPECT_EQ(stored("SELECT Denumire FROM Intrari_Continut WHERE Document_Numar = 'P2'"),
              QStringLiteral("Surub"));
    grid->discardRowChanges();

    // The closed invoice's line.
    grid->events() = {};
    editing.reset();
    dialogs().clear();
    addInvoice(true);
    openView(ViewKind::Exports);
    type(0, e::Quantity, QStringLiteral("3"));
    EXPECT_FALSE(grid->commitRow());
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Document Validat NU SE POATE MODIFICA")});
    grid->discardRowChanges();
}

// Half a unit passes whatever the decimal separator; value 7.5 and net 1.2 over 3 give the unit values.
TEST_F(LineViewEditingTest, TheStoredRowTakesItsUnitValues) {
    for (const auto& [locale, half] :
         {std::pair{QLocale(QLocale::Romanian, QLocale::Romania), "0,5"}, std::pair{QLocale::c(), "0.5"}}) {
        SCOPED_TRACE(half);
        ScopedDefaultLocale scoped(locale);
        openView(ViewKind::Purchases);
        type(0, p::Quantity, QString::fromLatin1(half));
        ASSERT_TRUE(grid->commitRow()) << dialogs().lines().join(u'\n').toStdString();
        EXPECT_EQ(stored("SELECT Cantitate FROM Intrari_Continut WHERE Document_Numar = 'P1'"),
                  QStringLiteral("0.5"));
        grid->events() = {};
        editing.reset();
    }
    openView(ViewKind::Purchases);
    ASSERT_TRUE(grid->setCurrentCell(0, p::Quantity));
    ASSERT_TRUE(grid->setCellValue(p::Value, Decimal::fromString(u"7.5")->toVariant()));
    ASSERT_TRUE(grid->setCellValue(p::Net, Decimal::fromString(u"1.2")->toVariant()));
    ASSERT_TRUE(grid->setCellValue(p::Quantity, 3));
    ASSERT_TRUE(grid->commitRow());
    const QString line = QStringLiteral(" FROM Intrari_Continut WHERE Document_Numar = 'P1'");
    EXPECT_EQ(stored("SELECT PretUnitar_Valuta" + line), QStringLiteral("2.5"));
    EXPECT_EQ(stored("SELECT Net_Unitar" + line), QStringLiteral("0.4"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

// Another workstation changed the name meanwhile: the same field is refused as a data error 6002 and the
// row stays pending with the user's value; a different field stores beside the other's change.
TEST_F(LineViewEditingTest, AFieldChangedMeanwhileIsRefusedAsARowChangedError) {
    openView(ViewKind::Purchases);
    auto other = open(QLatin1String(Company));
    other.execute(
        QStringLiteral("UPDATE Intrari_Continut SET Denumire = 'Altul' WHERE Document_Numar = 'P1'"));
    type(0, p::Name, QStringLiteral("Al meu"));
    EXPECT_FALSE(grid->commitRow());
    EXPECT_EQ(errors, QList<int>{platform::grid::dataerr::RowChanged});
    EXPECT_TRUE(grid->rowChanged());
    EXPECT_EQ(text(p::Name), QStringLiteral("Al meu"));
    grid->discardRowChanges();

    other.execute(QStringLiteral("UPDATE Intrari_Continut SET UM = 'KG' WHERE Document_Numar = 'P1'"));
    type(0, p::Origin, QStringLiteral("IT"));
    ASSERT_TRUE(grid->commitRow());
    const QString line = QStringLiteral(" FROM Intrari_Continut WHERE Document_Numar = 'P1'");
    EXPECT_EQ(stored("SELECT Tara_Origine" + line), QStringLiteral("IT"));
    EXPECT_EQ(stored("SELECT UM" + line), QStringLiteral("KG"));
    EXPECT_EQ(stored("SELECT Denumire" + line), QStringLiteral("Altul"));
}

// The view window edits its lines through the same rules: a typed quantity recomputes the row, a typed
// country is looked up and shown in the window's status line.
TEST_F(LineViewEditingTest, TheViewWindowEditsItsLines) {
    line_views::registerLineViewForms();
    core::shared().Period_Filter = {};
    auto* w =
        platform::forms::registry().load<line_views::Frm_Line_View>(QStringLiteral("Frm_Intrari_Toate"));
    ASSERT_NE(w, nullptr);
    platform::forms::registry().show(w);
    QApplication::processEvents();
    grid = w->grid();
    ASSERT_EQ(w->linesRecordset()->recordCount(), 2);
    const int row = w->linesRecordset()->rowAt(0).value(0).toString() == QLatin1String("P1") ? 0 : 1;
    type(row, p::Quantity, QStringLiteral("4"));
    EXPECT_EQ(text(p::Lei), QStringLiteral("22.87902"));
    type(row, p::Origin, QStringLiteral("it"));
    EXPECT_EQ(text(p::Origin), QStringLiteral("IT"));
    EXPECT_EQ(w->messageLabel()->text(), QStringLiteral("VALOARE GASITA: IT : Italia"));
    ASSERT_TRUE(grid->commitRow());
    EXPECT_EQ(stored("SELECT Valoare_Lei FROM Intrari_Continut WHERE Document_Numar = 'P1'"),
              QStringLiteral("22.88"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

} // namespace
} // namespace qo::test
