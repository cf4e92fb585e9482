/*
 * Links a window to a take-over engine: it supplies the connection and the reporting callbacks,
 * runs the engine synchronously, then turns the outcome into a message box and a document filter.
 * The filter changes only when something was stored.
 */
#include "import/buffered/takeover_command.h"

#include "core/shared_state.h"
#include "platform/core/error.h"
#include "platform/db/sql_filter.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/run_guard.h"

#include <QLabel>

namespace qo::import::buffered {

void Run_Buffered_Takeover(TakeoverEngine engine, const TakeoverInput& in, QLabel* status,
                           platform::db::SqlFilter& documentFilter) {
    const auto& company = core::shared().Company_Connection;
    // Without a connection or a buffer the call ends silently, since both are needed by the
    // engine.
    if (!company || !in.buffer)
        return;
    TakeoverSink sink{[status](const QString& s) { status->setText(s); },
                      [] { platform::forms::yieldOnce(); }};
    TakeoverResult result;
    try {
        result = engine(*company, in, sink);
    } catch (const Error& e) {
        // The filter keeps its earlier value here, because the result of a raised run is lost.
        status->setText(Takeover_Error_Text(e.number(), e.description()));
        return;
    }
    using platform::dialogs::Buttons;
    using platform::dialogs::Icon;
    switch (result.end) {
    case TakeoverEnd::Duplicate:
        platform::dialogs::msgBox(QStringLiteral("Exista Documentul : %1 din : %2")
                                      .arg(in.text("TXT_DocumentNumar"), in.text("TXT_DocumentData")),
                                  Buttons::Ok, Icon::Critical);
        return;
    case TakeoverEnd::NoArticleColumn:
        // The header was committed even without lines, so its key is handed on.
        documentFilter = result.filter;
        platform::dialogs::msgBox(QStringLiteral("Nu se poate identifica coloana corespunzatoare COD_MA_PF"),
                                  Buttons::Ok, Icon::Critical, QStringLiteral("EROARE PRELUARE"));
        return;
    case TakeoverEnd::BadDate:
    case TakeoverEnd::HeaderRefused:
        // No message box: the engine has already put the error in the status label.
        return;
    case TakeoverEnd::Done:
        documentFilter = result.filter;
        platform::dialogs::msgBox(QStringLiteral("Preluare Terminata"), Buttons::Ok, Icon::Information);
        return;
    }
}

} // namespace qo::import::buffered
