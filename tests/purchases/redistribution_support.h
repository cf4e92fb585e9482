#pragma once

// Shared set-up of the redistribution dialogs' tests: a fresh server with the common and a company
// database, the login connections in the shared state, the purchase and export procedures on a
// registry of the test's own, a supplier "S1", and fake editors and registers that the dialogs read.
#include "core/shared_state.h"
#include "documents/document_sources.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "purchases/purchase_forms.h"
#include "server/export_procedures.h"
#include "server/purchase_procedures.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QDate>

namespace qo::test {

// An editor as the net-mass dialog sees it: the four key texts of its header boxes.
class FakeEditor : public platform::forms::Form, public documents::OpenDocumentKey {
public:
    QString number, date, reception, partner;
    QString documentNumberText() const override { return number; }
    QString documentDateText() const override { return date; }
    QString receptionDateText() const override { return reception; }
    QString partnerCodeText() const override { return partner; }
};

// A register as the additional-cost dialog sees it: its half and its current row.
class FakeRegister : public platform::forms::Form, public documents::RegisterCurrentRow {
public:
    bool purchase = true;
    std::optional<documents::RegisterRow> row;
    bool isPurchaseRegister() const override { return purchase; }
    std::optional<documents::RegisterRow> currentRegisterRow() const override { return row; }
};

class RedistributionTest : public DbFixture {
protected:
    static constexpr const char* PurchaseEditor = "Frm_INTRARI";
    static constexpr const char* ExportEditor = "Frm_Factura_Export";
    static constexpr const char* PurchaseRegister = "Frm_Lista_Intrari";
    static constexpr const char* ExportRegister = "Frm_Lista_Fact_EXP";
    static inline const QDate DocDate{2024, 2, 5};
    static inline const QDate ReceptionDate{2024, 2, 7};

    void SetUp() override {
        DbFixture::SetUp();
        core::resetShared();
        purchases::registerPurchaseForms();
        auto& forms = platform::forms::registry();
        for (const char* name : {PurchaseEditor, ExportEditor})
            forms.registerFactory(QLatin1String(name), [name] {
                auto* f = new FakeEditor;
                f->setObjectName(QLatin1String(name));
                return f;
            });
        for (const char* name : {PurchaseRegister, ExportRegister})
            forms.registerFactory(QLatin1String(name), [name] {
                auto* f = new FakeRegister;
                f->setObjectName(QLatin1String(name));
                f->purchase = QLatin1String(name) == QLatin1String(PurchaseRegister);
                return f;
            });

        createDatabases();
        using namespace platform::db;
        auto& s = core::shared();
        s.Common_Connection = std::make_shared<Connection>(open(QLatin1String(CommonDatabase)));
        Connection company = open(QLatin1String(Company));
        company.setProcedures(procedures);
        server::registerPurchaseProcedures(*procedures);
        server::registerExportProcedures(*procedures);
        company.execute(QStringLiteral(
            "INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('S1', 'Furnizor Unu')"));
        s.Company_Connection = std::make_shared<Connection>(company);
    }

    void TearDown() override {
        platform::forms::registry().discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::resetShared();
        DbFixture::TearDown();
    }

    platform::db::Connection& company() const { return *core::shared().Company_Connection; }

    // A purchase document of supplier "S1" with one line (quantity 4, value 100 at rate 5).
    void addDocument(const QString& number, const char* terms = "FCA", int validated = 0) {
        company().execute(
            QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
                           "Cod_Furnizor, Incoterms_COD, Moneda, Curs_Schimb, Validat) "
                           "VALUES (?, ?, ?, 'S1', ?, 'EUR', 5, ?)"),
            {number, DocDate, ReceptionDate, QLatin1String(terms), validated});
        company().execute(
            QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                           "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cantitate, "
                           "Valoare_Valuta, Valoare_Lei, Net) VALUES (?, ?, ?, 'S1', 1, 4, 100, "
                           "500, 0)"),
            {number, DocDate, ReceptionDate});
    }

    // The register row of a purchase document of "S1".
    static documents::RegisterRow
    purchaseRow(const QString& number, const QString& terms = QStringLiteral("FCA"), bool validated = false) {
        return {{number, DocDate, ReceptionDate, QStringLiteral("S1")}, validated, terms};
    }

    std::shared_ptr<platform::db::ProcedureRegistry> procedures =
        std::make_shared<platform::db::ProcedureRegistry>();
};

} // namespace qo::test
