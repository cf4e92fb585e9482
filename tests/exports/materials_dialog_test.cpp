// The materials dialog over a fake export editor: what it sends to the server and when it sends nothing,
// how a failing call shows, and its modal opening with the editor's refresh after it.
#include "core/shared_state.h"
#include "exports/export_forms.h"
#include "exports/frm_redistribuire_materiale.h"
#include "exports/invoice_sources.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/numbers/decimal.h"
#include "server/export_materials_procedure.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace qo;
using exports::Frm_Redistribuire_Materiale;
using platform::db::ProcedureContext;
using platform::db::ProcedureSpy;
using platform::forms::registry;

namespace {

// Exercises the materials dialog against a fake editor and a spied procedure registry. The fixture
// places a connection carrying that registry in the shared state and loads the editor; the tests
// then obtain a dialog tied to the editor and push a value through its button. Stubbed tests look
// at the recorded calls, while the last one runs the registered procedure and reads the invoice
// lines. Whether the dialog is still loaded afterwards is part of the result: a successful call
// closes it, and a refused or failed one leaves it open.
constexpr const char* EditorName = "Frm_Factura_Export";

// The export editor as the dialog sees it: the number and date boxes, and the refreshes it ran.
class MaterialsFakeEditor : public platform::forms::Form, public exports::MaterialsDialogOpener {
public:
    // The date is day first, so it names the same day as the '2024-02-05' rows inserted by the
    // last test.
    QString number = QStringLiteral("FE-7"), date = QStringLiteral("05.02.2024");
    int refreshes = 0;
    QString invoiceNumberText() const override { return number; }
    QString invoiceDateText() const override { return date; }
    void refreshAfterMaterials() override { ++refreshes; }
};

class MaterialsDialog : public test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        core::resetShared();
        exports::registerExportForms();
        registry().registerFactory(QLatin1String(EditorName), [] {
            auto* f = new MaterialsFakeEditor;
            f->setObjectName(QLatin1String(EditorName));
            return f;
        });
        createDatabases();
        platform::db::Connection company = open(QLatin1String(Company));
        // The registry is attached before the connection is copied into the shared state, so the
        // copy carries it too. Procedures can still be added afterwards, because the registry
        // itself is shared.
        company.setProcedures(procedures);
        server::registerExportMaterialsProcedure(*procedures);
        core::shared().Company_Connection = std::make_shared<platform::db::Connection>(company);
        editor = registry().load<MaterialsFakeEditor>(QLatin1String(EditorName));
    }
    void TearDown() override {
        registry().discardAll();
        // No event loop runs at this point, so pending deferred deletions are delivered by hand.
        // This destroys the forms before the shared state and the databases they may use go away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::resetShared();
        DbFixture::TearDown();
    }

    // The dialog loaded for the editor, as the opening function prepares it, without its modal loop.
    Frm_Redistribuire_Materiale* dialog() {
        auto* d =
            registry().load<Frm_Redistribuire_Materiale>(QLatin1String(Frm_Redistribuire_Materiale::Name));
        // The invoice number and date come from the opener, so it has to be set before the button
        // is clicked.
        d->setOpener(editor);
        return d;
    }
    // The click is handled synchronously: on return the call has been made or refused. After a
    // success the dialog is already unloaded, so callers must not use d again without checking
    // loaded().
    static void run(Frm_Redistribuire_Materiale* d, const QString& value) {
        d->control<QLineEdit>(QStringLiteral("TXT_ValoareMateriale"))->setText(value);
        d->control<QPushButton>(QStringLiteral("Iesiri_Redistribuie_Materiale"))->click();
    }
    static bool loaded() {
        return registry().find(QLatin1String(Frm_Redistribuire_Materiale::Name)) != nullptr;
    }

    // The test framework builds a new fixture object for each test, so procedures registered in
    // one test do not carry over to the next.
    std::shared_ptr<platform::db::ProcedureRegistry> procedures =
        std::make_shared<platform::db::ProcedureRegistry>();
    MaterialsFakeEditor* editor = nullptr;
};

