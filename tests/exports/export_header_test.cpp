// The export invoice header: its controls on the five pages, their binding to the header row, the
// eleven pick lists, the read-only view and the fit to the screen.
#include "export_header_support.h"

#include "platform/forms/control_values.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/grid/recordset_model.h"
#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace qo;
using platform::grid::MultiColumnCombo;

namespace {

// Stores two partners, an operation code and one full invoice, E1, whose values the tests look for
// in the controls, the row and the lists.
class ExportHeaderTest : public test::ExportHeaderFixture {
protected:
    void SetUp() override {
        ExportHeaderFixture::SetUp();
        // P2 is inserted before P1, so a list that offers P1 first has been sorted and does not
        // just follow the order of insertion.
        company().execute(QStringLiteral(
            "INSERT INTO Furnizori (Cod_Partener, Nume_Partener, VAT_No, Cod_Tara_Partener) VALUES "
            "('P2', 'Partener Doi', 'DE222', 'DE'), ('P1', 'Partener Unu', 'IT111', 'IT')"));
        common().execute(
            QStringLiteral("INSERT INTO OP_CONTA (OP_CONTA, Descriere_generala) VALUES ('V1', 'Vanzare')"));
        company().execute(
            QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Data_Livrarii, "
                           "Tip_Operatiune, Tip_Tranzactie, Moneda, Mod_Calcul, Curs_Schimb, SeIncaseaza, "
                           "Cumparator, Cod_Cumparator, Cod_Destinatar, Cod_Tara_Destinatar, Scutit_TVA_3, "
                           "Scade_valoare, Document_Delegat) VALUES ('E1', ?, ?, 'UE', '1.2', 'EUR', '12', "
                           "4.9771, 1, ?, 'P2', 'P1', 'IT', 1, -20, 'CI 123')"),
            {QDate(2024, 3, 5), QDate(2024, 3, 6), QStringLiteral("Partener Doi\r\nBerlin")});
    }

    QWidget* control(const char* name) const { return window->header->control(QLatin1String(name)); }
    MultiColumnCombo* combo(const char* name) const { return window->header->combo(QLatin1String(name)); }
    QString text(const char* name) const { return platform::forms::controlValue(control(name)).toString(); }
    // Walks the combo's own recordset and leaves its cursor at the end. Buyer and consignee share
    // one list, so reading either moves the cursor for both.
    QStringList codes(const char* name) const {
        QStringList out;
        const auto& list = combo(name)->list();
        for (list->moveFirst(); !list->eof(); list->moveNext())
            out << list->value(0).toString();
        return out;
    }
};

