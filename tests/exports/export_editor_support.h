#pragma once

// Shared set-up of the export invoice editor's tests: a fresh server with the common and a company
// database, the two login connections in the shared state, the export windows registered, and one stored
// invoice "EXP1" of 05.02.2024 with lines of 100,5 and 50 (quantities 2 and 3, net 1,5 and 2,5) and one
// line of another invoice that must never count.
#include "core/shared_state.h"
#include "exports/export_document.h"
#include "exports/export_forms.h"
#include "exports/frm_factura_export.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QDate>

namespace qo::test {

class ExportEditorTest : public SessionFixture {
protected:
    static inline const QDate InvoiceDate{2024, 2, 5};

    // Types what a new invoice needs besides its defaults: currency and `rate`, a French buyer and
    // consignee, and the delivery terms.
    static void fillBuyer(exports::Frm_Factura_Export* editor, const char* rate = "4,9771") {
        for (const auto& [control, text] : {std::pair{"CMB_Moneda", "EUR"},
                                            {"TXT_Curs", rate},
                                            {"TXT_Cumparator", "Client"},
                                            {"TXT_VAT_Cumparator", "FR12"},
                                            {"TXT_Destinatar", "Client"},
                                            {"TXT_VAT_Destinatar", "FR12"},
                                            {"Combo_TaraCumparator", "FR"},
                                            {"Combo_TaraDestinatar", "FR"},
                                            {"CMB_CondLivrare", "DAP"}})
            editor->setControlValue(QLatin1String(control), QLatin1String(text));
    }

    void SetUp() override {
        SessionFixture::SetUp();
        exports::registerExportForms();
        openSession();
        auto& s = core::shared();
        // The completion as the editor calls it, on a registry of the test's own: a spy records the calls
        // and a test may make it fail.
        using namespace platform::db;
        const auto text = [](const char* name, int size) {
            return ProcedureParameter{QLatin1String(name), ado::VarChar, ParameterDirection::In, size};
        };
        procedures_->registerProcedure(
            QStringLiteral("Iesiri_Calcul_Valori"),
            {{text("@Document_Numar", 30),
              {QStringLiteral("@Document_Data"), ado::Date, ParameterDirection::In},
              text("@Mod_Calcul", 2),
              {QStringLiteral("@Proc_TVA"), ado::Numeric, ParameterDirection::In},
              {QStringLiteral("@Scutit_TVA"), ado::SmallInt, ParameterDirection::In}},
             true},
            [this](ProcedureContext& ctx) {
                if (!completionFailure_.isEmpty())
                    ctx.fail(completionFailure_);
            });
        s.Company_Connection->setProcedures(procedures_);
        spy_ = std::make_unique<ProcedureSpy>(*procedures_);
        s.Company_Fiscal_Code = QStringLiteral("RO123");
        for (const char* number : {"EXP1", "EXP2"})
            company().execute(
                QStringLiteral(
                    "INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Data_Livrarii, "
                    "Tip_Operatiune, Tip_Tranzactie, Moneda, Curs_Schimb, Mod_Calcul, SeIncaseaza, Vanzator, "
                    "VAT_No_Vanzator, Cumparator, VAT_No_Cumparator, Cod_Tara_Cumparator, Destinatar, "
                    "VAT_No_Destinatar, Cod_Tara_Destinatar, Cond_Livrare, Mod_Transport, Proc_TVA, "
                    "Scutit_TVA, Adauga_valoare_1, Scade_valoare) VALUES (?, ?, ?, 'UE', '1.1', 'EUR', "
                    "4.9771, '1', 1, 'Firma', 'RO123', 'Client', 'DE111', 'DE', 'Client', 'DE111', 'DE', "
                    "'DAP', '3', 19, 1, 10, -20)"),
                {QLatin1String(number), InvoiceDate, InvoiceDate});
        const struct {
            const char* number;
            int position;
            const char* quantity;
            const char* value;
            const char* net;
        } lines[] = {
            {"EXP1", 1, "2", "100.5", "1.5"}, {"EXP1", 2, "3", "50", "2.5"}, {"EXP2", 1, "7", "999", "9"}};
        for (const auto& l : lines)
            company().execute(QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, "
                                             "Document_Data, Pozitia, Cod_MA_PF, Cantitate, Valoare, Net) "
                                             "VALUES (?, ?, ?, 'A1', ?, ?, ?)"),
                              {QLatin1String(l.number), InvoiceDate, l.position, QLatin1String(l.quantity),
                               QLatin1String(l.value), QLatin1String(l.net)});
    }
    void TearDown() override {
        platform::forms::registry().discardAll();
        spy_.reset();
        SessionFixture::TearDown();
    }

    // Opens the editor as its openers do: the mode and the key first, then load and show. An add opens
    // on the empty key.
    exports::Frm_Factura_Export* openEditor(int mode, const QString& number = QStringLiteral("EXP1")) {
        auto& s = core::shared();
        s.Document_Mode = mode;
        s.Export_Document_Filter = mode == 2 ? exports::Export_Key_Filter(QString(), QDate())
                                             : exports::Export_Key_Filter(number, InvoiceDate);
        auto* editor = platform::forms::registry().load<exports::Frm_Factura_Export>(
            QLatin1String(exports::Frm_Factura_Export::Name));
        if (editor)
            platform::forms::registry().show(editor);
        QApplication::processEvents();
        return editor;
    }

    // The completions run so far, with their five parameters.
    QList<QVariantList> completions() const {
        QList<QVariantList> calls;
        for (const auto& call : spy_->calls())
            calls << call.inputs.mid(1);
        return calls;
    }

    QString scalar(const QString& sql, const QVariantList& params = {}) const {
        auto rs = company().query(sql, params);
        return rs->recordCount() ? rs->value(0).toString() : QStringLiteral("<none>");
    }

    std::shared_ptr<platform::db::ProcedureRegistry> procedures_ =
        std::make_shared<platform::db::ProcedureRegistry>();
    std::unique_ptr<platform::db::ProcedureSpy> spy_;
    QString completionFailure_; // the completion raises this text when set
};

} // namespace qo::test