TEST_F(MaterialsDialog, SendsTheEditorsNumberAndDateAndTheValueReadInTheLocaleThenCloses) {
    struct Case {
        const char* typed;
        const char* sent;
    };
    // The comma is the decimal separator and the dot groups thousands, so " 1.250,75 " is trimmed
    // and sent as 1250.75. Zero counts as a value and is sent, unlike a blank box.
    for (const Case& c : {Case{"150,5", "150.5"}, Case{" 1.250,75 ", "1250.75"}, Case{"0", "0"}}) {
        SCOPED_TRACE(c.typed);
        // A new spy on each pass starts with no calls, which lets the size check expect exactly
        // one.
        ProcedureSpy spy(*procedures);
        spy.stub(QStringLiteral("Iesiri_Redistribuie_Materiale"), [](ProcedureContext&) {});
        auto* d = dialog();
        run(d, QLatin1String(c.typed));
        ASSERT_EQ(spy.calls().size(), 1);
        const auto& call = spy.calls().first();
        EXPECT_EQ(call.name, QStringLiteral("Iesiri_Redistribuie_Materiale"));
        ASSERT_EQ(call.inputs.size(), 4);
        EXPECT_EQ(call.inputs.mid(1, 2),
                  (QVariantList{QStringLiteral("FE-7"), QStringLiteral("05.02.2024")}));
        // Comparing decimals rather than text keeps the test independent of how the parameter is
        // represented. The number and date above, in contrast, must arrive as the editor's own
        // text.
        EXPECT_EQ(Decimal::fromVariant(call.inputs.value(3)),
                  Decimal::fromString(QString::fromLatin1(c.sent)));
        EXPECT_FALSE(loaded());
    }
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(MaterialsDialog, BlankOrNonNumericValueAndBlankKeyDoNothing) {
    struct Case {
        const char* value;
        const char* number;
        const char* date;
    };
    // One input is spoiled at a time: four bad values with a complete key, then a good value with
    // an empty number, a blank number and an empty date. "12,5 lei" shows that a numeric beginning
    // is not enough.
    for (const Case& c :
         {Case{"", "FE-7", "05.02.2024"}, Case{" ", "FE-7", "05.02.2024"}, Case{"abc", "FE-7", "05.02.2024"},
          Case{"12,5 lei", "FE-7", "05.02.2024"}, Case{"12,5", "", "05.02.2024"},
          Case{"12,5", " ", "05.02.2024"}, Case{"12,5", "FE-7", ""}}) {
        SCOPED_TRACE(std::string(c.value) + " / '" + c.number + "' / '" + c.date + "'");
        editor->number = QLatin1String(c.number);
        editor->date = QLatin1String(c.date);
        ProcedureSpy spy(*procedures);
        auto* d = dialog();
        run(d, QLatin1String(c.value));
        EXPECT_TRUE(spy.calls().isEmpty());
        EXPECT_TRUE(dialogs().records().isEmpty());
        ASSERT_TRUE(loaded());
        // The box keeps exactly what was typed, even a lone space, so refusing a value does not
        // tidy it.
        EXPECT_EQ(d->control<QLineEdit>(QStringLiteral("TXT_ValoareMateriale"))->text(),
                  QLatin1String(c.value));
        // A refused value leaves the dialog loaded, so it is unloaded here to give the next case a
        // new one.
        registry().unload(d);
    }
}

TEST_F(MaterialsDialog, FailingCallIsReportedWithNumberAndDescriptionAndTheDialogStays) {
    ProcedureSpy spy(*procedures);
    spy.stub(QStringLiteral("Iesiri_Redistribuie_Materiale"),
             [](ProcedureContext& ctx) { ctx.fail(QStringLiteral("Ceva nu a mers")); });
    auto* d = dialog();
    run(d, QStringLiteral("10"));
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& message = dialogs().records().first();
    // The message starts with the error number on its own line. The description is only searched
    // for, so other text may surround it.
    EXPECT_TRUE(message.text.startsWith(QStringLiteral("Eroare : -2147217900\r\n")))
        << message.text.toStdString();
    EXPECT_TRUE(message.text.contains(QStringLiteral("Ceva nu a mers")));
    EXPECT_TRUE(loaded());
    EXPECT_EQ(d->control<QLineEdit>(QStringLiteral("TXT_ValoareMateriale"))->text(), QStringLiteral("10"));
}

TEST_F(MaterialsDialog, OpensModalEmptyAndTheEditorRefreshesAfterwardsWhateverClosedIt) {
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Redistribuire Materiale LOHN"));
    // The dialog loaded for the title check is removed, so that the opening below creates its own.
    registry().unload(registry().find(QLatin1String(Frm_Redistribuire_Materiale::Name)));

    // The close box: nothing runs, the editor refreshes all the same.
    ProcedureSpy spy(*procedures);
    spy.stub(QStringLiteral("Iesiri_Redistribuie_Materiale"), [](ProcedureContext&) {});
    bool sawModal = false;
    // openMaterialsDialog blocks until the dialog closes, so the timer has to be queued first; it
    // fires inside the modal loop.
    QTimer::singleShot(0, [&] {
        auto* d = registry().find(QLatin1String(Frm_Redistribuire_Materiale::Name));
        ASSERT_NE(d, nullptr);
        sawModal = d->isVisible() && d->isModal();
        // Still zero while the dialog is showing, which proves that the refresh comes after
        // closing and not at opening.
        EXPECT_EQ(editor->refreshes, 0);
        // A valid value is entered so that an accidental send on closing would show up in the spy.
        d->findChild<QLineEdit*>(QStringLiteral("TXT_ValoareMateriale"))->setText(QStringLiteral("7"));
        d->close();
    });
    exports::openMaterialsDialog(*editor);
    EXPECT_TRUE(sawModal);
    EXPECT_FALSE(loaded());
    EXPECT_TRUE(spy.calls().isEmpty());
    EXPECT_EQ(editor->refreshes, 1);

    // A new opening starts empty; a spread that ran closes it, and the editor refreshes once more.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<Frm_Redistribuire_Materiale*>(
            registry().find(QLatin1String(Frm_Redistribuire_Materiale::Name)));
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->control<QLineEdit>(QStringLiteral("TXT_ValoareMateriale"))->text().isEmpty());
        run(d, QStringLiteral("7"));
        // Had the call not closed the dialog, the modal loop would never end and the test would
        // hang instead of failing.
        if (loaded())
            d->close();
    });
    exports::openMaterialsDialog(*editor);
    // The same spy covers both openings: none from the close box plus one from the button.
    EXPECT_EQ(spy.calls().size(), 1);
    EXPECT_EQ(editor->refreshes, 2);
}

