/*
 * Lets the real RegisterCommands run against a real database but with light windows around them.
 * SetUp opens the session, attaches the purchase procedures and registers the substitute forms; a
 * test then writes documents, calls openRegister and runs commands on the row it made current.
 * That order matters, because the fake register runs its query once, on loading, and sees later
 * changes only through Refresh_Register. The commands learn the row and captions from the
 * register's context interface, while the connection, the mode and the document filter pass
 * through the shared state.
 */
#pragma once

// The purchase register's document commands under test: a company database with purchase documents, a
// register that reads them from Lista_Intrari as the real one does, and stand-ins for the windows the
// commands open.
#include "core/shared_state.h"
#include "documents/register_support.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "purchases/purchase_forms.h"
#include "purchases/register_commands.h"
#include "server/purchase_procedures.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qo::test {

using platform::forms::Form;
using platform::forms::registry;

// The register as the commands see it: its rows read from Lista_Intrari, one of them current.
class FakeCommandRegister : public Form, public documents::RegisterCommandsContext {
public:
    // The other methods read these columns by index, 0 to 5, so the select list and those indexes
    // must change together. The fixed order keeps row positions meaningful after a requery.
    void onLoad() override {
        rows = core::shared().Company_Connection->query(QStringLiteral(
            "SELECT Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, "
            "Incoterms_COD, Validat FROM Lista_Intrari ORDER BY Document_Numar, Cod_Furnizor"));
    }

    // Makes the row of that document current; false when the list has none.
    bool select(const QString& number, const QString& supplier) {
        for (qsizetype i = 0; i < rows->recordCount(); ++i) {
            const auto row = rows->rowAt(i);
            // The number alone is not enough, since two suppliers may use the same one. When
            // nothing matches, the previous position stays as it was.
            if (row.value(0).toString() == number && row.value(3).toString() == supplier) {
                position = i;
                return true;
            }
        }
        return false;
    }

    bool isPurchaseRegister() const override { return true; }
    std::optional<documents::RegisterRow> currentRegisterRow() const override {
        if (position < 0)
            return std::nullopt;
        const auto row = rows->rowAt(position);
        // The first four columns form the key, in the order the real register uses. The flag and
        // the terms then come from columns 5 and 4, the reverse of their order in the query.
        return documents::RegisterRow{{row.value(0), row.value(1), row.value(2), row.value(3)},
                                      platform::values::flag(row.value(5)),
                                      row.value(4).toString()};
    }
    QVariant currentColumnValue(int column) const override {
        return position < 0 ? QVariant() : rows->rowAt(position).value(column);
    }
    // Covers just the four key fields, whose captions appear in the messages about missing values;
    // another field gives an empty text.
    QString columnCaption(const QString& field) const override {
        static const QHash<QString, QString> captions{
            {QStringLiteral("Document_Numar"), QStringLiteral("Doc Numar")},
            {QStringLiteral("Document_Data"), QStringLiteral("Doc Data")},
            {QStringLiteral("Document_Intern_Data"), QStringLiteral("Receptie Data")},
            {QStringLiteral("Cod_Furnizor"), QStringLiteral("Cod Furnizor")}};
        return captions.value(field);
    }
    void Refresh_Register() override {
        ++refreshes;
        rows->requery();
        // The place is kept by index, not by document. With position 1 of two rows and one row
        // deleted, 1 >= 1 holds and no row is current afterwards.
        if (position >= rows->recordCount())
            position = -1;
    }
    Form* registerWindow() override { return this; }

    // Null until onLoad has run, so the register must be loaded through the registry before a row
    // is selected or refreshed.
    std::shared_ptr<platform::db::Recordset> rows;
    // Counts from 0; -1 means that no row is current, which is also the state after opening
    // without a document.
    qsizetype position = -1;
    int refreshes = 0;
};

// The additional-cost dialog as its opener sees it: the labels and the two buttons it writes, and the
// register it hands over.
class CostDialogStandIn : public Form, public documents::RegisterReadingDialog {
public:
    // The controls are found by object name, so these names must match the ones the commands write
    // to. Their parent is the dialog, which deletes them with itself.
    CostDialogStandIn() {
        auto* layout = new QVBoxLayout(this);
        for (const char* name : {"Label2", "Label3", "Lbl_Atentionare"}) {
            auto* label = new QLabel(this);
            label->setObjectName(QLatin1String(name));
            layout->addWidget(label);
        }
        for (const char* name : {"CmdCalculeazaIMP", "CmdCalculeazaEXP"}) {
            auto* button = new QPushButton(this);
            button->setObjectName(QLatin1String(name));
            layout->addWidget(button);
        }
    }
    void readRegister(Form* registerWindow) override { reader = registerWindow; }