TEST_F(ExportHeaderTest, ControlsStandOnTheirPagesWithTagsAndHighlights) {
    // Tag and highlight are independent: tag "1" marks a mandatory control, but CHK_Incasare and
    // TXT_Vanzator have it without the highlight colour. A blank tag and "0" both appear on
    // controls that may stay empty.
    const struct {
        const char* name;
        int page;
        const char* tag;
        bool highlighted;
    } cases[] = {
        {"TXT_DocumentNumar", 0, "1", true}, {"TXT_Data_Livrarii", 0, "1", true},
        {"TXT_Curs", 0, "1", true},          {"CHK_Incasare", 0, "1", false},
        {"TXT_InfoComanda", 0, "", false},   {"TXT_Vanzator", 1, "1", false},
        {"CMB_CodCumparator", 1, "", false}, {"Combo_TaraDestinatar", 1, "1", false},
        {"TXT_InfoAmbalare", 2, "", false},  {"TXT_ProcTVA", 3, "1", true},
        {"Combo_OP_Conta", 3, "0", false},   {"Scutit_TVA_4", 3, "", false},
        {"TXT_TextStandard", 4, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = control(c.name);
        ASSERT_NE(w, nullptr);
        // The header's own record of the page is checked against the real widget tree, since the
        // two could drift apart when a control is moved.
        EXPECT_EQ(window->header->pageOf(QLatin1String(c.name)), c.page);
        EXPECT_TRUE(window->pages->page(c.page)->isAncestorOf(w));
        EXPECT_EQ(platform::forms::tag(w), QLatin1String(c.tag));
        EXPECT_EQ(w->palette().color(QPalette::Base) == QColor(0x80, 0xFF, 0xFF), c.highlighted);
    }
    EXPECT_EQ(window->pages->count(), 5);
    EXPECT_EQ(window->pages->tabBar()->tabText(1), QStringLiteral("Cumparator"));
    EXPECT_EQ(window->pages->tabBar()->tabToolTip(3), QStringLiteral("Termen plata, TVA, Alte Sume"));
    EXPECT_EQ(control("Combo_TaraDestinatar")->toolTip(),
              QStringLiteral("Cod tara de unde sunt expediate marfurile"));
    EXPECT_NE(qobject_cast<QPlainTextEdit*>(control("TXT_Cumparator")), nullptr);
    EXPECT_EQ(qobject_cast<QCheckBox*>(control("CHK_Incasare"))->text(), QStringLiteral("<--- Se incaseaza"));
    // An unknown name gives a null pointer, so callers have to test the result before using it.
    EXPECT_EQ(control("no_such_control"), nullptr);
}

TEST_F(ExportHeaderTest, MandatoryControlsLeadTheControlOrderAsTheSaveTestsThem) {
    const QList<QWidget*> order = window->header->controlOrder();
    ASSERT_EQ(order.size(), 54);
    // A set drops duplicates, so an equal size proves that no control stands in the order twice.
    EXPECT_EQ(QSet<QWidget*>(order.begin(), order.end()).size(), 54);
    // A label is the object name after its first underscore, so TXT_Data_Livrarii becomes
    // Data_Livrarii and keeps its second underscore.
    QStringList labels;
    for (QWidget* w : order)
        if (platform::forms::tag(w) == QLatin1String("1"))
            labels << w->objectName().mid(w->objectName().indexOf(QLatin1Char('_')) + 1);
    // This sequence decides which blank control a refused save names. Moving a control changes the
    // message the user sees first.
    EXPECT_EQ(
        labels.join(QLatin1Char(',')),
        QStringLiteral("ModCalcul,Curs,Data_Livrarii,Incasare,DocumentNumar,DocumentData,Moneda,"
                       "TipTranzactie,TipOperatiune,ProcTVA,Cumparator,VAT_Cumparator,Destinatar,"
                       "VAT_Destinatar,Vanzator,CF,TaraCumparator,TaraDestinatar,CondLivrare,ModTransport"));
}

TEST_F(ExportHeaderTest, ControlsShowTheStoredInvoiceAndWriteTheirColumns) {
    bindInvoice(QStringLiteral("E1"));
    // Every control is bound to a column the header row has.
    for (QWidget* w : window->header->controlOrder()) {
        SCOPED_TRACE(w->objectName().toStdString());
        const QString field = binder->fieldOf(w);
        ASSERT_FALSE(field.isEmpty());
        EXPECT_GE(headerRow->fieldIndex(field), 0);
    }
    // Values are shown in the local form, with day first and a decimal comma, although the row
    // holds a date and the number 4.9771.
    EXPECT_EQ(text("TXT_DocumentData"), QStringLiteral("05.03.2024"));
    EXPECT_EQ(text("TXT_Curs"), QStringLiteral("4,9771"));
    // The stored text has a carriage return and a line feed, while Qt's text boxes work with line
    // feeds alone. Reading the control has to give back both characters.
    EXPECT_EQ(text("TXT_Cumparator"), QStringLiteral("Partener Doi\r\nBerlin"));
    EXPECT_EQ(text("TXT_Suma_4"), QStringLiteral("-20"));
    EXPECT_EQ(text("TXT_Buletin"), QStringLiteral("CI 123"));
    EXPECT_EQ(platform::forms::controlValue(control("Scutit_TVA_3")).toInt(), 1);
    // The insert gives Scutit_TVA_2 no value, and its check box reads as 0.
    EXPECT_EQ(platform::forms::controlValue(control("Scutit_TVA_2")).toInt(), 0);
    // The combos keep their stored codes through the filling of their lists and find their rows.
    EXPECT_EQ(text("Combo_TipTranzactie"), QStringLiteral("1.2"));
    EXPECT_EQ(text("CMB_ModCalcul"), QStringLiteral("12"));
    // Columns count from 0, so 10 and 11 are the last two of the partner list's twelve. Reading
    // them shows that each combo found the row of its stored code: P2 with DE222 for the buyer, P1
    // with IT for the consignee.
    EXPECT_EQ(combo("CMB_CodCumparator")->column(10).toString(), QStringLiteral("DE222"));
    EXPECT_EQ(combo("CMB_CodDestinatar")->column(11).toString(), QStringLiteral("IT"));

    // Each edit names a control, the value put in it, the column it must reach and the value
    // expected there. The sum goes in as the text "150,5" and arrives as the number 150.5.
    const struct {
        const char* control;
        QVariant value;
        const char* column;
        QVariant stored;
    } edits[] = {
        {"TXT_Suma_2", QStringLiteral("150,5"), "Adauga_valoare_2", 150.5},
        {"TXT_DescSuma_4", QStringLiteral("Discount"), "Scade_desc", QStringLiteral("Discount")},
        {"Check_OpTriunghiulara", 1, "Op_Triunghiulara", true}, // a flag reads as Boolean
        {"CMB_CodDestinatar", QStringLiteral("P2"), "Cod_Destinatar", QStringLiteral("P2")},
        {"TXT_InfoPlata", QStringLiteral("30 zile"), "Info_Plata", QStringLiteral("30 zile")},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.control);
        platform::forms::setControlValue(control(e.control), e.value);
        // The edit is already in the row here, before any update. Both sides are compared as text
        // because their types may differ.
        EXPECT_EQ(rowValue(e.column).toString(), e.stored.toString());
    }
    headerRow->update();
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT Cod_Destinatar FROM Factura_Export_Antet")).toString(),
              QStringLiteral("P2"));
}

