#include "exports/new_invoice.h"

#include "core/control_values_file.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "exports/invoice_models.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/core/paths.h"
#include "platform/core/services.h"
#include "platform/db/recordset.h"
#include "platform/forms/control_values.h"
#include "platform/system/clock.h"

#include <QDate>
#include <QWidget>

#include <functional>

namespace qo::exports {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QDate today() {
    const auto& clock = platform::services().clock;
    return clock ? clock->today() : QDate();
}

void writeColumn(platform::db::Recordset& header, const char* column, const QVariant& value) {
    goOn([&] { header.setValue(QLatin1String(column), value); });
}

// A control of the window by name, letter case ignored.
QWidget* named(QWidget* window, const char* name) {
    const QString wanted = QLatin1String(name);
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w->objectName().compare(wanted, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

void setControl(QWidget* window, const char* name, const QString& value) {
    if (QWidget* w = named(window, name))
        goOn([&] { platform::forms::setControlValue(w, value); });
}

} // namespace

QString Seller_Block(const core::SharedState& s, SellerForm form) {
    QStringList lines{s.Company_Name, s.Company_Address};
    if (form == SellerForm::Full) {
        lines << s.Company_Postcode + QStringLiteral(" - ") + s.Company_Town + QStringLiteral(",  ") +
                     s.Company_County
              << s.Company_Country;
    } else {
        lines << s.Company_Postcode + QStringLiteral(" - ") + s.Company_Town + QStringLiteral(", ") +
                     s.Company_Country;
    }
    lines << QStringLiteral("VAT ID: ") + s.Company_Fiscal_Code
          << QStringLiteral("Nr.Reg.Com: ") + s.Company_Trade_Register_No
          << QStringLiteral("Bank: ") + s.Company_Bank << QStringLiteral("IBAN: ") + s.Company_Bank_Account
          << QStringLiteral("Telefon / Fax: ") + s.Company_Phone + QStringLiteral(" / ") + s.Company_Fax;
    return lines.join(CrLf);
}

void Fill_New_Invoice_Defaults(platform::db::Recordset& header) {
    const core::SharedState& s = core::shared();
    const QDate date = today();
    const struct {
        const char* column;
        QVariant value;
    } defaults[] = {
        {"Document_Numar", s.New_Invoice_Number},
        {"Document_Data", date},
        {"Data_Livrarii", date},
        {"Cod_Vanzator", s.Company_Fiscal_Code},
        {"Vanzator", Seller_Block(s, SellerForm::Full)},
        {"VAT_No_Vanzator", s.Company_Fiscal_Code},
        {"Tip_Operatiune", QStringLiteral("UE")},
        {"Cod_Tara_Vanzator", QStringLiteral("RO")},
        {"Termen_Plata_Zile", 30},
        {"Proc_TVA", 19},
        {"Scutit_TVA", 1},
        {"Scutit_TVA_1", 1},
        {"Scutit_TVA_2", 1},
        {"Scutit_TVA_3", 1},
        {"Scutit_TVA_4", 1},
        {"SeIncaseaza", 1},
        {"Op_Triunghiulara", 0},
        {"Tip_Tranzactie", QStringLiteral("1.1")},
        {"Mod_Transport", QStringLiteral("3")},
        {"Mod_Calcul", QStringLiteral("1")},
    };
    for (const auto& d : defaults)
        writeColumn(header, d.column, d.value);
}

QString Invoice_Model_Path(const QString& modelName) {
    const QString folder = Invoice_Models_Folder();
    const QString file = modelName + QStringLiteral(".txt");
    const QString found = platform::paths::resolveNoCase(folder, file);
    return found.isEmpty() ? folder + QLatin1Char('/') + file : found;
}

void Apply_Invoice_Model(QWidget* window, platform::db::Recordset& header) {
    const core::SharedState& s = core::shared();
    if (window && !core::Is_Blank(s.Invoice_Model_Name)) {
        core::ControlValuesRules rules;
        rules.readBarsAsBreaks = true;
        rules.blankCheckState = 1;
        rules.skipped = QStringList{QStringLiteral("TXT_DocumentNumar")};
        core::Read_Control_Values(Invoice_Model_Path(s.Invoice_Model_Name), window, rules);

        const QDate date = today();
        writeColumn(header, "Document_Data", date);
        writeColumn(header, "Data_Livrarii", date);
        writeColumn(header, "Cod_Vanzator", s.Company_Fiscal_Code);
        writeColumn(header, "VAT_No_Vanzator", s.Company_Fiscal_Code);
        writeColumn(header, "Vanzator", Seller_Block(s, SellerForm::Short));
    }
    if (!window)
        return;
    setControl(window, "TXT_Curs", QString());
    for (const char* reason : {"TXT_DescSuma_1", "TXT_DescSuma_2", "TXT_DescSuma_3", "TXT_DescSuma_4"})
        setControl(window, reason, QString());
    for (const char* sum : {"TXT_Suma_1", "TXT_Suma_2", "TXT_Suma_3", "TXT_Suma_4"})
        setControl(window, sum, QStringLiteral("0"));
}

} // namespace qo::exports