    // Turns null if the register is destroyed first, where a plain pointer would dangle.
    QPointer<Form> reader;
};

class RegisterCommandsTest : public SessionFixture {
protected:
    static constexpr const char* Editor = "Frm_INTRARI";
    static constexpr const char* Taxation = "Frm_INTRARI_Taxare";
    static constexpr const char* CostDialog = "Frm_CalculeazaValuta";
    static constexpr const char* ReportChooser = "Frm_Intrari_Report";

    void SetUp() override {
        SessionFixture::SetUp();
        // The stub log outlives a single test, so earlier entries would otherwise satisfy a later
        // check.
        platform::forms::stubLog().clear();
        openSession();
        auto& s = core::shared();
        // The connection gets the shared registry first and the procedures are added to that same
        // object afterwards.
        s.Company_Connection->setProcedures(procedures);
        server::registerPurchaseProcedures(*procedures);

        // The real forms are registered first and the substitutes after them, so that the later
        // registration under the same name is the one loaded.
        purchases::registerPurchaseForms();
        // The report chooser comes with the reports: a stub here.
        for (const char* name : {"Frm_Meniu_Principal", Editor, Taxation, "Frm_Nomenclator", ReportChooser})
            platform::forms::registerStubForm(QLatin1String(name));
        registry().registerForm<FakeCommandRegister>(QStringLiteral("Frm_Lista_Intrari"));
        registry().registerForm<CostDialogStandIn>(QLatin1String(CostDialog));
    }
    void TearDown() override {
        // The commands were built on the register, so they are dropped before the base teardown
        // takes the windows away.
        commands.reset();
        SessionFixture::TearDown();
    }

    // A document of 05.02.2024 received 07.02.2024, with two lines.
    void addDocument(const QString& number, const QString& supplier,
                     const QString& terms = QStringLiteral("CIF"), int validated = 0) {
        // The dates are the same for every document, so only number and supplier tell two of them
        // apart. The lines repeat the header's four key values and take positions 1 and 2.
        company().execute(QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, "
                                         "Document_Intern_Data, Cod_Furnizor, Incoterms_COD, Validat) "
                                         "VALUES (?, ?, ?, ?, ?, ?)"),
                          {number, DocDate, ReceptionDate, supplier, terms, validated});
        for (int position : {1, 2})
            company().execute(
                QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                               "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cantitate) "
                               "VALUES (?, ?, ?, ?, ?, 1)"),
                {number, DocDate, ReceptionDate, supplier, position});
    }

    // Opens the register (after the documents are written) with that document current, or none.
    FakeCommandRegister& openRegister(const QString& number = {}, const QString& supplier = {}) {
        // The main window is loaded too, so a test can check that commands closing other windows
        // leave it alone.
        registry().load(QStringLiteral("Frm_Meniu_Principal"));
        register_ = registry().load<FakeCommandRegister>(QStringLiteral("Frm_Lista_Intrari"));
        if (!number.isEmpty()) {
            // A document that is not found fails the test but does not stop it; the register is
            // still returned, with no current row.
            EXPECT_TRUE(register_->select(number, supplier)) << number.toStdString();
        }
        commands = std::make_unique<purchases::RegisterCommands>(*register_);
        return *register_;
    }

    // Rows of the header (or lines) table of a document, read on a connection of their own.
    qint64 count(const char* table, const QString& number, const QString& supplier) const {
        // A separate connection reads what is in the database itself. The table name cannot be
        // bound and is put into the text, so it must be a literal of the test; the key values are
        // bound.
        auto other = open(QLatin1String(Company));
        return other
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Document_Numar = ? AND Cod_Furnizor = ?")
                        .arg(QLatin1String(table)),
                    {number, supplier})
            .toLongLong();
    }

    static bool isLoaded(const char* name) { return registry().find(QLatin1String(name)) != nullptr; }

    // The tests spell these dates out in their expected texts, as 05.02.2024 and 2024-02-05, so
    // both places must change together.
    static inline const QDate DocDate{2024, 2, 5};
    static inline const QDate ReceptionDate{2024, 2, 7};

    std::shared_ptr<platform::db::ProcedureRegistry> procedures =
        std::make_shared<platform::db::ProcedureRegistry>();
    // Set by openRegister and not owned here; the window belongs to the form registry.
    FakeCommandRegister* register_ = nullptr;
    std::unique_ptr<purchases::RegisterCommands> commands;
};

} // namespace qo::test
