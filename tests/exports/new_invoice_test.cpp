// A new export invoice: the defaults of its header row, the seller block and the invoice model applied
// to the header controls.
#include "export_header_support.h"

#include "exports/new_invoice.h"
#include "platform/core/paths.h"
#include "platform/forms/control_values.h"
#include "platform/system/clock.h"

#include <QDir>
#include <QFile>

using namespace qo;

namespace {

// The fixed day of every test here. The control texts "30.06.2025" expected below are this date
// written day first, so the two must change together.
const QDate Today(2025, 6, 30);

// Each test starts on a new header row that holds the defaults but has not had its model step. The
// test runs that step itself through applyModel, then compares the controls (text, checked) with
// the row behind them (rowValue).
class NewInvoiceTest : public test::ExportHeaderFixture {
protected:
    void SetUp() override {
        ExportHeaderFixture::SetUp();
        // The cast gives null if the session runs on another kind of clock. The assertion then
        // ends SetUp, and GoogleTest skips the test body.
        auto* clock = dynamic_cast<platform::system::FixedClock*>(platform::services().clock.get());
        ASSERT_NE(clock, nullptr);
        // The clock has to be set before the defaults are filled at the end of SetUp, since the
        // tests expect Today as document and delivery date.
        clock->set(QDateTime(Today, QTime(9, 0)));
        auto& s = core::shared();
        s.Company_Name = QStringLiteral("Firma SRL");
        s.Company_Address = QStringLiteral("Str. Lunga 1");
        s.Company_Postcode = QStringLiteral("500001");
        s.Company_Town = QStringLiteral("Brasov");
        s.Company_County = QStringLiteral("Brasov");
        s.Company_Country = QStringLiteral("Romania");
        s.Company_Fiscal_Code = QStringLiteral("RO123");
        s.Company_Trade_Register_No = QStringLiteral("J08/1/2000");
        s.Company_Bank = QStringLiteral("Banca");
        s.Company_Bank_Account = QStringLiteral("RO49AAAA");
        s.Company_Phone = QStringLiteral("0268");
        s.Company_Fax = QStringLiteral("0269");
        s.New_Invoice_Number = QStringLiteral("EXP0042");

        // The editor's add mode: no invoice under the empty key, a new row added and filled.
        bindInvoice(QString());
        headerRow->addNew();
        exports::Fill_New_Invoice_Defaults(*headerRow);
    }

    // A null value and an empty text both come back as an empty string, so a test that needs a
    // true null must look at the row, as expectEmptiedSums does for the rate.
    QString text(const char* name) const {
        return platform::forms::controlValue(window->header->control(QLatin1String(name))).toString();
    }
    // A null or non-numeric value also gives 0, so only a result of 1 proves that the box holds a
    // value.
    int checked(const char* name) const {
        return platform::forms::controlValue(window->header->control(QLatin1String(name))).toInt();
    }

