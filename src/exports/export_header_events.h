#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class QWidget;

namespace qo::platform::db {
class Connection;
class SqlFilter;
} // namespace qo::platform::db
namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::exports {

class Frm_Factura_Export;

// The buyer block of an invoice delivered without payment.
QString No_Payment_Block();

// A partner's text block from one row of the partner list (code first, then name, address, postcode,
// town, country, trade register, phone, fax, contact, VAT number, country code): the columns between the
// code and the VAT number, one per line (CR LF). A Null column adds neither text nor line; an empty one
// adds an empty line.
QString Partner_Block_Text(const QVariantList& row);

// Sets the calculation mode of every line of the invoice the filter names, in one statement. An empty
// filter changes nothing (it would name every invoice). Gives the number of lines changed.
qint64 Set_Lines_Calculation_Mode(platform::db::Connection& company, const platform::db::SqlFilter& invoice,
                                  const QString& mode);

// The header's reactions in the export invoice editor: what leaving a header control does (payment
// texts, partner blocks, the calculation mode reaching the saved lines, the exchange rate, the delivery
// date, the value footer, the VAT exemption of the sums, the consignee's VAT number) and the keyboard
// conventions of its fields (whole text selected on entry, Enter moving on). Made by the editor once its
// controls exist; it lives as the editor's child.
class ExportHeaderEvents : public QObject {
public:
    explicit ExportHeaderEvents(Frm_Factura_Export& editor);

    // The partner combo's row written into its block, VAT box and country (both the combo and the header
    // row), when the user changed the combo.
    void Fill_Partner_Block(bool consignee);
    // The rate of the currency on the date of `dateBox`, written into a blank rate box.
    void Look_Up_Exchange_Rate(const char* dateBox);

private:
    void hookKeys();
    void hookLeaving();
    void onLeaving(const char* control, std::function<void(bool& cancel)> handler);
    void paymentLeft();
    void modeLeft();
    void documentDateLeft();
    void exemptionLeft();
    bool consigneeVatAccepted();

    QWidget* control(const char* name) const;
    platform::grid::MultiColumnCombo* combo(const char* name) const;
    QString text(const char* name) const;
    bool userChanged(platform::grid::MultiColumnCombo* list) const;
    void setHeaderField(const char* field, const QVariant& value);

    Frm_Factura_Export& editor_;
    QString modeAtEntry_; // the calculation mode as it stood when its combo took the focus
};

} // namespace qo::exports
