// The registers' report choosers over the shipped catalogue: which reports each lists, what the viewer
// receives for the register's current document, and the button around the viewer's opening.
#include "core/shared_state.h"
#include "documents/document_sources.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/multi_column_combo.h"
#include "reports/open_report.h"
#include "reports/report_chooser.h"
#include "reports/report_forms.h"
#include "support/db_fixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace qo;

namespace chooser_test {

using platform::forms::registry;

// A register whose current row the test sets.
class RegisterStandIn : public platform::forms::Form, public documents::RegisterCurrentRow {
public:
    // Returns what the test has set; the flag stays false throughout these tests, even for the
    // register opened as Frm_Lista_Intrari.
    bool isPurchaseRegister() const override { return purchases; }
    std::optional<documents::RegisterRow> currentRegisterRow() const override { return row; }

    bool purchases = false;
    // Empty means that the register has no current row, which the purchase test uses to get empty
    // parameters.
    std::optional<documents::RegisterRow> row;
};

// What the viewer found each time it loaded: the request, and whether the chooser's button was enabled.
struct Opening {
    qint32 id = 0;
    QVariantList parameters;
    QString mode;
    bool buttonEnabled = true;
};
// One entry for each load of the viewer, in order, so the size tells how many openings were
// attempted, abandoned ones included.
QList<Opening> openings;
bool abandon = false;
// A guarded pointer, because the stub reads it on each load while the chooser may already be
// destroyed; it then turns null and the entry records false instead of touching a dead button.
QPointer<QPushButton> chooserButton;

// The viewer: notes the request and closes itself once shown; `abandon` makes it give up while loading.
class ViewerStub : public platform::forms::Form {
public:
    // The request is copied at load time, since the next opening overwrites it in the shared
    // state. Unloading here ends the opening before the viewer is ever shown.
    void onLoad() override {
        const auto& s = core::shared();
        openings.append(
            {s.Report_Id, s.Report_Parameters, s.Report_Mode, chooserButton && chooserButton->isEnabled()});
        if (abandon)
            registry().unload(this);
    }
    void onActivate() override {
        // The close waits for the event loop, so the form is not unloaded inside its own
        // activation. With the form as context, the call is dropped if the form is gone by then.
        QTimer::singleShot(0, this, [this] { registry().unload(this); });
    }
};

class ReportChooserTest : public test::DbFixture {
protected:
    // The databases are created before the connection opens, and the stub takes the viewer's name,
    // so whatever opens the viewer by that name gets the stub. Both registers share one class and
    // differ only in the name they are registered under.
    void SetUp() override {
        DbFixture::SetUp();
        core::resetShared();
        openings.clear();
        abandon = false;
        createDatabases();
        core::shared().Common_Connection =
            std::make_shared<platform::db::Connection>(open(QLatin1String(platform::db::CommonDatabase)));
        reports::registerReportForms();
        registry().registerForm<ViewerStub>(QLatin1String(reports::ReportViewerName));
        registry().registerForm<RegisterStandIn>(QStringLiteral("Frm_Lista_Fact_EXP"));
        registry().registerForm<RegisterStandIn>(QStringLiteral("Frm_Lista_Intrari"));
    }
    // Discarded windows may still be waiting for a deferred delete, which a test without a running
    // event loop would not process. They are destroyed here, before the shared state and the
    // database go.
    void TearDown() override {
        registry().discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::resetShared();
        DbFixture::TearDown();
    }

    // The register loaded and shown at `key`, then its chooser loaded and shown beside it.
    reports::ReportChooser* openChooser(const char* chooser, const char* registerName,
                                        const QVariantList& key) {
        // The chooser is shown last and so is the active window when the test clicks. The row is
        // set before the register is shown, so there is no moment at which the register is visible
        // without its document.
        register_ = registry().load<RegisterStandIn>(QLatin1String(registerName));
        register_->row = documents::RegisterRow{key, false, {}};
        registry().show(register_);
        auto* window = registry().load<reports::ReportChooser>(QLatin1String(chooser));
        registry().show(window);
        chooserButton = button(window);
        return window;
    }
    static QPushButton* button(reports::ReportChooser* chooser) {
        return chooser->control<QPushButton>(QStringLiteral("Cmd_Report"));
    }
    static QStringList listed(reports::ReportChooser* chooser, int column) {
        QStringList out;
        // The list can be null when the catalogue could not be read; the loop then yields an empty
        // list rather than failing.
        const auto& list = chooser->reportCombo()->list();
        for (qsizetype i = 0; list && i < list->recordCount(); ++i)
            out << list->rowAt(i).value(column).toString();
        return out;
    }

