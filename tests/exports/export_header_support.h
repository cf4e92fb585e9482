/*
 * Puts the export header into an otherwise empty window and binds it to a stored invoice. SetUp
 * opens the session before it registers and loads the window. A test then calls bindInvoice, which
 * queries the header row, wraps it in a binder and hands that to the header. Binder and fixture
 * share one recordset, so an edit in a control can be read through rowValue before it is stored.
 */
#pragma once

// A window holding the export invoice header on its five pages, over fresh test databases.
#include "core/shared_state.h"
#include "exports/export_header.h"
#include "platform/binding/binder.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/tab_pages.h"
#include "support/session_fixture.h"

#include <QCoreApplication>
#include <QDate>
#include <QEvent>

namespace qo::test {

class ExportHeaderWindow : public platform::forms::Form {
public:
    ExportHeaderWindow() {
        // The pages must exist before the header, whose constructor takes them by reference.
        pages = new platform::forms::TabPages(this);
        pages->setObjectName(QStringLiteral("TabStrip1"));
        header = new exports::ExportHeader(*this, *pages);
    }

    platform::forms::TabPages* pages;
    exports::ExportHeader* header;
};

class ExportHeaderFixture : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // A failure noted by the dialog recorder becomes a failure of the running test.
        dialogs().setFailureHook([](const QString& f) { ADD_FAILURE() << f.toStdString(); });
        openSession();
        platform::forms::registry().registerForm<ExportHeaderWindow>(QStringLiteral("Frm_Antet_Export"));
        window = platform::forms::registry().load<ExportHeaderWindow>(QStringLiteral("Frm_Antet_Export"));
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // The binder goes first, so it does not outlive what the base class takes down.
        binder.reset();
        SessionFixture::TearDown();
    }

    // The header rows of invoice `number` (updatable), bound to the window's header.
    void bindInvoice(const QString& number) {
        headerRow = company().query(
            QStringLiteral("SELECT * FROM Factura_Export_Antet WHERE Document_Numar = ?"), {number});
        binder = std::make_unique<platform::binding::Binder>(headerRow);
        window->header->Bind_Header_Fields(*binder);
    }

    QVariant rowValue(const char* field) const {
        return headerRow->value(headerRow->fieldIndex(QLatin1String(field)));
    }

    ExportHeaderWindow* window = nullptr;
    std::shared_ptr<platform::db::Recordset> headerRow;
    std::unique_ptr<platform::binding::Binder> binder;
};

} // namespace qo::test
