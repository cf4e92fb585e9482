#pragma once

// Shared set-up of the declaration editor's tests: a fresh server with the common and a company
// database, the two login connections and the company record in the shared state, the declaration
// windows registered, and a few counties and localities.
#include "core/shared_state.h"
#include "intrastat/declaration_month.h"
#include "intrastat/frm_intrastat.h"
#include "intrastat/intrastat_forms.h"
#include "platform/db/connection.h"
#include "platform/forms/form_registry.h"
#include "support/session_fixture.h"

#include <QApplication>

namespace qo::test {

class DeclarationEditorTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        intrastat::registerIntrastatForms();
        openSession();
        auto& s = core::shared();
        s.Company_Fiscal_Code = QStringLiteral("RO123");
        s.Company_Name = QStringLiteral("Firma Test SRL");
        s.Company_Intrastat_Person = QStringLiteral("Ana Maria Pop");
        s.Company_Person_Function = QStringLiteral("Contabil");
        s.Company_Phone = QStringLiteral("0211");
        s.Company_Fax = QStringLiteral("0212");
        s.Company_Email = QStringLiteral("ana@firma.ro");
        s.Company_Declares_Statistical_Value = 1;
        // Counties and localities of the test's own in place of the shipped list.
        common().execute(QStringLiteral("DELETE FROM Orase"));
        common().execute(QStringLiteral("DELETE FROM Judete"));
        const struct {
            const char* code;
            const char* name;
        } counties[] = {{"12", "Cluj"}, {"1", "Alba"}, {"40", "Bucuresti"}};
        for (const auto& c : counties)
            common().execute(QStringLiteral("INSERT INTO Judete (Jud_Code, Jud_NameRo) VALUES (?, ?)"),
                             {QLatin1String(c.code), QLatin1String(c.name)});
        const struct {
            const char* code;
            const char* name;
            const char* county;
        } localities[] = {{"54975", "Cluj-Napoca", "12"},
                          {"55998", "Turda", "12"},
                          {"56001", "Turda", "12"},
                          {"1017", "Alba Iulia", "1"},
                          {"179132", "Bucuresti Sectorul 1", "40"}};
        for (const auto& l : localities)
            common().execute(
                QStringLiteral("INSERT INTO Orase (City_Code, City_NameRo, City_RefCode) VALUES (?, ?, ?)"),
                {QLatin1String(l.code), QLatin1String(l.name), QLatin1String(l.county)});
    }

    // One declaration line of the month; the values in lei and kg as text.
    void addLine(const intrastat::DeclarationMonth& m, int position, const char* fiscal, const char* stat,
                 const char* net, int problems = 0) {
        company().execute(
            QStringLiteral(
                "INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, Descriere, "
                "Tara_Orig, Tara_Exp, Tara_Dest, Val_Fiscala, Val_Stat, Net, Cantitate, Nat_Tranz, "
                "Incoterms, Mod_Transp, Probleme) VALUES (?, ?, ?, ?, ?, '84713000', 'Laptop', "
                "'CN', 'DE', 'RO', ?, ?, ?, 1, '1.1', 'DAP', '3', ?)"),
            {m.tip, m.codFiscal, m.anul, m.luna, position, QLatin1String(fiscal), QLatin1String(stat),
             QLatin1String(net), problems});
    }

    // Opens the editor as its openers do: the month's filter, the load, the four boxes, then show.
    intrastat::Frm_INTRASTAT* openEditor(const intrastat::DeclarationMonth& m) {
        core::shared().Intrastat_Filter = m.filter();
        auto* editor = platform::forms::registry().load<intrastat::Frm_INTRASTAT>(
            QLatin1String(intrastat::Frm_INTRASTAT::Name));
        if (!editor)
            return nullptr;
        editor->setControlValue(QStringLiteral("TXT_Tip"), m.tip);
        editor->setControlValue(QStringLiteral("TXT_CodFiscal"), m.codFiscal);
        editor->setControlValue(QStringLiteral("TXT_Anul"), m.anul);
        editor->setControlValue(QStringLiteral("TXT_Luna"), m.luna);
        platform::forms::registry().show(editor);
        QApplication::processEvents();
        return editor;
    }

    static QString text(const platform::forms::Form* form, const char* control) {
        return form->controlValue(QLatin1String(control)).toString();
    }

    const intrastat::DeclarationMonth Dispatches{"O", "RO123", "2024", "5"};
    const intrastat::DeclarationMonth Arrivals{"I", "RO123", "2024", "5"};
};

} // namespace qo::test
