#include "core/error_text.h"

#include "core/shared_state.h"
#include "platform/core/values.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_service.h"

namespace qo::core {

using namespace platform::db;

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString buildMessage(Connection& connection, qint16 number, const QString& source,
                     const QString& description) {
    Command cmd(connection, QStringLiteral("Return_Error"), CommandKind::StoredProcedure);
    cmd.refreshParameters();
    cmd.setValue(1, source);
    cmd.setValue(2, int(number));
    cmd.setValue(3, 0);
    cmd.execute();
    const QVariant explanation = cmd.value(3);
    if (platform::values::isNull(explanation))
        return QStringLiteral("Sursa Eroare:") + source + CrLf + QStringLiteral("Descriere Eroare: ") +
               description;
    return QStringLiteral("Eroare nr: ") + QString::number(number) + CrLf +
           QStringLiteral("Descriere Eroare: ") + explanation.toString() + CrLf + description;
}

} // namespace

QString Build_Error_Message(Connection* commonConnection, qint16 number, const QString& source,
                            const QString& description) {
    try {
        if (!commonConnection || !commonConnection->isOpen())
            return QString::fromLatin1(UndeterminedErrorText);
        return buildMessage(*commonConnection, number, source, description);
    } catch (...) {
        return QString::fromLatin1(UndeterminedErrorText);
    }
}

QString Build_Error_Message(qint16 number, const QString& source, const QString& description) {
    return Build_Error_Message(shared().Common_Connection.get(), number, source, description);
}

void Show_Grid_Data_Error(Connection* commonConnection, int dataError, const QString& gridText,
                          int& response) {
    response = 0;
    if (dataError == 0)
        return;
    platform::dialogs::msgBox(
        Build_Error_Message(commonConnection, qint16(dataError), QStringLiteral("TDBGrid"), gridText),
        platform::dialogs::Buttons::Ok, platform::dialogs::Icon::Critical, QStringLiteral("EROARE"));
}

void Show_Grid_Data_Error(int dataError, const QString& gridText, int& response) {
    Show_Grid_Data_Error(shared().Common_Connection.get(), dataError, gridText, response);
}

} // namespace qo::core
