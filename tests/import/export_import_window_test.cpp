// The export window of the buffered import: the first opening, the remembered values, the partner,
// collection and exemption handlers, and "Preluare" with the filter it leaves until the unload.
#include "import_window_support.h"

#include "core/shared_state.h"
#include "import/buffered/frm_factura_export_tampon.h"
#include "platform/core/paths.h"
#include "platform/db/recordset.h"
#include "platform/forms/tab_pages.h"
#include "platform/grid/multi_column_combo.h"
#include "server/export_procedures.h"
#include "server/report_rows.h"

#include <QCheckBox>
#include <QFile>

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using import::buffered::Frm_Factura_Export_Tampon;
using platform::forms::registry;

// Works on the window as the registry loads it, with no menu involved. A test that needs
// remembered values writes the file before opening, because the window fills its controls from it
// while loading.
class ExportImportWindow : public ImportWindows {
protected:
    // Returns null when the registry yields no window of this type, so callers check the pointer
    // before using it.
    Frm_Factura_Export_Tampon* open() {
        return dynamic_cast<Frm_Factura_Export_Tampon*>(
            registry().load(QLatin1String(Frm_Factura_Export_Tampon::Name)));
    }
    // Writes the text as the file of remembered values, one name=value pair per line. The folder
    // is created first, since opening a file for writing does not create missing folders. A failed
    // assertion ends only this helper, and the calling test goes on.
    void writeValues(const QByteArray& text) {
        QDir().mkpath(platform::paths::progPath(QStringLiteral("System/Default")));
        QFile f(platform::paths::progPath(QStringLiteral("System/Default/frm_factura_export_tampon.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Reads through controlValue, so text boxes and combo boxes are queried the same way without
    // naming their type.
    static QString text(Frm_Factura_Export_Tampon* w, const char* name) {
        return w->controlValue(QLatin1String(name)).toString();
    }
    static bool ticked(Frm_Factura_Export_Tampon* w, const char* name) {
        return w->control<QCheckBox>(QLatin1String(name))->isChecked();
    }
};

TEST_F(ExportImportWindow, FirstOpeningShowsTheSellerAndTheAmountsOnly) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(text(w, "TXT_Vanzator").isEmpty());
    EXPECT_EQ(text(w, "TXT_CF"), core::shared().Company_Fiscal_Code);
    // The amounts start as the text 0, not as empty boxes like the other fields checked below.
    for (const char* sum : {"TXT_Suma_1", "TXT_Suma_2", "TXT_Suma_3", "TXT_Suma_4"})
        EXPECT_EQ(text(w, sum), QStringLiteral("0"));
    for (const char* empty : {"TXT_DocumentNumar", "TXT_Cumparator", "CMB_Moneda", "TXT_ProcTVA"})
        EXPECT_EQ(text(w, empty), QString()) << empty;
    EXPECT_FALSE(ticked(w, "CHK_Incasare"));
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    // The count of 54 is also the number of lines expected in the values file, so adding or
    // removing a control changes both tests.
    EXPECT_EQ(w->controlOrder().size(), 54);
    EXPECT_EQ(w->controlOrder().first()->objectName(), QStringLiteral("CMB_ModCalcul"));
}

TEST_F(ExportImportWindow, RememberedValuesComeBackButTheAmountsAndAnotherCompanysSeller) {
    // Each pair covers one rule of reading: a bar inside a value, an amount, a plain text, a check
    // box without a value, a check box with 0, another company's seller and code, and a line with
    // no equals sign, which is passed over.
    writeValues("TXT_Cumparator=unu|doi\r\nTXT_Suma_2=7\r\nTXT_DescSuma_2=motiv\r\nScutit_TVA_2=\r\n"
                "CHK_Incasare=0\r\nTXT_Vanzator=Alta firma\r\nTXT_CF=RO000\r\nfara egal\r\n");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    // A bar in the file becomes a line break in the box, which lets a text of several lines fit on
    // one line of the file.
    EXPECT_EQ(text(w, "TXT_Cumparator"), QStringLiteral("unu\r\ndoi"));
    // The stored 7 is dropped in favour of 0, while the description of the same amount is
    // restored.
    EXPECT_EQ(text(w, "TXT_Suma_2"), QStringLiteral("0"));
    EXPECT_EQ(text(w, "TXT_DescSuma_2"), QStringLiteral("motiv"));
    // An empty value ticks the box and 0 leaves it unticked, so for check boxes an empty value
    // does not mean off.
    EXPECT_TRUE(ticked(w, "Scutit_TVA_2"));
    EXPECT_FALSE(ticked(w, "CHK_Incasare"));
    EXPECT_NE(text(w, "TXT_Vanzator"), QStringLiteral("Alta firma"));
    EXPECT_EQ(text(w, "TXT_CF"), core::shared().Company_Fiscal_Code);
}

TEST_F(ExportImportWindow, PartnerCollectionAndExemptionHandlers) {
    // The two partners have gaps in different places: P1 lacks the address, P2 the city and the
    // VAT number.
    company().execute(QStringLiteral(
        "INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Adresa_Partener, Oras_Partener, VAT_No, "
        "Cod_Tara_Partener) VALUES ('P1', 'Unu', NULL, 'Berlin', 'DE1', 'DE'), ('P2', 'Doi', 'Str', NULL, "
        "NULL, 'FR')"));
    auto* w = open();
    ASSERT_NE(w, nullptr);
    auto* buyer = w->control<platform::grid::MultiColumnCombo>(QStringLiteral("CMB_CodCumparator"));
    buyer->setText(QStringLiteral("P1"));
    // The argument picks the side to fill: false for the buyer, true for the consignee.
    w->partnerLeft(false);
    // The missing address is left out completely, so the city follows the name directly with no
    // blank line between them.
    EXPECT_EQ(text(w, "TXT_Cumparator"), QStringLiteral("Unu\r\nBerlin"));
    EXPECT_EQ(text(w, "TXT_VAT_Cumparator"), QStringLiteral("DE1"));
    EXPECT_EQ(text(w, "Combo_TaraCumparator"), QStringLiteral("DE"));
    auto* consignee = w->control<platform::grid::MultiColumnCombo>(QStringLiteral("CMB_CodDestinatar"));
    // A value is put in beforehand so that the NULL VAT number of P2 can be seen to clear the box
    // rather than leave the old number standing.
    w->setControlValue(QStringLiteral("TXT_VAT_Destinatar"), QStringLiteral("X"));
    consignee->setText(QStringLiteral("P2"));
    w->partnerLeft(true);
    EXPECT_EQ(text(w, "TXT_Destinatar"), QStringLiteral("Doi\r\nStr"));
    EXPECT_EQ(text(w, "TXT_VAT_Destinatar"), QString());
    w->collectionLeft();
    // Only the beginning is compared, since the handler's text comes first in the buyer box and
    // whatever follows it is left open.
    EXPECT_TRUE(text(w, "TXT_Cumparator").startsWith(QStringLiteral("NO PAYMENT\r\nFREE DELIVERY")));
    w->control<QCheckBox>(QStringLiteral("Scutit_TVA"))->setChecked(true);
    // Ticking the general exemption has no effect on this check until the handler runs; it then
    // carries the tick to all four numbered boxes.
    w->exemptionLeft();
    for (const char* box : {"Scutit_TVA_1", "Scutit_TVA_2", "Scutit_TVA_3", "Scutit_TVA_4"})
        EXPECT_TRUE(ticked(w, box)) << box;
}

TEST_F(ExportImportWindow, ABlankMandatoryControlStopsAfterTheWholeFileIsWritten) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    w->CmdPreluare_Click();
    // The check ends at the first blank mandatory control, so there is one message although
    // further fields are blank too.
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("EROARE | ModCalcul  -  Obligatoriu de completat !")});
    QFile f(Frm_Factura_Export_Tampon::valuesFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is complete even though the take-over was refused, so what the user typed is not
    // lost. Skipping empty parts ignores the piece after a closing line break.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 54);
}

TEST_F(ExportImportWindow, PreluareTakesTheBufferOverOnceAndTheUnloadClearsTheFilter) {
    // The real procedures are needed here, because the test counts the rows they write.
    server::registerExportProcedures(*procedures_);
    addStructure(QStringLiteral("Livrari"), QStringLiteral("LIVRARE"), QStringLiteral("TEXT"),
                 {QStringLiteral("Cod_MA_PF"), QStringLiteral("Cantitate")});
    // The structure is chosen in this other window, which stays loaded while the export window
    // does its work.
    auto* opener = registry().load(QStringLiteral("Frm_Preluare_Tampon"));
    ASSERT_NE(opener, nullptr);
    opener->control<platform::grid::MultiColumnCombo>(QStringLiteral("TDBSelectieModPreluare"))
        ->setText(QStringLiteral("Livrari"));
    // The buffer has two text columns in the order of the structure's two fields, code first and
    // quantity second. The quantity is text as well, as it would be when read from a text file.
    platform::db::RecordsetBuilder rows({server::reportrows::textField(QStringLiteral("F1"), 50),
                                         server::reportrows::textField(QStringLiteral("F2"), 50)});
    for (const char* code : {"A1", "A2"}) {
        rows.appendText(QLatin1String(code));
        rows.appendText(QStringLiteral("3"));
        rows.endRow();
    }
    // The buffer is handed over through the shared state and is in place before the export window
    // opens.
    core::shared().Import_Buffer = rows.finish();
    auto* w = open();
    ASSERT_NE(w, nullptr);
    // Fills the header so that the take-over gets past the check for blank mandatory controls. The
    // number E7 and the date 15.03.2024 identify the document and come back in the refusal below.
    const QList<QPair<const char*, const char*>> header = {{"CMB_ModCalcul", "1"},
                                                           {"TXT_Curs", "5"},
                                                           {"TXT_Data_Livrarii", "15.03.2024"},
                                                           {"TXT_DocumentNumar", "E7"},
                                                           {"TXT_DocumentData", "15.03.2024"},
                                                           {"CMB_Moneda", "EUR"},
                                                           {"Combo_TipTranzactie", "1.1"},
                                                           {"Combo_TipOperatiune", "UE"},
                                                           {"TXT_ProcTVA", "0"},
                                                           {"CMB_CondLivrare", "EXW"},
                                                           {"Combo_ModTransport", "3"},
                                                           {"TXT_Cumparator", "C"},
                                                           {"TXT_VAT_Cumparator", "DE1"},
                                                           {"TXT_Destinatar", "D"},
                                                           {"TXT_VAT_Destinatar", "DE1"},
                                                           {"Combo_TaraCumparator", "DE"},
                                                           {"Combo_TaraDestinatar", "DE"},
                                                           {"TXT_CF", "RO1"}};
    for (const auto& [name, value] : header)
        w->setControlValue(QLatin1String(name), QLatin1String(value));
    w->CmdPreluare_Click();
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Preluare Terminata")})
        << dialogs().lines().join(QLatin1Char(10)).toStdString();
    // Two buffer rows, A1 and A2, give two lines under the one document.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Continut WHERE Document_Numar = 'E7'")), 2);
    EXPECT_FALSE(core::shared().Export_Document_Filter.isEmpty());
    // The same number and date are refused the second time, with a message naming both. The first
    // message is still in the list, so only the last one is compared.
    w->CmdPreluare_Click();
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Exista Documentul : E7 din : 15.03.2024"));
    // The filter outlives the take-over and the refused repeat, and is emptied only when the
    // window is unloaded.
    registry().unload(w);
    EXPECT_TRUE(core::shared().Export_Document_Filter.isEmpty());
}

} // namespace
} // namespace qo::test
