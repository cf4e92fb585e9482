#pragma once

#include "platform/forms/form.h"

#include <QVariantList>
#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qo::documents {
struct RegisterRow;
}
namespace qo::platform::db {
class Connection;
class Recordset;
} // namespace qo::platform::db
namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::reports {

// The catalogue reports that window `formName` offers, in report number order: name, short and long
// description, number, validity and the count of mandatory parameters.
std::shared_ptr<platform::db::Recordset> chooserReportList(platform::db::Connection& common,
                                                           const QString& formName);

// The report parameters a chooser hands the viewer: the register row's key values in order, as many as
// `count`, the missing ones (or all, without a row) left empty.
QVariantList chooserParameters(const std::optional<documents::RegisterRow>& row, int count);

// A register's report chooser: a small modeless window beside its register listing the catalogue reports
// meant for that register. "Deschide Raport" opens the chosen report in the viewer for the document
// current in the register at that moment, so the user may move the register and open a report again.
// The button stays disabled from the request until the window is activated again (the viewer closing).
class ReportChooser : public platform::forms::Form {
    Q_OBJECT
public:
    // What distinguishes the two registers' choosers.
    struct Twin {
        const char* name;         // the window, and the REP_FORM of its catalogue rows
        const char* registerName; // the register it reads
        int parameterCount;       // elements of the report request
    };

    explicit ReportChooser(const Twin& twin);
    ~ReportChooser() override;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    // "Deschide Raport".
    void Cmd_Report_Click();

    platform::grid::MultiColumnCombo* reportCombo() const { return Combo_Reports; }

private:
    void rowChosen(int row);
    std::optional<documents::RegisterRow> registerRow() const;

    Twin twin_;
    platform::grid::MultiColumnCombo* Combo_Reports = nullptr;
    QPlainTextEdit* Txt_description = nullptr;
    QPushButton* Cmd_Report = nullptr;
    QLineEdit* Txt_REP_ID = nullptr;
};

// The export invoice register's chooser: the invoice's number and date, the third parameter empty.
class Frm_Export_Report : public ReportChooser {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Export_Report";
    Frm_Export_Report();
};

// The purchase register's chooser: the document's number, date, reception date and supplier.
class Frm_Intrari_Report : public ReportChooser {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Intrari_Report";
    Frm_Intrari_Report();
};

} // namespace qo::reports
