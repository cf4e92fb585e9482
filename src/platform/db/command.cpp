/*
 * Runs a statement or a server procedure with its parameters bound by position, under a time-out
 * that holds only for that run. For a procedure, refreshParameters() builds the collection from
 * the declared signature, the caller fills the inputs, and execute() writes the outputs back into
 * the same collection. Rows go to rows_, which each run replaces.
 */
#include "platform/db/command.h"
#include "platform/db/field_value.h"

#include "platform/core/values.h"
#include "platform/db/db_error.h"
#include "platform/db/decimalcell.h"
#include "platform/db/recordset.h"

#include <QDate>

namespace qo::platform::db {

namespace {

bool returnsRows(const QString& sql) {
    // Only the start of the trimmed text decides, in either case: "  select *" is cut to "SELECT
    // *" and counts as returning rows.
    const QString head = sql.trimmed().left(8).toUpper();
    return head.startsWith(QLatin1String("SELECT")) || head.startsWith(QLatin1String("WITH")) ||
           head.startsWith(QLatin1String("VALUES")) || head.startsWith(QLatin1String("PRAGMA"));
}

// Restores the connection's statement time-out when the command ends.
class TimeoutOverride {
public:
    TimeoutOverride(Connection& c, int seconds) : c_(c), saved_(c.commandTimeout()) {
        if (seconds != saved_)
            c_.setCommandTimeout(seconds);
    }
    // An exception leaving a destructor would end the program, and this one may run while an error
    // from the command is already passing through, so a failed restore is swallowed.
    ~TimeoutOverride() {
        if (c_.commandTimeout() != saved_) {
            try {
                c_.setCommandTimeout(saved_);
            } catch (...) {
            }
        }
    }

private:
    Connection& c_;
    int saved_;
};

// Only the type is filled in, so the Null depends on nothing else about the field.
QVariant nullOf(int adoType) {
    FieldInfo field;
    field.adoType = adoType;
    return nullForField(field);
}

} // namespace

Command::Command(Connection connection, QString text, CommandKind kind)
    : connection_(std::move(connection)), text_(std::move(text)), kind_(kind) {}

// Values set earlier are lost. For a text command the collection is left empty, so appended
// parameters must be added after this call.
void Command::refreshParameters() {
    parameters_.clear();
    if (kind_ != CommandKind::StoredProcedure)
        return;
    const Procedure* p = connection_.procedures().find(text_);
    if (!p)
        raise(err::EngineError, QStringLiteral("Could not find stored procedure '%1'.").arg(text_.trimmed()),
              text_.trimmed());
    parameters_.append(Parameter{QStringLiteral("@RETURN_VALUE"), ado::Integer,
                                 ParameterDirection::ReturnValue, 0, nullOf(ado::Integer)});
    // Outputs start as Null of their type, inputs Empty until the caller sets them.
    for (const ProcedureParameter& param : p->signature.parameters)
        parameters_.append(
            Parameter{param.name, param.adoType, param.direction, param.size,
                      param.direction == ParameterDirection::In ? QVariant() : nullOf(param.adoType)});
}

Parameter& Command::parameter(int index) {
    if (index < 0 || index >= parameters_.size())
        throw Error::standard(err::UnknownField, QStringLiteral("Parameters"));
    return parameters_[index];
}

qint64 Command::execute() {
    // Declared first, so that the time-out also covers reading the signature and is restored on
    // each way out, including a raised error.
    TimeoutOverride timeout(connection_, timeout_);
    // Earlier rows are dropped before running, so after a failed run recordset() does not return
    // those of the previous one.
    rows_.reset();
    if (kind_ == CommandKind::Text) {
        QVariantList values;
        for (const Parameter& p : parameters_)
            values.append(p.value);
        if (returnsRows(text_)) {
            rows_ = connection_.query(text_, values);
            return -1;
        }
        return connection_.execute(text_, values);
    }
    // After a successful refresh there is at least the return-value entry, which first() below
    // relies on.
    if (parameters_.isEmpty())
        refreshParameters();
    // A collection built by appending has no return-value slot: its first entry is parameter 1.
    const bool hasReturn = parameters_.first().direction == ParameterDirection::ReturnValue;
    QVariantList values;
    // The procedure call expects the return value at index 0, so an empty place is put in front to
    // keep the first parameter at 1.
    if (!hasReturn)
        values.append(QVariant());
    for (const Parameter& p : parameters_)
        values.append(p.value);
    rows_ = connection_.procedures().call(connection_, text_, values);
    for (int i = 0; i < parameters_.size(); ++i) {
        Parameter& p = parameters_[i];
        // The offset undoes that shift: without a return-value entry, parameter 0 takes its output
        // from values[1]. Inputs keep what the caller set.
        if (p.direction != ParameterDirection::In)
            p.value = values.value(hasReturn ? i : i + 1);
    }
    return -1;
}

} // namespace qo::platform::db
