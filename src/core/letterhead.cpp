/*
 * Carries a company's letterhead between an image file and the common database, with the fiscal
 * code and the bytes bound as query parameters. Loading turns its failures into a null image,
 * while saving counts as done only when the UPDATE reached a row.
 */
#include "core/letterhead.h"

#include "core/shared_state.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"

#include <QFile>
#include <QImageReader>

namespace qo::core {

namespace dialogs = qo::platform::dialogs;

QImage Load_Letterhead(const QString& fiscalCode) {
    const auto& common = shared().Common_Connection;
    if (!common)
        return {};
    try {
        auto rs = common->query(QStringLiteral("SELECT Antet FROM Firme WHERE Cod_Fiscal = ?"), {fiscalCode});
        // The end test comes first, because column 0 can be read only when the query found a row.
        if (rs->eof() || rs->isNull(0))
            return {};
        return QImage::fromData(rs->value(0).toByteArray());
    } catch (const Error&) {
        return {};
    }
}

bool Save_Letterhead(const QString& fiscalCode, const QString& imagePath) {
    // The file must read as a picture, whatever its name says.
    if (QImageReader(imagePath).read().isNull()) {
        dialogs::msgBox(QStringLiteral("Invalid Picture File!"), dialogs::Buttons::Ok, dialogs::Icon::None,
                        QStringLiteral("EROARE"));
        return false;
    }
    const auto& common = shared().Common_Connection;
    QFile file(imagePath);
    if (!common || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    try {
        // The row count decides the answer: an unknown fiscal code updates 0 rows and gives false,
        // and no row is added for it.
        return common->execute(QStringLiteral("UPDATE Firme SET Antet = ? WHERE Cod_Fiscal = ?"),
                               {bytes, fiscalCode}) > 0;
    } catch (const Error&) {
        return false;
    }
}

} // namespace qo::core
