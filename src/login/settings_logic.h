#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace qo::platform::db {
class Connection;
class Recordset;
} // namespace qo::platform::db

// What the settings dialog does that needs no window: which setting a control edits, the order the
// dialog visits its controls in, the number test of the decimals, the folders and the invoice series.
namespace qo::login::settings {

inline constexpr const char* FormName = "Frm_Setari";

// The file the report-definition folder must hold; the report viewer reads its definitions from it.
inline constexpr const char* ReportDefinitionFile = "QO_Reports.xml";

// The group whose controls are colour labels (their back colour is the setting, a 32-bit number).
inline constexpr const char* ColourGroup = "Culori";

// The setting a control edits, read from its name: the text before the first "_" names the group, the
// text after it the value, both trimmed. The value lives in the group's key below the settings' key.
struct Binding {
    QString group;
    QString value;

    QString keyPath() const;
    bool isColour() const;
};

// Null for a name without "_" (a control that is no setting).
std::optional<Binding> bindingOf(const QString& controlName);

// The setting controls in the order the dialog visits them: the mandatory test names the first blank
// one of this order, and the values are written in it.
const QStringList& controlOrder();

// The four decimals boxes in the order their number test runs.
const QStringList& decimalControls();

// True for a text that reads as a number: blanks around, a sign, one decimal separator (the
// workstation's or "."), group separators in the whole part, an exponent. A fraction is a number.
bool isNumber(const QString& text);

// A folder as typed, with "/" separators and its final separator.
QString folderWithSeparator(const QString& text);

// The save folder taken when the typed one does not exist: <program folder>/System/IntrastatSave/.
QString defaultSaveFolder();

// The valid invoice series of the company, one column SERIE: series, first number, last number and
// length joined by "-".
std::shared_ptr<platform::db::Recordset> readValidSeries(platform::db::Connection& company);

} // namespace qo::login::settings
