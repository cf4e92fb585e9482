/*
 * Helpers for the commands of a register window: message texts, the report of a failed delete, the
 * wiring of buttons to commands, the reading of register values and access to the company
 * database. They work independently of each other, and only companyConnection reads the shared
 * state.
 */
#include "documents/register_support.h"

#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/action_button.h"
#include "platform/forms/form.h"
#include "platform/numbers/number_format.h"

#include <QDateTime>
#include <QLocale>
#include <QPushButton>

namespace qo::documents {

namespace dialogs = platform::dialogs;

// The comparison is exact: "FOB" asks for positive amounts, while "fob", "CIF" and an empty code
// all ask for negative ones.
QString deliveryTermsWarning(const QString& deliveryTerms) {
    static const QStringList positive{QStringLiteral("EXW"), QStringLiteral("FCA"), QStringLiteral("FAS"),
                                      QStringLiteral("FOB")};
    return deliveryTerms + QStringLiteral("\r\n") +
           (positive.contains(deliveryTerms, Qt::CaseSensitive)
                ? QStringLiteral("Sumele trebuie sa fie pozitive")
                : QStringLiteral("Sumele trebuie sa fie NEGATIVE"));
}

void Report_Delete_Failure(const Error& e) {
    if (e.number() == err::ConstraintRefused)
        dialogs::msgBox(QStringLiteral("NU SE POATE STERGE") + QStringLiteral("\r\n") +
                            QStringLiteral("Din aceast document s-a consumat"),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical, QStringLiteral("MESAJ"));
    else
        dialogs::msgBox(QStringLiteral("Eroare:") + QString::number(e.number()) + QStringLiteral("\r\n") +
                            e.description(),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical, QStringLiteral("MESAJ"));
}

void Connect_Register_Buttons(platform::forms::Form& registerWindow,
                              const QList<std::pair<QString, std::function<void()>>>& commands) {
    for (const auto& [name, run] : commands) {
        auto* button = registerWindow.control<QPushButton>(name);
        // A name without a button in this window is passed over, so one command list can serve
        // windows that lack some of the buttons.
        if (!button)
            continue;
        if (auto* behaviour = platform::forms::ActionButtonBehaviour::of(button)) {
            behaviour->setAction(run);
            continue;
        }
        // The lambda keeps its own copy of `run`, since the list may be gone by the time of the
        // click, and the connection ends with the button. Wiring the same plain button twice would
        // run its command twice per click.
        QObject::connect(button, &QPushButton::clicked, button, [button, run] {
            guarded(run, [button](const ErrorInfo& e) {
                platform::forms::reportHandlerError(button->window(), e);
            });
        });
    }
}

QString registerText(const QVariant& value) {
    return platform::numbers::vbStr(value, QLocale());
}

// Drops the time of day. A text must begin with yyyy-MM-dd, as only its first ten characters are
// read; Null and unreadable values give an invalid QDate, which callers must test for.
QDate registerDay(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString:
        return QDate::fromString(value.toString().left(10), Qt::ISODate);
    default:
        return value.toDate();
    }
}

// Raises only when there is no connection object; whether it is open is not tested here. The
// caller gets a reference and no ownership, so it should not keep it beyond the command.
platform::db::Connection& companyConnection() {
    const auto& connection = core::shared().Company_Connection;
    if (!connection)
        throw Error::standard(err::ObjectClosed, QStringLiteral("Company_Connection"));
    return *connection;
}

} // namespace qo::documents
