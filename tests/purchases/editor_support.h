#pragma once

// Shared set-up of the purchase editor's tests: a fresh server with the common and a company database,
// the two login connections in the shared state, the purchase windows and procedures registered, and one
// stored document "F1" (05.02.2024, received 07.02.2024, supplier "S1") with two lines of 70 and 50.
#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "purchases/frm_intrari.h"
#include "purchases/purchase_forms.h"
#include "server/purchase_procedures.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QDate>

namespace qo::test {

class EditorTest : public SessionFixture {
protected:
    static inline const QDate DocDate{2024, 2, 5};
    static inline const QDate ReceptionDate{2024, 2, 7};

    void SetUp() override {
        SessionFixture::SetUp();
        purchases::registerPurchaseForms();
        server::registerPurchaseProcedures();
        openSession();
        company().execute(QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES "
                                         "('S1', 'Furnizor Unu')"));
        company().execute(
            QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
                           "Cod_Furnizor, Tip_Document, Tip_Operatiune, Tip_Tranzactie, Incoterms_COD, "
                           "Mod_Transport, Tara_Furnizor, Tara_Expeditie, Moneda, Curs_Schimb, Factura_TVA, "
                           "Proc_TVA) VALUES ('F1', ?, ?, 'S1', 'FACT', 'UE', '1.1', 'DAP', '3', 'DE', 'DE', "
                           "'EUR', 4.9751, 0, 19)"),
            {DocDate, ReceptionDate});
        for (const auto& [position, value] : {std::pair{1, 70}, std::pair{2, 50}})
            company().execute(
                QStringLiteral(
                    "INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                    "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cod_MA_PF, Denumire, UM, "
                    "Cantitate, Valoare_Valuta, Net, Proc_TVA) "
                    "VALUES ('F1', ?, ?, 'S1', ?, 'A1', 'Articol', 'BUC', 2, ?, 3, 19)"),
                {DocDate, ReceptionDate, position, value});
    }

    static platform::db::SqlFilter f1Filter() {
        platform::db::SqlFilter f;
        f.textEquals(QStringLiteral("Document_Numar"), QStringLiteral("F1"))
            .dateEquals(QStringLiteral("Document_Data"), DocDate)
            .dateEquals(QStringLiteral("Document_Intern_Data"), ReceptionDate)
            .textEquals(QStringLiteral("Cod_Furnizor"), QStringLiteral("S1"));
        return f;
    }

    // Opens the editor as the register does: the mode and the filter first, then load and show. An add
    // is opened on the filter of a document with empty key values.
    purchases::Frm_INTRARI* openEditor(int mode) {
        auto& s = core::shared();
        s.Document_Mode = mode;
        s.Purchase_Document_Filter = f1Filter();
        if (mode == 2) {
            platform::db::SqlFilter empty;
            empty.textEquals(QStringLiteral("Document_Numar"), QString())
                .dateEquals(QStringLiteral("Document_Data"), QDate())
                .dateEquals(QStringLiteral("Document_Intern_Data"), QDate())
                .textEquals(QStringLiteral("Cod_Furnizor"), QString());
            s.Purchase_Document_Filter = empty;
        }
        auto* editor = platform::forms::registry().load<purchases::Frm_INTRARI>(
            QLatin1String(purchases::Frm_INTRARI::Name));
        if (editor)
            platform::forms::registry().show(editor);
        QApplication::processEvents();
        return editor;
    }

    QString scalar(const QString& sql, const QVariantList& params = {}) const {
        auto rs = company().query(sql, params);
        return rs->recordCount() ? rs->value(0).toString() : QStringLiteral("<none>");
    }
};

} // namespace qo::test
