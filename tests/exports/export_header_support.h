#pragma once

// A window holding the export invoice header on its five pages, over the test databases with a few rows
// in each reference list and one stored invoice.
#include "core/shared_state.h"
#include "exports/export_header.h"
#include "platform/binding/binder.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/tab_pages.h"
#include "support/db_fixture.h"

#include <QCoreApplication>
#include <QDate>
#include <QEvent>

namespace qo::test {

class ExportHeaderWindow : public platform::forms::Form {
public:
    ExportHeaderWindow() {
        pages = new platform::forms::TabPages(this);
        pages->setObjectName(QStringLiteral("TabStrip1"));
        header = new exports::ExportHeader(*this, *pages);
    }

    platform::forms::TabPages* pages;
    exports::ExportHeader* header;
};

class ExportHeaderFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        dialogs().setFailureHook([](const QString& f) { ADD_FAILURE() << f.toStdString(); });
        core::resetShared();
        createDatabases();
        auto& s = core::shared();
        s.Common_Connection =
            std::make_shared<platform::db::Connection>(open(QLatin1String(platform::db::CommonDatabase)));
        s.Company_Connection = std::make_shared<platform::db::Connection>(open(QLatin1String(Company)));
        ensureTables();
        platform::forms::registry().registerForm<ExportHeaderWindow>(QStringLiteral("Frm_Antet_Export"));
        window = platform::forms::registry().load<ExportHeaderWindow>(QStringLiteral("Frm_Antet_Export"));
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        binder.reset();
        platform::forms::registry().discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::resetShared();
        DbFixture::TearDown();
    }

    platform::db::Connection& common() const { return *core::shared().Common_Connection; }
    platform::db::Connection& company() const { return *core::shared().Company_Connection; }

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

private:
    static bool exists(platform::db::Connection& db, const QString& table) {
        try {
            db.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1 = 0"));
            return true;
        } catch (const Error&) {
            return false;
        }
    }

    // The export tables as the schema has them, made here where the databases lack them.
    void ensureTables() {
        if (!exists(common(), QStringLiteral("Mod_Calcul"))) {
            createTables(common(), QStringLiteral("CREATE TABLE Mod_Calcul (Cod_Mod_Calcul CODE(2) NOT NULL "
                                                  "PRIMARY KEY, Descriere_Mod_Calcul VARCHAR(200));"));
            common().execute(
                QStringLiteral("INSERT INTO Mod_Calcul VALUES ('1', 'Unu'), ('12', 'Doisprezece'), "
                               "('2', 'Doi')"));
        }
        if (!exists(company(), QStringLiteral("Factura_Export_Antet")))
            createTables(company(), QStringLiteral(R"(CREATE TABLE Factura_Export_Antet (
    Document_Numar CODE(30) NOT NULL, Document_Data DATE NOT NULL, Data_Livrarii DATE,
    Tip_Operatiune CODE(10), Tip_Tranzactie CODE(5), Moneda CODE(3), Mod_Calcul CODE(2),
    Curs_Schimb NUMERIC(18,4), SeIncaseaza FLAG DEFAULT 0, Info_Comanda TEXT, Info_Transport TEXT,
    Info_Ambalare TEXT, Explicatii_TVA TEXT, Alte_Comentarii TEXT, Text_Standard TEXT, Nr_DVE VARCHAR(30),
    Data_DVE DATE, Nume VARCHAR(100), Functie VARCHAR(100), Vanzator VARCHAR(1000), VAT_No_Vanzator VARCHAR(30),
    Cod_Vanzator CODE(30), Cod_Tara_Vanzator CODE(2), Cod_Cumparator CODE(20), Cumparator VARCHAR(1000),
    VAT_No_Cumparator VARCHAR(30), Cod_Tara_Cumparator CODE(2), Cod_Destinatar CODE(20),
    Destinatar VARCHAR(1000), VAT_No_Destinatar VARCHAR(30), Cod_Tara_Destinatar CODE(2),
    Mod_Transport CODE(2), Cond_Livrare CODE(5), Loc_Livrare VARCHAR(100), Numar_Doc_Transport VARCHAR(50),
    AutoNumar VARCHAR(30), Nume_Delegat VARCHAR(100), Document_Delegat VARCHAR(50), Termen_Plata_Zile INTEGER,
    Info_Plata VARCHAR(200), Scutit_TVA FLAG DEFAULT 0, Proc_TVA NUMERIC(9,4), Op_Triunghiulara FLAG DEFAULT 0,
    TIP_OP_CONTA CODE(20), Adauga_desc_1 VARCHAR(100), Adauga_desc_2 VARCHAR(100), Adauga_desc_3 VARCHAR(100),
    Adauga_valoare_1 NUMERIC(18,4) DEFAULT 0, Adauga_valoare_2 NUMERIC(18,4) DEFAULT 0,
    Adauga_valoare_3 NUMERIC(18,4) DEFAULT 0, Scutit_TVA_1 FLAG DEFAULT 0, Scutit_TVA_2 FLAG DEFAULT 0,
    Scutit_TVA_3 FLAG DEFAULT 0, Scutit_TVA_4 FLAG DEFAULT 0, Scade_desc VARCHAR(100),
    Scade_valoare NUMERIC(18,4) DEFAULT 0, Inchisa FLAG NOT NULL DEFAULT 0, Anulata FLAG NOT NULL DEFAULT 0,
    PRIMARY KEY (Document_Numar, Document_Data));)"));
    }
};

} // namespace qo::test
