#pragma once

// Shared set-up of the login tests: a fresh server (DbFixture), the login windows registered with a
// main window that only carries its three labels, shipped images built from the scripts, and an empty
// registry and shared state afterwards.
#include "core/shared_state.h"
#include "login/engine_setup.h"
#include "login/login_forms.h"
#include "login/login_logic.h"
#include "login/program_end.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "server/server.h"
#include "support/db_fixture.h"
#include "support/window_wait.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace qo::test {

// The main window as the login sees it: three labels it writes.
class MainWindowDouble : public platform::forms::StubForm {
    Q_OBJECT
public:
    MainWindowDouble() {
        for (const char* name : {"Label1", "Label2", "Label3"})
            (new QLabel(this))->setObjectName(QLatin1String(name));
    }
    QString caption(const char* name) const { return control<QLabel>(QLatin1String(name))->text(); }
};

struct ShippedCompany {
    QString fiscalCode;
    QString name;
    QString database;
    bool fileShipped = true;
};

class LoginTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        core::resetShared();
        login::registerLoginForms();
        platform::forms::registry().registerForm<MainWindowDouble>(QLatin1String(login::MainWindowForm));
        platform::forms::stubLog().clear();
        login::setProgramEnd([this] { ++programEnds_; });
    }
    void TearDown() override {
        discardWindows();
        core::resetShared();
        login::setProgramEnd({});
        login::setEngineVersionSource({});
        DbFixture::TearDown();
    }

    // The shipped data files in <program folder>/Database: the common database listing `companies`
    // (after the template's row, unless `templateRow` is false) and a copy of the template for each
    // company whose file is shipped.
    void shipImages(const QList<ShippedCompany>& companies, bool templateRow = true) {
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        server::Server s(platform::db::ConnectionDescriptor::osAccount(work.path(), QString()));
        s.createDatabase(QStringLiteral("Rizor_Udirorore"));
        s.createDatabase(QStringLiteral("QO_Etalon"));
        {
            platform::db::Connection c = s.open(QStringLiteral("Rizor_Udirorore"));
            if (!templateRow)
                c.execute(QStringLiteral("DELETE FROM Firme"));
            for (const ShippedCompany& company : companies)
                c.execute(QStringLiteral(
                              "INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES (?, ?, ?)"),
                          {company.fiscalCode, company.name, company.database});
        }
        for (const char* name : {"Rizor_Udirorore", "QO_Etalon"})
            s.open(QLatin1String(name)).executeScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
        const QString folder = programFolder() + QStringLiteral("/Database/");
        ASSERT_TRUE(QFile::copy(work.path() + QStringLiteral("/Rizor_Udirorore.db"),
                                folder + QStringLiteral("Rizor_Udirorore_Data.mdf")));
        QStringList files{QStringLiteral("QO_Etalon")};
        for (const ShippedCompany& company : companies)
            if (company.fileShipped)
                files << company.database;
        for (const QString& file : files)
            ASSERT_TRUE(QFile::copy(work.path() + QStringLiteral("/QO_Etalon.db"),
                                    folder + file + QStringLiteral("_Data.mdf")));
    }

    // Companies written straight into Firme of an existing common database.
    void addCompany(const QString& fiscalCode, const QString& name, const QString& database) {
        open(QLatin1String(platform::db::CommonDatabase))
            .execute(
                QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES (?, ?, ?)"),
                {fiscalCode, name, database});
    }

    platform::forms::Form* showForm(const char* name) {
        auto& forms = platform::forms::registry();
        platform::forms::Form* form = forms.load(QLatin1String(name));
        if (form) {
            forms.show(form);
            QApplication::processEvents();
        }
        return form;
    }

    QStringList loadedNames() const {
        QStringList names;
        for (platform::forms::Form* f : platform::forms::registry().loaded())
            names << f->objectName();
        return names;
    }

    int programEnds_ = 0;
};

} // namespace qo::test