    // Turns null when the register is destroyed, so it must not be used after the test unloads the
    // register.
    QPointer<RegisterStandIn> register_;
};

const QDate InvoiceDate(2024, 3, 4);

TEST_F(ReportChooserTest, EachChooserListsItsOwnReportsByNumberAndOpensNothingBeforeAChoice) {
    const struct {
        const char* chooser;
        const char* registerName;
        QStringList ids;
        QStringList names;
    } cases[] = {
        {"Frm_Export_Report", "Frm_Lista_Fact_EXP", {"1", "2"}, {"Factura_Export", "Packing_List"}},
        {"Frm_Intrari_Report", "Frm_Lista_Intrari", {"101", "102"}, {"Nota_Receptie", "Taxare"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chooser);
        auto* chooser = openChooser(c.chooser, c.registerName, {QStringLiteral("F1"), InvoiceDate});
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Selectie Raport"));
        // Columns are read by position: 3 is REP_ID and 0 is REP_NAME in the view's order, which
        // the end of this test pins.
        EXPECT_EQ(listed(chooser, 3), c.ids);
        EXPECT_EQ(listed(chooser, 0), c.names);
        EXPECT_EQ(chooser->reportCombo()->text(), QString());
        EXPECT_EQ(chooser->controlValue(QStringLiteral("Txt_REP_ID")).toString(), QString());
        // With no report chosen the click must do nothing at all: no request is sent, and the
        // button is not left disabled.
        button(chooser)->click();
        EXPECT_TRUE(openings.isEmpty());
        EXPECT_TRUE(button(chooser)->isEnabled());
        // Each case opens its own windows, so those of the previous one are removed first.
        registry().discardAll();
    }
    // The view gives its seven columns in order.
    const auto all =
        core::shared().Common_Connection->query(QStringLiteral("SELECT * FROM Selectie_Rapoarte"));
    QStringList columns;
    for (const auto& f : all->fields())
        columns << f.name;
    EXPECT_EQ(columns, (QStringList{"REP_NAME", "REP_DESC", "REP_DESCRIPTION", "REP_ID", "VALID",
                                    "SP_NrPar_Obligatorii", "REP_FORM"}));
    // Five reports in the catalogue, while the two choosers list two each: one report belongs to
    // neither, so the lists really are filtered.
    EXPECT_EQ(all->recordCount(), 5);
}

TEST_F(ReportChooserTest, ExportChooserOpensTheChosenReportForTheCurrentInvoiceEachTime) {
    auto* chooser =
        openChooser("Frm_Export_Report", "Frm_Lista_Fact_EXP", {QStringLiteral("EX0007"), InvoiceDate});
    // Choosing by name fills in the report's number and description from the same row of the list;
    // the number is what the viewer will receive.
    chooser->reportCombo()->setText(QStringLiteral("Packing_List"));
    EXPECT_EQ(chooser->controlValue(QStringLiteral("Txt_REP_ID")).toString(), QStringLiteral("2"));
    EXPECT_TRUE(chooser->control<QPlainTextEdit>(QStringLiteral("Txt_description"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("Lista de colisaj")));

    // The click returns only after the viewer has closed, so the checks below see both the request
    // and the button's state afterwards.
    button(chooser)->click();
    ASSERT_EQ(openings.size(), 1);
    EXPECT_EQ(openings[0].id, 2);
    EXPECT_EQ(openings[0].parameters, (QVariantList{QStringLiteral("EX0007"), InvoiceDate, QVariant()}));
    // The third parameter is an invalid value and not an empty text; the key supplies two values
    // and the report is given three.
    EXPECT_FALSE(openings[0].parameters.value(2).isValid());
    EXPECT_EQ(openings[0].mode, QStringLiteral("0"));
    EXPECT_FALSE(openings[0].buttonEnabled);   // disabled while the viewer is open
    EXPECT_TRUE(button(chooser)->isEnabled()); // enabled by the activation after it closed

    // The register moves on; the same report opens for the invoice now current.
    register_->row = documents::RegisterRow{{QStringLiteral("EX0008"), InvoiceDate.addDays(1)}, false, {}};
    button(chooser)->click();
    ASSERT_EQ(openings.size(), 2);
    EXPECT_EQ(openings[1].id, 2);
    EXPECT_EQ(openings[1].parameters,
              (QVariantList{QStringLiteral("EX0008"), InvoiceDate.addDays(1), QVariant()}));
    EXPECT_TRUE(button(chooser)->isEnabled());
}

TEST_F(ReportChooserTest, PurchaseChooserHandsTheFourKeyValuesAndEmptyOnesWithoutARow) {
    const QVariantList key{QStringLiteral("NIR-12"), InvoiceDate, InvoiceDate.addDays(2),
                           QStringLiteral("FZ01")};
    auto* chooser = openChooser("Frm_Intrari_Report", "Frm_Lista_Intrari", key);
    chooser->reportCombo()->setText(QStringLiteral("Taxare"));
    button(chooser)->click();
    ASSERT_EQ(openings.size(), 1);
    EXPECT_EQ(openings[0].id, 102);
    // All four key values are passed on in their own order, with nothing added, unlike the export
    // report's third empty parameter.
    EXPECT_EQ(openings[0].parameters, key);

    // A register without a current row, then no register at all: four empty values.
    register_->row.reset();
    button(chooser)->click();
    // With the register gone, the chooser has no one to ask for a row and must treat that like a
    // register without one. The list keeps its four places, so the report still receives the
    // number of parameters it expects.
    registry().unload(register_);
    button(chooser)->click();
    ASSERT_EQ(openings.size(), 3);
    for (int i : {1, 2})
        EXPECT_EQ(openings[i].parameters, (QVariantList{QVariant(), QVariant(), QVariant(), QVariant()}));
}

TEST_F(ReportChooserTest, AnAbandonedOpeningLeavesTheButtonDisabledUntilTheNextActivation) {
    abandon = true;
    auto* chooser =
        openChooser("Frm_Export_Report", "Frm_Lista_Fact_EXP", {QStringLiteral("EX1"), InvoiceDate});
    chooser->reportCombo()->setText(QStringLiteral("Factura_Export"));
    button(chooser)->click();
    ASSERT_EQ(openings.size(), 1);
    EXPECT_EQ(openings[0].id, 1);
    // The button is disabled before the opening and enabled again by the chooser's activation. The
    // viewer gave up before it was shown, so the chooser never lost the activation and none came
    // back to it.
    EXPECT_FALSE(button(chooser)->isEnabled());
    EXPECT_TRUE(dialogs().records().isEmpty());
    // Another window comes forward and the chooser is activated again.
    registry().activate(register_);
    registry().activate(chooser);
    EXPECT_TRUE(button(chooser)->isEnabled());
}

TEST_F(ReportChooserTest, AnUnreadableCatalogueLeavesTheListEmptyAndTheButtonIdle) {
    // Dropped after SetUp and before the chooser loads, so the failure happens while the chooser
    // reads its list.
    core::shared().Common_Connection->execute(QStringLiteral("DROP VIEW Selectie_Rapoarte"));
    auto* chooser = openChooser("Frm_Intrari_Report", "Frm_Lista_Intrari", {QStringLiteral("NIR-1")});
    EXPECT_EQ(listed(chooser, 0), QStringList());
    EXPECT_EQ(dialogs().records().size(), 1); // the database's refusal, as every window reports one
    // The name is a real report's, but with an empty list it matches no row, so there is no number
    // to open and the click does nothing.
    chooser->reportCombo()->setText(QStringLiteral("Taxare"));
    button(chooser)->click();
    EXPECT_TRUE(openings.isEmpty());
}

} // namespace chooser_test
