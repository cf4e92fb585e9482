#pragma once

#include "platform/db/connection.h"
#include "platform/db/procedures.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace qo::platform::db {

class Recordset;

enum class CommandKind { Text, StoredProcedure };

struct Parameter {
    QString name;
    int adoType = ado::VarChar;
    ParameterDirection direction = ParameterDirection::In;
    int size = 0;
    QVariant value;
};

// A statement or a server-procedure call with positional parameters. For a procedure,
// refreshParameters() lays the collection out as the provider does: 0 the return value, then the
// declared parameters; callers set inputs by position and read outputs after execute().
class Command {
public:
    Command(Connection connection, QString text, CommandKind kind = CommandKind::Text);

    void setTimeout(int seconds) { timeout_ = seconds; }
    int timeout() const { return timeout_; }
    const QString& text() const { return text_; }
    CommandKind kind() const { return kind_; }

    void refreshParameters();
    void appendParameter(Parameter parameter) { parameters_.append(std::move(parameter)); }
    int parameterCount() const { return int(parameters_.size()); }
    Parameter& parameter(int index); // 3265 beyond the collection
    void setValue(int index, const QVariant& value) { parameter(index).value = value; }
    QVariant value(int index) { return parameter(index).value; }

    // Runs the command: the rows it changed (-1 when unknown), its rows (if any) in recordset().
    qint64 execute();
    std::shared_ptr<Recordset> recordset() const { return rows_; }

private:
    Connection connection_;
    QString text_;
    CommandKind kind_;
    int timeout_ = 30;
    QList<Parameter> parameters_;
    std::shared_ptr<Recordset> rows_;
};

} // namespace qo::platform::db
