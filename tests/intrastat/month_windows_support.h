#pragma once

// Shared set-up of the tests of the take-over and month-choice windows: a fresh server with the common
// and a company database, the company connection with a procedure registry of the test's own (the
// declaration procedures, recorded by a spy), the company "RO123", the two windows registered, and a
// stand-in of the declaration editor that records what its opener had set when it loaded and when it
// was shown.
#include "core/shared_state.h"
#include "intrastat/declaration_opener.h"
#include "intrastat/intrastat_forms.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "support/db_fixture.h"
#include "support/window_wait.h"

#include <QApplication>
#include <QLineEdit>
#include <QSet>

namespace qo::test {

// The declaration editor as its openers see it: the four key boxes. It notes the filter it found at load
// and, when shown, its boxes and whether its opener was still loaded.
class MonthEditorStandIn : public platform::forms::Form {
public:
    static inline QString filterAtLoad;
    static inline QStringList boxesAtShow;
    static inline QStringList loadedAtShow;

    MonthEditorStandIn() {
        setObjectName(QLatin1String(intrastat::DeclarationEditorName));
        for (const char* name : {"TXT_Tip", "TXT_CodFiscal", "TXT_Anul", "TXT_Luna"})
            (new QLineEdit(this))->setObjectName(QLatin1String(name));
    }
    void onLoad() override { filterAtLoad = core::shared().Intrastat_Filter.displayText(); }
    void onActivate() override {
        boxesAtShow.clear();
        for (const char* name : {"TXT_Tip", "TXT_CodFiscal", "TXT_Anul", "TXT_Luna"})
            boxesAtShow << controlValue(QLatin1String(name)).toString();
        loadedAtShow.clear();
        for (auto* form : platform::forms::registry().loaded())
            loadedAtShow << form->objectName();
    }
    static void forget() {
        filterAtLoad.clear();
        boxesAtShow.clear();
        loadedAtShow.clear();
    }
};

class MonthWindowsTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        core::resetShared();
        intrastat::registerIntrastatForms();
        platform::forms::registry().registerForm<MonthEditorStandIn>(
            QLatin1String(intrastat::DeclarationEditorName));
        MonthEditorStandIn::forget();
        createDatabases();
        auto& s = core::shared();
        s.Company_Connection = std::make_shared<platform::db::Connection>(open(QLatin1String(Company)));
        s.Company_Connection->setProcedures(procedures_);
        s.Company_Fiscal_Code = QStringLiteral("RO123");
        registerProcedures();
        spy_ = std::make_unique<platform::db::ProcedureSpy>(*procedures_);
    }
    void TearDown() override {
        spy_.reset();
        discardWindows();
        core::resetShared();
        DbFixture::TearDown();
    }

    // The declaration procedures under their names: the check answers from `existing_` ("I|2024|5"), the
    // take-overs do nothing but may fail with `takeOverFailure_`.
    void registerProcedures() {
        using namespace platform::db;
        const auto text = [](const char* name, int size) {
            return ProcedureParameter{QLatin1String(name), ado::VarChar, ParameterDirection::In, size};
        };
        const QList<ProcedureParameter> key = {text("@Tip", 1), text("@Cod_Fiscal", 20), text("@Anul", 4),
                                               text("@Luna", 2)};
        procedures_->registerProcedure(
            QStringLiteral("Intrastat_Verifica_Existenta"),
            {key + QList<ProcedureParameter>{{QStringLiteral("@Exista"), ado::Boolean,
                                              ParameterDirection::Out}},
             false},
            [this](ProcedureContext& ctx) {
                const QString month = ctx.in(1).toString() + QLatin1Char('|') + ctx.in(3).toString() +
                                      QLatin1Char('|') + ctx.in(4).toString();
                ctx.setOut(5, existing_.contains(month) ? 1 : 0);
            });
        for (const char* name : {"Intrastat_I", "Intrastat_O"})
            procedures_->registerProcedure(QLatin1String(name), {key, true}, [this](ProcedureContext& ctx) {
                if (!takeOverFailure_.isEmpty())
                    ctx.fail(takeOverFailure_);
            });
    }

    platform::db::Connection& company() const { return *core::shared().Company_Connection; }

    // The calls of one procedure, each as its four inputs joined by "|".
    QStringList callsOf(const char* name) const {
        QStringList out;
        for (const auto& call : spy_->callsOf(QLatin1String(name))) {
            QStringList inputs;
            for (int i = 1; i <= 4; ++i)
                inputs << call.inputs.value(i).toString();
            out << inputs.join(QLatin1Char('|'));
        }
        return out;
    }
    static platform::forms::Form* loaded(const char* name) {
        return platform::forms::registry().find(QLatin1String(name));
    }

    std::shared_ptr<platform::db::ProcedureRegistry> procedures_ =
        std::make_shared<platform::db::ProcedureRegistry>();
    std::unique_ptr<platform::db::ProcedureSpy> spy_;
    QSet<QString> existing_;
    QString takeOverFailure_;
};

} // namespace qo::test