TEST_F(ExportHeaderTest, PickListsOfferTheirCodesWithTheirColumns) {
    bindInvoice(QStringLiteral("E1"));
    // Short lists that are fully known are compared whole. For the longer ones a typical code is
    // enough, so adding codes does not break the test.
    EXPECT_EQ(codes("CMB_ModCalcul"), (QStringList{"1", "12", "2"}));
    EXPECT_EQ(codes("CMB_CodCumparator"), (QStringList{"P1", "P2"}));
    EXPECT_EQ(codes("Combo_OP_Conta"), QStringList{"V1"});
    EXPECT_EQ(codes("Combo_TipTranzactie").mid(0, 2), (QStringList{"1.1", "1.2"}));
    EXPECT_TRUE(codes("Combo_TipOperatiune").contains(QStringLiteral("UE")));
    EXPECT_TRUE(codes("CMB_Moneda").contains(QStringLiteral("EUR")));
    EXPECT_TRUE(codes("CMB_CondLivrare").contains(QStringLiteral("FCA")));
    EXPECT_TRUE(codes("Combo_ModTransport").contains(QStringLiteral("3")));
    EXPECT_TRUE(codes("Combo_TaraCumparator").contains(QStringLiteral("DE")));

    // The consignee and its country use the very lists of the buyer and its country.
    EXPECT_EQ(combo("CMB_CodDestinatar")->list(), combo("CMB_CodCumparator")->list());
    EXPECT_EQ(combo("Combo_TaraDestinatar")->list(), combo("Combo_TaraCumparator")->list());

    // Partners: twelve columns, the code and the name shown, the others hidden.
    const auto& partners = combo("CMB_CodCumparator")->listModel()->columns();
    ASSERT_EQ(partners.size(), 12);
    // Code and name alone are visible, but the hidden columns are still needed: the VAT number and
    // country are read from them by index.
    int shown = 0;
    for (const auto& c : partners)
        shown += c.visible ? 1 : 0;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(partners.at(1).caption, QStringLiteral("Denumire"));
    // Operation kinds: code, name and the three flags as centred check boxes.
    const auto& kinds = combo("Combo_TipOperatiune")->listModel()->columns();
    ASSERT_EQ(kinds.size(), 5);
    EXPECT_FALSE(kinds.at(1).checkBox);
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(kinds.at(i).checkBox && kinds.at(i).visible && kinds.at(i).alignment == Qt::AlignCenter);
    EXPECT_EQ(kinds.at(4).caption, QStringLiteral("NON Transfer"));
}

TEST_F(ExportHeaderTest, WithoutPartnersOnlyThePartnerCombosAreEmpty) {
    // The partners are deleted before binding, because the lists are filled during
    // Bind_Header_Fields.
    company().execute(QStringLiteral("DELETE FROM Furnizori"));
    bindInvoice(QStringLiteral("E1"));
    EXPECT_TRUE(codes("CMB_CodCumparator").isEmpty());
    EXPECT_TRUE(codes("CMB_CodDestinatar").isEmpty());
    EXPECT_EQ(text("CMB_CodCumparator"), QStringLiteral("P2")); // the stored code stays shown
    EXPECT_FALSE(codes("CMB_Moneda").isEmpty());
    EXPECT_FALSE(codes("Combo_OP_Conta").isEmpty());
}

