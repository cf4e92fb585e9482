/*
 * Registers the main window and the About box with the form registry, and a stub factory for each
 * entry of a target table. A stub builds its widgets from the entry's controls and, at load, logs
 * its requests with the values requestText() reads from the shared state. The table is empty, so
 * no stub is registered and stubbedMenuTargets() gives an empty list. Registration and that list
 * read the same table, which keeps them in step.
 */
#include "login/menu_targets.h"

#include "core/shared_state.h"
#include "login/about_window.h"
#include "login/main_window.h"
#include "platform/forms/form_registry.h"
#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qo::login {

namespace {

using K = MenuTargetStub::Kind;
using C = MenuTargetStub::Control;

// `name` is the key the stub is registered under; `requests` holds names that requestText() knows.
struct TargetEntry {
    QString name;
    QList<C> controls;
    QStringList requests;
};

const QList<TargetEntry>& targets() {
    // Every window the menu opens is built; the list stays for the next one that is not.
    static const QList<TargetEntry> entries = {};
    return entries;
}

// The parent owns the new widget. Text boxes, combo boxes and grids take no caption, so one given
// for them is dropped.
QWidget* makeControl(const C& item, QWidget* parent) {
    // Each Kind needs a case below: without one, w stays null and setObjectName() is called on a
    // null pointer.
    QWidget* w = nullptr;
    switch (item.kind) {
    case K::Button:
        w = new QPushButton(item.caption, parent);
        break;
    case K::Label:
        w = new QLabel(item.caption, parent);
        break;
    case K::Frame:
        w = new QGroupBox(item.caption, parent);
        break;
    case K::CheckBox:
        w = new QCheckBox(item.caption, parent);
        break;
    case K::TextBox:
        w = new QLineEdit(parent);
        break;
    case K::ComboBox:
        w = new QComboBox(parent);
        break;
    case K::Grid: {
        auto* grid = new QTableWidget(parent);
        // A twip is 1/1440 inch, so 11000 twips are about 7.6 inches.
        grid->setMinimumWidth(platform::ui::twipsToPixels(11000));
        w = grid;
        break;
    }
    }
    w->setObjectName(item.name);
    return w;
}

} // namespace

// Stacks the controls vertically in list order; the layout is installed on the stub itself.
MenuTargetStub::MenuTargetStub(QList<Control> controls, QStringList requests)
    : requests_(std::move(requests)) {
    auto* layout = new QVBoxLayout(this);
    for (const Control& item : controls)
        layout->addWidget(makeControl(item, this));
}

void MenuTargetStub::onLoad() {
    StubForm::onLoad();
    if (requests_.isEmpty())
        return;
    // Pairs keep the order of the request list, and a value is written as it stands, spaces
    // included. An unknown request shows up as its name followed by a bare "=".
    QStringList pairs;
    for (const QString& r : requests_)
        pairs << r + QLatin1Char('=') + requestText(r);
    platform::forms::stubLog() << objectName() + QStringLiteral(":Request ") + pairs.join(QLatin1Char(' '));
}

// Reads the shared state at the moment of the call. Flags become "True" or "False" and numbers are
// written in decimal. An unknown name gives the same empty text as an empty List_Sql, so a new
// request needs its own branch here.
QString requestText(const QString& name) {
    const core::SharedState& s = core::shared();
    auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("Nomenclature_Kind"))
        return QString::number(s.Nomenclature_Kind);
    if (is("Company_Create_Mode"))
        return s.Company_Create_Mode ? QStringLiteral("True") : QStringLiteral("False");
    if (is("List_Sql"))
        return s.List_Sql;
    if (is("Tariff_Sql"))
        return s.Tariff_Sql;
    if (is("Tariff_Has_Notes"))
        return s.Tariff_Has_Notes ? QStringLiteral("True") : QStringLiteral("False");
    if (is("Tariff_Column_Count"))
        return QString::number(s.Tariff_Column_Count);
    if (is("Tariff_Level"))
        return QString::number(s.Tariff_Level);
    if (is("Import_Model_Filter"))
        return s.Import_Model_Filter.displayText();
    if (is("Document_Mode"))
        return QString::number(s.Document_Mode);
    return {};
}

const QStringList& stubbedMenuTargets() {
    // Filled once, on the first call, so the returned reference stays good while the program runs.
    static const QStringList list = [] {
        QStringList out;
        for (const TargetEntry& t : targets())
            out << t.name;
        return out;
    }();
    return list;
}

void registerMainWindowForms() {
    auto& reg = platform::forms::registry();
    reg.registerForm<Frm_Meniu_Principal>(QLatin1String(Frm_Meniu_Principal::Name));
    reg.registerForm<FRM_About>(QLatin1String(FRM_About::Name));
    for (const TargetEntry& t : targets()) {
        // The lambda captures the entry by value, so each factory carries its own controls and
        // requests and does not refer back to the loop or the table.
        const TargetEntry item = t;
        reg.registerFactory(item.name, [item] { return new MenuTargetStub(item.controls, item.requests); });
    }
}

} // namespace qo::login