TEST_F(MaterialsDialog, SpreadsOverTheInvoiceLinesAndAClosedInvoiceChangesNothing) {
    auto& company = *core::shared().Company_Connection;
    company.executeScript(QStringLiteral(
        "INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Mod_Calcul, Curs_Schimb) "
        "VALUES ('FE-7', '2024-02-05', '12', 4.9);"
        "INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, Cantitate, Valoare) "
        "VALUES ('FE-7', '2024-02-05', 1, 1, 10);"
        "INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, Cantitate, Valoare) "
        "VALUES ('FE-7', '2024-02-05', 2, 2, 20);"
        "INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, Cantitate, Valoare) "
        "VALUES ('FE-7', '2024-02-05', 3, 3, 30);"));
    // Adds up Valoare_2 over the lines, counting a null as zero. Only the sum is compared, so the
    // test does not fix how the amount is divided among the three lines.
    const auto total = [&] {
        Decimal sum;
        const auto rs = company.query(QStringLiteral("SELECT Valoare_2 FROM Factura_Export_Continut"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            sum += Decimal::fromVariant(rs->value(0)).value_or(Decimal());
        return sum.normalized().toString();
    };

    run(dialog(), QStringLiteral("150,5"));
    EXPECT_FALSE(loaded());
    EXPECT_EQ(total(), QStringLiteral("150.5"));
    EXPECT_TRUE(dialogs().records().isEmpty());

    // Only one invoice header was inserted, so the update needs no condition.
    company.execute(QStringLiteral("UPDATE Factura_Export_Antet SET Inchisa = 1"));
    auto* d = dialog();
    run(d, QStringLiteral("99"));
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_TRUE(dialogs().records().first().text.startsWith(QStringLiteral("Eroare : -2147217900\r\n")));
    EXPECT_TRUE(loaded());
    // Still the first spread: 99 neither replaced it nor was added to it, which would have given
    // 249.5.
    EXPECT_EQ(total(), QStringLiteral("150.5"));
}

} // namespace