// Binding comes first and the lists are filled after it, one by one. An error in one list ends the
// filling and reaches the caller, while the bound values and the earlier lists remain.
TEST_F(ExportHeaderTest, AFailingListStopsTheFillingThere) {
    common().execute(QStringLiteral("DROP TABLE MOD_TRANS"));
    // The steps of bindInvoice are written out here so that EXPECT_THROW covers the binding call
    // alone.
    headerRow = company().query(QStringLiteral("SELECT * FROM Factura_Export_Antet"));
    binder = std::make_unique<platform::binding::Binder>(headerRow);
    EXPECT_THROW(window->header->Bind_Header_Fields(*binder), Error);
    EXPECT_EQ(codes("CMB_ModCalcul").size(), 3); // before the failing list
    EXPECT_FALSE(codes("Combo_TipTranzactie").isEmpty());
    // A combo that was not reached has no list at all, so the pointer is tested directly; codes()
    // would dereference it.
    EXPECT_EQ(combo("CMB_Moneda")->list(), nullptr); // after it
    EXPECT_EQ(combo("Combo_TaraDestinatar")->list(), nullptr);
    EXPECT_EQ(text("TXT_Buletin"), QStringLiteral("CI 123")); // the binding itself was done
    EXPECT_EQ(binder->fieldOf(control("TXT_Buletin")), QStringLiteral("Document_Delegat"));
}

TEST_F(ExportHeaderTest, ReadOnlyViewTakesNoInput) {
    bindInvoice(QStringLiteral("E1"));
    platform::forms::registry().show(window);
    // The window has to be on screen before keys and clicks are sent, or the input could be lost
    // and the read-only checks would pass for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->header->setReadOnly(true);
    // Both controls stand on page 3, which must be the current one for them to be visible to the
    // mouse.
    window->pages->setCurrentIndex(3);
    QTest::keyClicks(control("TXT_DescSuma_1"), QStringLiteral("abc"));
    QTest::mouseClick(control("Check_OpTriunghiulara"), Qt::LeftButton);
    EXPECT_EQ(text("TXT_DescSuma_1"), QString());
    EXPECT_EQ(platform::forms::controlValue(control("Check_OpTriunghiulara")).toInt(), 0);
    EXPECT_FALSE(combo("Combo_OP_Conta")->isEnabled());
    // Loading the controls and switching the mode leave the row unchanged too, so nothing would be
    // stored by accident.
    EXPECT_FALSE(headerRow->rowHasPendingChanges());

    // The same keys are sent again once input is allowed. That they now reach the row shows that
    // the read-only mode had stopped them before.
    window->header->setReadOnly(false);
    QTest::keyClicks(control("TXT_DescSuma_1"), QStringLiteral("abc"));
    EXPECT_EQ(rowValue("Adauga_desc_1").toString(), QStringLiteral("abc"));
}

TEST_F(ExportHeaderTest, ResizeToScreenGrowsTheGridAndMovesTheMessageOnly) {
    auto* grid = new QWidget(window);
    // The header is not handed these two widgets; it finds them in the window by object name, so
    // the names must match exactly.
    grid->setObjectName(QStringLiteral("GridFactCon"));
    grid->setGeometry(10, 300, 700, 200);
    auto* message = new QLabel(window);
    message->setObjectName(QStringLiteral("Lbl_Mesaj"));
    message->setGeometry(10, 510, 700, 20);
    const QRect pages = window->pages->geometry();

    window->header->Resize_To_Screen(); // no extra space: the designed layout stays
    EXPECT_EQ(grid->geometry(), QRect(10, 300, 700, 200));
    EXPECT_EQ(message->geometry(), QRect(10, 510, 700, 20));

    core::shared().Extra_Width = 1500;
    core::shared().Extra_Height = 3000;
    // A twip is 1/1440 inch. At 96 dots per inch 1500 twips are 100 pixels and 3000 are 200, so
    // the grid grows from 700 x 200 to 800 x 400.
    const int dw = platform::ui::twipsToPixels(1500), dh = platform::ui::twipsToPixels(3000);
    window->header->Resize_To_Screen();
    EXPECT_EQ(grid->geometry(), QRect(10, 300, 700 + dw, 200 + dh));
    // The message lies below the grid, so it moves down by the height the grid gained (510 to 710
    // at 96 dots per inch) and widens with it. Its own height stays at 20.
    EXPECT_EQ(message->geometry(), QRect(10, 510 + dh, 700 + dw, 20));
    EXPECT_EQ(window->pages->geometry(), pages);
}

} // namespace