    // The bytes go to disk as given, so the test decides the file's encoding. A failed assertion
    // leaves only this helper, not the calling test.
    void writeModel(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(platform::paths::progPath(QStringLiteral("System/FacturiExport/Modele")));
        QFile f(platform::paths::progPath(QStringLiteral("System/FacturiExport/Modele/") + name + ".txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The model's name reaches Apply_Invoice_Model through the shared state, not as an argument,
    // so it must be set before the call. An empty name stands for manual entry.
    void applyModel(const QString& name) {
        core::shared().Invoice_Model_Name = name;
        exports::Apply_Invoice_Model(window, *headerRow);
    }

    // What every new invoice shows after its model step: no rate, no reasons, sums of 0.
    void expectEmptiedSums() {
        EXPECT_EQ(text("TXT_Curs"), QString());
        // The blank control alone would not tell a null rate from an empty one, so the row is
        // checked too.
        EXPECT_TRUE(rowValue("Curs_Schimb").isNull());
        for (const char* n : {"TXT_DescSuma_1", "TXT_DescSuma_2", "TXT_DescSuma_3", "TXT_DescSuma_4"})
            EXPECT_EQ(text(n), QString()) << n;
        for (const char* n : {"TXT_Suma_1", "TXT_Suma_2", "TXT_Suma_3", "TXT_Suma_4"})
            EXPECT_EQ(text(n), QStringLiteral("0")) << n;
        EXPECT_EQ(rowValue("Adauga_valoare_2").toInt(), 0);
    }

    // The two blocks differ only in the place lines: the full one has "500001 - Brasov,  Brasov"
    // with two spaces and the country on a line of its own, the short one ends that line with the
    // country and has one line fewer.
    const QString FullBlock =
        QStringLiteral("Firma SRL\r\nStr. Lunga 1\r\n500001 - Brasov,  Brasov\r\nRomania\r\n"
                       "VAT ID: RO123\r\nNr.Reg.Com: J08/1/2000\r\nBank: Banca\r\n"
                       "IBAN: RO49AAAA\r\nTelefon / Fax: 0268 / 0269");
    const QString ShortBlock = QStringLiteral("Firma SRL\r\nStr. Lunga 1\r\n500001 - Brasov, Romania\r\n"
                                              "VAT ID: RO123\r\nNr.Reg.Com: J08/1/2000\r\nBank: Banca\r\n"
                                              "IBAN: RO49AAAA\r\nTelefon / Fax: 0268 / 0269");
};

TEST_F(NewInvoiceTest, ManualEntryShowsTheDefaultsAndTheFullSellerBlock) {
    applyModel(QString());
    EXPECT_EQ(text("TXT_DocumentNumar"), QStringLiteral("EXP0042"));
    EXPECT_EQ(text("TXT_DocumentData"), QStringLiteral("30.06.2025"));
    EXPECT_EQ(text("TXT_Data_Livrarii"), QStringLiteral("30.06.2025"));
    EXPECT_EQ(text("TXT_Vanzator"), FullBlock);
    EXPECT_EQ(text("TXT_CF"), QStringLiteral("RO123"));
    EXPECT_EQ(rowValue("Cod_Vanzator").toString(), QStringLiteral("RO123"));
    EXPECT_EQ(rowValue("Cod_Tara_Vanzator").toString(), QStringLiteral("RO"));
    EXPECT_EQ(text("Combo_TipOperatiune"), QStringLiteral("UE"));
    EXPECT_EQ(text("Combo_TipTranzactie"), QStringLiteral("1.1"));
    EXPECT_EQ(text("Combo_ModTransport"), QStringLiteral("3"));
    EXPECT_EQ(text("CMB_ModCalcul"), QStringLiteral("1"));
    EXPECT_EQ(text("TXT_TermenPlataZile"), QStringLiteral("30"));
    EXPECT_EQ(text("TXT_ProcTVA"), QStringLiteral("19"));
    for (const char* n :
         {"Scutit_TVA", "Scutit_TVA_1", "Scutit_TVA_2", "Scutit_TVA_3", "Scutit_TVA_4", "CHK_Incasare"})
        EXPECT_EQ(checked(n), 1) << n;
    EXPECT_EQ(checked("Check_OpTriunghiulara"), 0);
    expectEmptiedSums();

    // Until here the row exists only in the recordset. The query below names no key, so it counts
    // on this being the only invoice in the table.
    headerRow->update(); // the filled row can be stored as it stands
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT Vanzator FROM Factura_Export_Antet")).toString(),
              FullBlock);
}

TEST_F(NewInvoiceTest, ModelFillsTheHeaderButNotNumberDatesSellerRateOrSums) {
    // The first six lines try to set the number, date, rate, a sum with its reason and the seller,
    // all of which must stay without effect. The last two, one without an equals sign and one with
    // the key "Necunoscut", must not disturb the values checked.
    writeModel(QStringLiteral("Germania"), "TXT_DocumentNumar=F-OLD\r\n"
                                           "TXT_DocumentData=01.01.2020\r\n"
                                           "TXT_Curs=4,9771\r\n"
                                           "TXT_Suma_2=150\r\n"
                                           "TXT_DescSuma_2=Transport\r\n"
                                           "TXT_Vanzator=Alt vanzator\r\n"
                                           "TXT_Cumparator=Kunde GmbH|Hauptstr. 1|Berlin\r\n"
                                           "TXT_InfoPlata=plata=30 zile\r\n"
                                           "CMB_CodCumparator=P9\r\n"
                                           "Combo_TaraCumparator=DE\r\n"
                                           "Check_OpTriunghiulara=\r\n"
                                           "Scutit_TVA_1=0\r\n"
                                           "Scutit_TVA_2=ticked\r\n"
                                           "fara semnul egal\r\n"
                                           "Necunoscut=1\r\n");
    applyModel(QStringLiteral("Germania"));

    EXPECT_EQ(text("TXT_DocumentNumar"), QStringLiteral("EXP0042"));
    EXPECT_EQ(rowValue("Document_Numar").toString(), QStringLiteral("EXP0042"));
    EXPECT_EQ(rowValue("Document_Data").toDate(), Today);
    EXPECT_EQ(rowValue("Data_Livrarii").toDate(), Today);
    EXPECT_EQ(text("TXT_DocumentData"), QStringLiteral("30.06.2025"));
    expectEmptiedSums();
    // The seller block is built from the company data even though the file brings "Alt vanzator".
    EXPECT_EQ(text("TXT_Vanzator"), ShortBlock);
    EXPECT_EQ(rowValue("VAT_No_Vanzator").toString(), QStringLiteral("RO123"));

    // Each "|" in a model value becomes a line break, so "Kunde GmbH|Hauptstr. 1|Berlin" gives
    // three lines, in the control and in the row alike.
    EXPECT_EQ(text("TXT_Cumparator"), QStringLiteral("Kunde GmbH\r\nHauptstr. 1\r\nBerlin"));
    EXPECT_EQ(rowValue("Cumparator").toString(), QStringLiteral("Kunde GmbH\r\nHauptstr. 1\r\nBerlin"));
    // Only the first equals sign parts key from value; the second stays in the text.
    EXPECT_EQ(text("TXT_InfoPlata"), QStringLiteral("plata=30 zile"));
    EXPECT_EQ(rowValue("Cod_Cumparator").toString(), QStringLiteral("P9")); // kept though no partner has it
    EXPECT_EQ(rowValue("Cod_Tara_Cumparator").toString(), QStringLiteral("DE"));
    EXPECT_EQ(checked("Check_OpTriunghiulara"), 1); // an empty value ticks
    // This box is ticked by default, so 0 can only come from the model.
    EXPECT_EQ(checked("Scutit_TVA_1"), 0);
    EXPECT_EQ(checked("Scutit_TVA_2"), 1); // an odd value leaves the default
    EXPECT_EQ(rowValue("Op_Triunghiulara").toInt(), 1);
}

TEST_F(NewInvoiceTest, ModelInTheWindowsCodePageIsRead) {
    // The bytes are not valid UTF-8, so reading them as such could not give the expected letters.
    // The literal is split after \xDE because the "a" that follows would otherwise count as
    // another hex digit.
    writeModel(QStringLiteral("vechi"), "TXT_Destinatar=\xDE"
                                        "ar\xE3|Bra\xBAov\r\n");
    // The file is "vechi.txt", so the look-up must ignore case even where the file system does
    // not.
    applyModel(QStringLiteral("VECHI")); // the file's name in other letters
    EXPECT_EQ(text("TXT_Destinatar"), QStringLiteral(u"Ţară\r\nBraşov"));
}

TEST_F(NewInvoiceTest, MissingModelStillRewritesSellerAndEmptiesSums) {
    // The 9 is put in first so that the 0 expected afterwards proves the model step reset the sum,
    // not that it was never set.
    platform::forms::setControlValue(window->header->control(QStringLiteral("TXT_Suma_1")),
                                     QStringLiteral("9"));
    applyModel(QStringLiteral("nu exista"));
    EXPECT_EQ(text("TXT_DocumentNumar"), QStringLiteral("EXP0042"));
    // A name without a file still gives the short block; the full one appears only in the test
    // with an empty name.
    EXPECT_EQ(text("TXT_Vanzator"), ShortBlock);
    EXPECT_EQ(text("Combo_TipTranzactie"), QStringLiteral("1.1"));
    expectEmptiedSums();
}

} // namespace
