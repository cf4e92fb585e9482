#pragma once

// Shared set-up of the main-window tests: a fresh program folder and recorder (Fixture), the main
// window's forms registered, the shared state of a logged-in user, and an empty registry afterwards.
#include "core/shared_state.h"
#include "login/main_window.h"
#include "login/menu_targets.h"
#include "login/program_end.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "support/db_fixture.h"
#include "support/window_wait.h"

#include <QCoreApplication>
#include <QTest>

namespace qo::test {

template <class Base> class MainWindowTestBase : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        core::resetShared();
        core::SharedState& s = core::shared();
        s.Company_Name = QStringLiteral("Alfa Trading SRL");
        s.Server_Name = QStringLiteral("(local)");
        s.Login_User_Name = QStringLiteral("ana");
        s.Work_Area_Height = 9000;
        s.Work_Area_Width = 12000;
        s.Menu_Color = 0xC0FFFF;
        login::registerMainWindowForms();
        // The menu's own stand-in for the nomenclature editor, which records the kind it is asked for.
        platform::forms::registry().registerFactory(QStringLiteral("Frm_Actualizari_Generale"), [] {
            return new login::MenuTargetStub({}, {QStringLiteral("Nomenclature_Kind")});
        });
        platform::forms::registerStubForm(QStringLiteral("Frm_Fel_Op_Conta"));
        // The package imports' stand-ins, which record the structure filter they are opened with.
        for (const char* name : {"Frm_IMP_Preluare_Tampon_TOT", "Frm_EXP_Preluare_Tampon_TOT"})
            platform::forms::registry().registerFactory(QLatin1String(name), [] {
                return new login::MenuTargetStub({}, {QStringLiteral("Import_Model_Filter")});
            });
        // The company window's stand-in: the controls the menu writes and the mode it is asked for.
        platform::forms::registry().registerFactory(QStringLiteral("Frm_Creare_Firma"), [] {
            using K = login::MenuTargetStub::Kind;
            QList<login::MenuTargetStub::Control> controls;
            for (const char* box : {"NumeBazaDeDate", "FisierBazaDeDate", "Txt_SA", "Txt_Sa_Pass"})
                controls.append({QLatin1String(box), K::TextBox, {}});
            for (const char* label : {"Label15", "Label16", "Label17"})
                controls.append({QLatin1String(label), K::Label, {}});
            controls.append({QStringLiteral("UseWinNT"), K::CheckBox, {}});
            controls.append({QStringLiteral("CmdCreazaFirma"), K::Button, {}});
            controls.append({QStringLiteral("CmdRetine"), K::Button, {}});
            return new login::MenuTargetStub(controls, {QStringLiteral("Company_Create_Mode")});
        });
        // The administration windows are real ones; the menu's tests open stand-ins of their own.
        platform::forms::registerStubForm(QStringLiteral("Frm_Users"));
        // The list window and the tariff browser with the controls the menu writes, and their requests.
        using Kind = login::MenuTargetStub::Kind;
        // The take-over window with the buttons and the frame the menu shows by mode.
        platform::forms::registry().registerFactory(QStringLiteral("Frm_Preluare_IN_Brend"), [] {
            return new login::MenuTargetStub(
                {{QStringLiteral("CmdPreluare_IN"), Kind::Button, {}},
                 {QStringLiteral("CmdPreluare_OUT"), Kind::Button, {}},
                 {QStringLiteral("Frame1"), Kind::Frame, QStringLiteral("Sursa preluare facturi export")}},
                {});
        });
        platform::forms::registry().registerFactory(QStringLiteral("Frm_Lista_tabele"), [] {
            return new login::MenuTargetStub({{QStringLiteral("ListaDate"), Kind::Grid, {}}},
                                             {QStringLiteral("List_Sql")});
        });
        platform::forms::registry().registerFactory(QStringLiteral("Frm_HS"), [] {
            return new login::MenuTargetStub(
                {{QStringLiteral("Grid_HS"), Kind::Grid, {}}, {QStringLiteral("CmdLink"), Kind::Button, {}}},
                {QStringLiteral("Tariff_Sql"), QStringLiteral("Tariff_Has_Notes"),
                 QStringLiteral("Tariff_Column_Count"), QStringLiteral("Tariff_Level")});
        });
        platform::forms::registerStubForm(QStringLiteral("Frm_Explicativ"));
        // The purchase register is a real window; the menu's tests open a stand-in of their own.
        platform::forms::registry().registerFactory(QStringLiteral("Frm_Lista_Intrari"),
                                                    [] { return new login::MenuTargetStub({}, {}); });
        platform::forms::registry().registerFactory(QStringLiteral("Frm_Lista_Fact_EXP"),
                                                    [] { return new login::MenuTargetStub({}, {}); });
        // The month pickers of the period line views are real windows; the menu writes nothing into them.
        platform::forms::registerStubForm(QStringLiteral("Frm_Selectie_Intrari"));
        platform::forms::registerStubForm(QStringLiteral("Frm_Selectie_FactExp"));
        // The declaration windows are real ones; the menu's tests open stand-ins with the controls it writes.
        platform::forms::registry().registerFactory(QStringLiteral("Frm_Intrastat_Preluare"),
                                                    [] { return new login::MenuTargetStub({}, {}); });
        platform::forms::registry().registerFactory(QStringLiteral("Frm_Intrastat_Selectie"), [] {
            return new login::MenuTargetStub({{QStringLiteral("Cmd_Print"), Kind::Button, {}},
                                              {QStringLiteral("Cmd_Open"), Kind::Button, {}},
                                              {QStringLiteral("Cmd_File"), Kind::Button, {}},
                                              {QStringLiteral("Cumul"), Kind::CheckBox, {}}},
                                             {});
        });
        // The query builder is a real window; the menu's tests open a stand-in with the combo it writes.
        platform::forms::registry().registerFactory(QStringLiteral("Frm_Cautare_Selectie"), [] {
            return new login::MenuTargetStub({{QStringLiteral("Cmb_Tabele"), Kind::ComboBox, {}}}, {});
        });
        // The import structure editor is a real window; the menu's tests open a stand-in recording its
        // requests.
        platform::forms::registry().registerFactory(QStringLiteral("Frm_Structura_Fisiere"), [] {
            return new login::MenuTargetStub(
                {}, {QStringLiteral("Document_Mode"), QStringLiteral("Import_Model_Filter")});
        });
        // The reading window too, recording the structures it is asked to offer.
        platform::forms::registry().registerFactory(QStringLiteral("Frm_Preluare_Tampon"), [] {
            return new login::MenuTargetStub({}, {QStringLiteral("Import_Model_Filter")});
        });
        // The structure chooser too, with the two buttons the menu shows one of.
        platform::forms::registry().registerFactory(QStringLiteral("Frm_Selectie_Mod_Preluare"), [] {
            return new login::MenuTargetStub(
                {{QStringLiteral("CmdSterge"), Kind::Button, QStringLiteral("Sterge Fisa")},
                 {QStringLiteral("CmdModifica"), Kind::Button, QStringLiteral("Modifica")}},
                {});
        });
        platform::forms::stubLog().clear();
        ends_ = 0;
        login::setProgramEnd([this] { ++ends_; });
    }
    void TearDown() override {
        login::setProgramEnd({});
        test::discardWindows();
        core::resetShared();
        Base::TearDown();
    }

    login::Frm_Meniu_Principal* loadMain() {
        auto* main = platform::forms::registry().load<login::Frm_Meniu_Principal>(
            QLatin1String(login::Frm_Meniu_Principal::Name));
        return main;
    }

    // The stub log since the last call, one line.
    std::string takeLog() {
        const QString log = platform::forms::stubLog().join(QStringLiteral(" | "));
        platform::forms::stubLog().clear();
        return log.toStdString();
    }

    int ends_ = 0;
};

using MainWindowTest = MainWindowTestBase<Fixture>;
using MainWindowDbTest = MainWindowTestBase<DbFixture>;

} // namespace qo::test
