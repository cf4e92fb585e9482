/*
 * Turns catalogue values into procedure calls, file paths and the texts a report shows.
 * Catalogue_Number is the common reader of flags and counts: Definition_Path uses it to decide
 * whether a file applies, and Report_Procedure to pick the database and the number of inputs. Both
 * kinds of procedure call go through preparedCall, which binds, and run, which executes and
 * returns the rows. The connections come from the shared state and must be open before a call is
 * prepared.
 */
#include "reports/report_loading.h"

#include "core/shared_state.h"
#include "core/value_tests.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/core/values.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/number_text.h"

namespace qo::reports {

namespace db = platform::db;

namespace {

// Compared without its "$" signs and with exact case.
const QString AppPathToken = QStringLiteral("App.Path");

// A procedure call on the connection with its inputs bound (1 on); raises as binding does.
db::Command preparedCall(const std::shared_ptr<db::Connection>& connection, const QString& name,
                         const QVariantList& inputs) {
    if (!connection)
        throw Error::standard(err::ObjectClosed, name);
    db::Command command(*connection, name, db::CommandKind::StoredProcedure);
    // The parameter list has to be there before values can be set by position; inputs count from 0
    // in the list and from 1 in the command.
    command.refreshParameters();
    for (int i = 0; i < inputs.size(); ++i)
        command.setValue(i + 1, inputs.at(i));
    return command;
}

std::shared_ptr<db::Recordset> run(db::Command& command) {
    command.execute();
    return command.recordset();
}

} // namespace

// Null is refused first, so callers for whom a missing value is acceptable test for it themselves.
// Text is read with a point as decimal sign whatever the user's locale, so "3" is accepted and
// "3,5" raises the type mismatch.
int Catalogue_Number(const QVariant& value, const QString& source) {
    if (platform::values::isEmptyOrNull(value))
        throw Error::standard(err::InvalidNull, source);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0; // a yes/no column: True is -1
    bool ok = false;
    const double number =
        platform::values::isNumber(value) ? value.toDouble(&ok) : value.toString().toDouble(&ok);
    if (!ok)
        throw Error::standard(err::TypeMismatch, source);
    return int(platform::numbers::vbRoundInt(number));
}

QString Definition_Path(const QVariant& fileFlag, const QVariant& path) {
    // A Null flag counts as 0 here instead of raising. A yes/no flag that is True reads as -1, so
    // the path is used.
    if (platform::values::isEmptyOrNull(fileFlag) ||
        Catalogue_Number(fileFlag, QStringLiteral("Return_Report")) == 0)
        return QString();
    QString text = platform::values::isEmptyOrNull(path) ? QString() : path.toString();
    if (!core::Is_Blank(text) && text.startsWith(u'$')) {
        // In "$App.Path$/x" the closing "$" is at 9, mid(1, 8) is the token and mid(10) keeps
        // "/x". Without a second "$" the index is -1 and the text stays as it is.
        const qsizetype close = text.indexOf(u'$', 1);
        if (close > 0 && text.mid(1, close - 1) == AppPathToken)
            text = platform::paths::programFolder() + text.mid(close + 1);
    }
    return platform::paths::normalizePath(text);
}

std::shared_ptr<db::Recordset> Run_Catalogue_Procedure(const QString& name, qint32 reportId) {
    db::Command command = preparedCall(core::shared().Common_Connection, name, {reportId});
    return run(command);
}

Report_Procedure::Report_Procedure(const QVariant& connectionFlag, const QString& name,
                                   const QVariant& parameterCount, const QVariantList& parameters) {
    const int count = Catalogue_Number(parameterCount, name);
    // Checked before anything is bound, because the mid below would quietly deliver fewer values
    // than the catalogue asks for. Elements beyond the count are ignored: a count of 2 with four
    // elements binds the first two.
    if (count > parameters.size())
        throw Error::standard(SubscriptOutOfRange, name);
    // Only a flag that is present and 0 selects the company database; Null goes to the common one,
    // as does True, which reads as -1.
    const bool company =
        !platform::values::isEmptyOrNull(connectionFlag) && Catalogue_Number(connectionFlag, name) == 0;
    const auto& s = core::shared();
    // The max matters for a negative count: mid with a length of -1 would return the whole list,
    // whereas 0 binds nothing.
    command_ = std::make_unique<db::Command>(preparedCall(
        company ? s.Company_Connection : s.Common_Connection, name, parameters.mid(0, std::max(count, 0))));
}

Report_Procedure::~Report_Procedure() = default;

std::shared_ptr<db::Recordset> Report_Procedure::run() {
    // Qualified because the member of the same name hides the free function inside this class.
    return qo::reports::run(*command_);
}

std::shared_ptr<db::Recordset> Run_Report_Procedure(const QVariant& connectionFlag, const QString& name,
                                                    const QVariant& parameterCount,
                                                    const QVariantList& parameters) {
    return Report_Procedure(connectionFlag, name, parameterCount, parameters).run();
}

// An empty field keeps its line and label, so the block's height does not change with the data.
QString Company_Block(const core::SharedState& s) {
    return QStringList{s.Company_Name,
                       QStringLiteral("Adresa: ") + s.Company_Address,
                       s.Company_Town + QStringLiteral(" - ") + s.Company_Postcode,
                       QStringLiteral("Cod TVA: ") + s.Company_Fiscal_Code,
                       QStringLiteral("Nr.Reg.Com: ") + s.Company_Trade_Register_No,
                       QStringLiteral("Telefon: ") + s.Company_Phone}
        .join(QStringLiteral("\r\n"));
}

// A telephone of blanks alone counts as missing; a real one is added untrimmed.
QString Vendor_Footer_Line(const QString& name, const QString& phone) {
    return phone.trimmed().isEmpty() ? name : name + QStringLiteral(" - Tel: ") + phone;
}

// Both columns are looked up before the row is read, and the error carries Document_Numar
// whichever of them is missing. The leading " : " is the separator on which Export_Base_Name
// splits a caption.
QString Document_Caption_Part(const db::Recordset& rows, const QLocale& locale) {
    const QString number = QStringLiteral("Document_Numar"), date = QStringLiteral("Document_Data");
    if (rows.fieldIndex(number) < 0 || rows.fieldIndex(date) < 0)
        throw Error::standard(err::UnknownField, number);
    const db::Row first = rows.rowAt(0);
    const QVariant n = first.value(rows.fieldIndex(number));
    const QVariant d = first.value(rows.fieldIndex(date));
    return QStringLiteral(" : ") + platform::numbers::vbStr(n, locale) + QStringLiteral(" / ") +
           platform::numbers::vbStr(d, locale);
}

QString Elapsed_Text(const QString& prefix, double seconds, const QLocale& locale) {
    return prefix + platform::numbers::vbFormat(seconds, QStringLiteral("#.##"), locale) +
           QStringLiteral(" secunde");
}

} // namespace qo::reports
