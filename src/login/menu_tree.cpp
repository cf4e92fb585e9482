/*
 * Keeps the whole main menu as one constant tree, built on first use, and serves it in three ways:
 * lookup by control name, a flat list of commands, and a Qt menu bar. The control name ties these
 * together, being both the key of a node and the objectName of the Qt object made from it. Node
 * pointers handed out point into the static tree, so callers must not delete them. No signal is
 * connected here: the actions do nothing until the owner of the bar hooks them up.
 */
#include "login/menu_tree.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace qo::login {

namespace {

// Makes a leaf. The caption is decoded as UTF-8, the control and target as Latin-1, so only
// captions may hold characters beyond Latin-1. The target is left out for the Action items, which
// name no window.
MenuNode item(const char* caption, const char* control, OpenWay way, const char* target = "") {
    return MenuNode{
        QString::fromUtf8(caption), QString::fromLatin1(control), way, QString::fromLatin1(target), {}};
}

// The children must not be empty: isMenu() looks only at them, so a captioned menu without
// children would be listed by collect() and drawn by fill() as a command.
MenuNode menu(const char* caption, const char* control, QList<MenuNode> children) {
    return MenuNode{
        QString::fromUtf8(caption), QString::fromLatin1(control), OpenWay::None, {}, std::move(children)};
}

// A default node has an empty caption and control, which is exactly what isSeparator() tests.
MenuNode separator() {
    return MenuNode{};
}

// Order in the lists is display order. Control names have to differ by more than case, because
// findIn() stops at the first match; this is why the top menus "Ajutor_" and "Iesire_" end in an
// underscore while the items inside them are "Ajutor" and "Iesire".
QList<MenuNode> buildTree() {
    using W = OpenWay;
    // Several items share each of these three windows, so the target alone does not tell which
    // item was chosen; the control name does. Every item aimed at this first window has a row in
    // nomenclatureKindOf(), and a new one needs a row too, or its kind is 0.
    const char* nomenclature = "Frm_Actualizari_Generale";
    const char* list = "Frm_Lista_tabele";
    const char* tariff = "Frm_HS";
    return {
        menu("Achizitii    ", "IMP_Facturi_Import",
             {item("Facturi de intrare", "Facturi_Import", W::Close, "Frm_Lista_Intrari"),
              item("Vizualizare toate facturile", "IN_TOATE", W::Close, "Frm_Selectie_Intrari"),
              menu("Preluare Date Externe", "Preluare_IMP",
                   {item("Prog. Brendalo", "PRL_IN_Brend", W::Beside, "Frm_Preluare_IN_Brend"),
                    item("Alte Surse", "PRL_IN_OTHER", W::Close, "Frm_Preluare_Tampon"),
                    item("Pachete Intregi (SAP, AS 400, etc)", "PRL_IN_OTHER_TOT", W::Close,
                         "Frm_IMP_Preluare_Tampon_TOT")})}),
        menu("Livrari   ", "EXP_Facturi_Export",
             {item("Facturi de export", "FacturiExport", W::Close, "Frm_Lista_Fact_EXP"),
              item("Vizualizare toate facturile", "OUT_TOATE", W::Close, "Frm_Selectie_FactExp"),
              menu("Preluare Date Externe", "Preluare_EXP",
                   {item("Prog. Brendalo", "PRL_OUT_Brend", W::Beside, "Frm_Preluare_IN_Brend"),
                    item("Alte Surse", "PRL_OUT_OTHER", W::Close, "Frm_Preluare_Tampon"),
                    item("Pachete Intregi (SAP, AS 400, etc)", "PRL_OUT_OTHER_TOT", W::Close,
                         "Frm_EXP_Preluare_Tampon_TOT")})}),
        menu("Rapoarte   ", "Diverse",
             {menu("Intrastat", "Intrastat",
                   {item("Preluare Date", "Intrastat_Preluare", W::Close, "Frm_Intrastat_Preluare"),
                    item("Vizualizare Date", "Intrastat_Vizualizare", W::Close, "Frm_Intrastat_Selectie")}),
              item("Rapoarte Dinamice", "CautareAltele", W::Close, "Frm_Cautare_Selectie")}),
        menu("Actualizari", "ActualizariGenerale",
             {item("Curs Schimb", "Curs_Schimb", W::Close, nomenclature),
              item("Fel Operatiuni", "Actualizari_Fel_Importuri", W::Close, nomenclature),
              item("Nomenclator Articole", "Actualizari_Articole", W::Close, nomenclature),
              item("Parteneri Externi", "Actualizari_Parteneri_Externi", W::Close, nomenclature),
              item("Ambalaje", "Ambalaje", W::Close, nomenclature),
              item("Serii Facturi", "Facturi_Serii", W::Close, nomenclature),
              item("Op Contabile", "Op_Conta", W::Close, "Frm_Fel_Op_Conta"),
              item("Jurnale TVA", "Jurnale_TVA", W::Close, nomenclature), separator(),
              item("Date Firma", "DateFirma", W::Close, "Frm_Creare_Firma")}),
        menu(
            "Tabele Referinta", "IMP_Tabele_Referinta",
            {item("Tari", "Tari", W::Beside, list), item("Tari UE", "Tari_UE", W::Beside, list),
             item("Monezi", "Monezi", W::Beside, list),
             item("Cond. Livrare", "Conditii_Livrare", W::Beside, list),
             item("Mod Transport", "Mod_Transport", W::Beside, list),
             item("Natura tranzactiei", "Nat_Tranzactiei", W::Beside, list),
             item("UM Suplimentare", "UM_Supl", W::Beside, list), separator(),
             menu("Tarif vamal", "IMP_Tarif_Vamal",
                  {item("Sectiuni", "HS_1", W::Close, tariff), item("Capitole (2)", "HS_2", W::Close, tariff),
                   item("Grupe (4)", "HS_4", W::Close, tariff), item("HS (6)", "HS_6", W::Close, tariff),
                   item("Cod Vamal (8+4)", "HS_8", W::Close, tariff), separator(),
                   menu("Note Explicative", "NoteExplicative",
                        {item("Selectie Cod Vamal", "Explicativ_Selectie", W::Close, "Frm_Explicativ"),
                         item("Tot Explicativul (Html)", "Explicativ_TOT_Html", W::Action),
                         item("Tot Explicativul (PDF)", "Explicativ_TOT_PDF", W::Action)})})}),
        menu("Firme Meniu", "Meniu",
             {item("Selectare Firma", "SelectieFirma", W::Close, "Frm_Selectie_Firma"), separator(),
              item("Creare Firma Noua", "CreareFirma", W::Close, "Frm_Creare_Firma")}),
        menu("Setari", "Setari",
             {item("Setari Generale", "Setari_Generale", W::CloseModal, "Frm_Setari"),
              item("Setari Server", "SetariServer", W::Close, "Frm_Configurare"),
              item("Creare Utilizator", "CreareUtilizator", W::Close, "Frm_Users"),
              item("Denumire Rapoarte", "Rep_Description", W::Close, nomenclature), separator(),
              menu("Setare Modele Preluare", "Struct_Model_Preluare",
                   {item("Setare Noua", "Setare_Noua", W::Close, "Frm_Structura_Fisiere"),
                    item("Setare Existenta", "SetareExistenta", W::Close, "Frm_Selectie_Mod_Preluare"),
                    item("Setare Sterge", "Setare_Sterge", W::Close, "Frm_Selectie_Mod_Preluare")}),
              separator(),
              menu("Intretinere", "ReparareReindexare", {item("Reindexare", "Reindexare", W::Action)})}),
        menu("Ajutor", "Ajutor_",
             {item("Ajutor", "Ajutor", W::Action), separator(),
              item("Despre program", "Info", W::Modal, "FRM_About")}),
        menu("Iesire", "Iesire_", {item("Iesire", "Iesire", W::Action)}),
    };
}

// Searches depth first, testing a node before its children, so menus can be found as well as
// items. The result points into `nodes` and lives only as long as that list.
const MenuNode* findIn(const QList<MenuNode>& nodes, const QString& control) {
    for (const MenuNode& n : nodes) {
        // Separators have an empty control; without the first test, a search for an empty name
        // would return the first separator instead of null.
        if (!n.control.isEmpty() && n.control.compare(control, Qt::CaseInsensitive) == 0)
            return &n;
        if (const MenuNode* found = findIn(n.children, control))
            return found;
    }
    return nullptr;
}

// Appends the leaves depth first and leaves out menus and separators. Under "EXP_Facturi_Export"
// this gives FacturiExport, OUT_TOATE, PRL_OUT_Brend, PRL_OUT_OTHER and PRL_OUT_OTHER_TOT, while
// the submenu Preluare_EXP itself is skipped. The pointers refer to `nodes`, which must outlive
// `out`.
void collect(const QList<MenuNode>& nodes, QList<const MenuNode*>& out) {
    for (const MenuNode& n : nodes) {
        if (n.isMenu())
            collect(n.children, out);
        else if (!n.isSeparator())
            out << &n;
    }
}

// Adds the nodes to the menu in order and calls itself for each submenu, so the depth of the tree
// is not limited here.
void fill(QMenu* menu, const QList<MenuNode>& nodes) {
    for (const MenuNode& n : nodes) {
        if (n.isSeparator()) {
            menu->addSeparator();
        } else if (n.isMenu()) {
            QMenu* sub = menu->addMenu(n.caption);
            sub->setObjectName(n.control);
            // A submenu has two Qt objects, the QMenu and the action that opens it. The suffix
            // keeps their names apart: "Intrastat" is the menu and "Intrastat_menu" its action, so
            // no submenu action bears a plain control name.
            sub->menuAction()->setObjectName(n.control + QStringLiteral("_menu"));
            fill(sub, n.children);
        } else {
            // The menu owns the action it creates, so nothing has to be freed here.
            QAction* a = menu->addAction(n.caption);
            a->setObjectName(n.control);
        }
    }
}

} // namespace

const QList<MenuNode>& mainMenuTree() {
    // A local static is initialised once, even if threads race for the first call, and is never
    // changed afterwards; the pointers given out by the functions below rely on that.
    static const QList<MenuNode> tree = buildTree();
    return tree;
}

const MenuNode* findMenuNode(const QString& control) {
    return findIn(mainMenuTree(), control);
}

// Each call builds a new list, but the nodes it points to are the shared ones of mainMenuTree().
QList<const MenuNode*> menuCommands() {
    QList<const MenuNode*> out;
    collect(mainMenuTree(), out);
    return out;
}

// Nothing is cleared first, so a second call on the same bar would add every menu again.
void buildMenuBar(QMenuBar* bar) {
    // Top nodes become menus without being tested for their type, so each must have children; a
    // command or separator at this level would appear as an empty menu.
    for (const MenuNode& top : mainMenuTree()) {
        QMenu* m = bar->addMenu(top.caption);
        m->setObjectName(top.control);
        m->menuAction()->setObjectName(top.control + QStringLiteral("_menu"));
        fill(m, top.children);
    }
}

} // namespace qo::login
