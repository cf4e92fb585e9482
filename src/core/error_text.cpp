/*
 * Turns an error into the text shown to the user, either from the error alone or with an
 * explanation fetched from the Return_Error procedure. The shorter Build_Error_Message passes the
 * shared common connection to the longer one, which guards the database call and falls back to a
 * fixed text.
 */
#include "core/error_text.h"

#include "core/shared_state.h"
#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"

namespace qo::core {

using namespace platform::db;

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString buildMessage(Connection& connection, qint16 number, const QString& source,
                     const QString& description) {
    Command cmd(connection, QStringLiteral("Return_Error"), CommandKind::StoredProcedure);
    // The parameter list must be loaded before values are set by position.
    cmd.refreshParameters();
    cmd.setValue(1, source);
    cmd.setValue(2, int(number));
    // Parameter 3 goes in as 0 and is read back after execute as the explanation.
    cmd.setValue(3, 0);
    cmd.execute();
    const QVariant explanation = cmd.value(3);
    // Without an explanation the text names the source and leaves the number out.
    if (platform::values::isNull(explanation))
        return QStringLiteral("Sursa Eroare:") + source + CrLf + QStringLiteral("Descriere Eroare: ") +
               description;
    return QStringLiteral("Eroare nr: ") + QString::number(number) + CrLf +
           QStringLiteral("Descriere Eroare: ") + explanation.toString() + CrLf + description;
}

} // namespace

QString Numbered_Error_Text(const ErrorInfo& error) {
    return QStringLiteral("Eroare : ") + QString::number(error.number) + CrLf + error.description;
}

QString Build_Error_Message(Connection* commonConnection, qint16 number, const QString& source,
                            const QString& description) {
    try {
        if (!commonConnection || !commonConnection->isOpen())
            return QString::fromLatin1(UndeterminedErrorText);
        return buildMessage(*commonConnection, number, source, description);
    } catch (...) {
        // Everything is caught, so reporting one error cannot raise another.
        return QString::fromLatin1(UndeterminedErrorText);
    }
}

QString Build_Error_Message(qint16 number, const QString& source, const QString& description) {
    return Build_Error_Message(shared().Common_Connection.get(), number, source, description);
}

} // namespace qo::core
