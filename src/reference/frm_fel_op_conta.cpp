#include "reference/frm_fel_op_conta.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "platform/core/go_on.h"
#include "platform/db/connection.h"
#include "platform/db/header_lines.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid.h"
#include "platform/ui/colors.h"

#include <QFrame>
#include <QLabel>

namespace qo::reference {

namespace dialogs = platform::dialogs;
namespace look = platform::forms::look;
using platform::grid::Grid;
using platform::grid::GridColumn;

namespace {

constexpr quint32 TitleBack = qo::platform::ui::ole::Peach;
constexpr int VatFlagColumn = 3;
constexpr int JournalColumn = 4;

GridColumn column(const char* field, const char* caption, int widthTwips, Qt::Alignment alignment,
                  bool mandatory) {
    GridColumn c = GridColumn::forField(QLatin1String(field), QLatin1String(caption), widthTwips);
    c.alignment = alignment | Qt::AlignVCenter;
    if (mandatory)
        c.captionColor = platform::ui::ole::Blue;
    return c;
}

} // namespace

Frm_Fel_Op_Conta::Frm_Fel_Op_Conta() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Fel Operatiuni Contabile - Matrice Inregistrari"));
    buildControls();
    hookGrids();
}

Frm_Fel_Op_Conta::~Frm_Fel_Op_Conta() = default;

void Frm_Fel_Op_Conta::buildControls() {
    look::place(this, 0, 0, 11880, 8520);
    auto title = [this](const char* name, const QString& text) {
        QLabel* l = look::label(this, name, text, true);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        look::setColors(l, TitleBack);
        return l;
    };
    Label1 = title("Label1", QStringLiteral("OPERATIUNI CONTABILE"));
    Label2 = title("Label2", QStringLiteral("MATRICE OPERATIUNI CONTABILE"));
    GridAntet = new Grid(this);
    GridAntet->setObjectName(QStringLiteral("GridAntet"));
    GridContinut = new Grid(this);
    GridContinut->setObjectName(QStringLiteral("GridContinut"));
    look::place(Label1, 120, 120, 11640, 285);
    look::place(GridAntet, 120, 405, 11640, 3615);
    look::place(Label2, 120, 4140, 11640, 285);
    look::place(GridContinut, 120, 4425, 11640, 3975);
    declareControls({QStringLiteral("GridAntet"), QStringLiteral("GridContinut")});
}

void Frm_Fel_Op_Conta::hookGrids() {
    auto askDelete = [](bool& cancel) {
        cancel = dialogs::msgBox(QStringLiteral("Stergeti inregistrarea ?"), dialogs::Buttons::YesNoCancel,
                                 dialogs::Icon::Question) != dialogs::Answer::Yes;
    };
    for (Grid* g : {GridAntet, GridContinut}) {
        auto& e = g->events();
        e.beforeDelete = askDelete;
        // Both grids cancel the kind being edited with their second Esc.
        e.keyDown = [this, g](int& keyCode, int) {
            core::Grid_Escape_Key(*g, Operation_Recordset ? Operation_Recordset->parent().get() : nullptr,
                                  keyCode);
        };
        e.error = [this, g](int dataError, const QString& text, int& response) {
            core::Report_Grid_Error(this, *g, dataError, text, response);
        };
    }
    // The kind being edited is written before the focus goes on, so that its entries can refer to it.
    GridAntet->events().lostFocus = [this] { GridAntet->commitRow(); };
    GridContinut->events().beforeColUpdate = [this](int col, const QVariant&, bool& cancel) {
        if (col == JournalColumn && !core::List_Value_Accepted(*GridContinut, DropDown_Jurnal_TVA))
            cancel = true;
    };
    GridContinut->events().beforeUpdate = [this](bool&) { goOn([this] { defaultVatFlag(); }); };
}

void Frm_Fel_Op_Conta::onLoad() {
    setWindowState(windowState() | Qt::WindowMaximized);
    openOperations();
    if (Operation_Recordset) {
        GridContinut->setRecordset(Operation_Recordset->child());
        GridAntet->setRecordset(Operation_Recordset->parent());
    }
    platform::forms::yieldOnce();
    goOn([this] { Format_Operation_Grid(); });
    goOn([this] { Format_Operation_Lines_Grid(); });
}

void Frm_Fel_Op_Conta::openOperations() {
    goOn([this] {
        auto connection = std::make_unique<platform::db::Connection>();
        connection->open(core::shared().Common_Connection_Descriptor);
        Operation_Connection = std::move(connection);
    });
    if (!Operation_Connection)
        return;
    goOn([this] {
        Operation_Recordset = platform::db::HeaderLines::open(
            *Operation_Connection, {QStringLiteral("SELECT * FROM OP_CONTA"), {}},
            {QStringLiteral("SELECT * FROM OP_CONTA_DETALIU"), {}, {}},
            {{QStringLiteral("OP_CONTA"), QStringLiteral("OP_CONTA_DETALIU")}});
    });
    if (!Operation_Recordset)
        return;
    // No kind yet: the kinds grid starts on a new row ready to be typed.
    goOn([this] {
        const auto& kinds = Operation_Recordset->parent();
        if (kinds->recordCount() <= 0)
            kinds->addNew();
    });
}

void Frm_Fel_Op_Conta::onUnload() {
    GridAntet->setRecordset(nullptr);
    GridContinut->setRecordset(nullptr);
    if (Operation_Connection) {
        Operation_Connection->close();
        Operation_Connection.reset();
    }
    Operation_Recordset.reset();
    DropDown_Jurnal_TVA.reset();
}

void Frm_Fel_Op_Conta::setUpGrid(Grid* grid) {
    grid->setHeadingsBold(true);
    grid->setAllowAddNew(true);
    grid->setAllowUpdate(true);
    grid->setAllowDelete(true);
    core::Apply_Grid_Colors(*grid);
}

void Frm_Fel_Op_Conta::Format_Operation_Grid() {
    goOn([this] {
        const auto& common = core::shared().Common_Connection;
        if (!common)
            return;
        auto journals =
            common->query(QStringLiteral("SELECT * FROM Jurnale_TVA ORDER BY Vanzari, Cod_Jurnal"));
        journals->setReadOnly();
        DropDown_Jurnal_TVA = std::move(journals);
    });
    setUpGrid(GridAntet);
    GridAntet->setHeadingLines(2); // "Codificare Operatiune" does not fit its column on one line
    GridAntet->setColumns({column("OP_CONTA", "Codificare Operatiune", 1500, Qt::AlignLeft, true),
                           column("Descriere_generala", "Descriere", 5000, Qt::AlignLeft, false)});
}

void Frm_Fel_Op_Conta::Format_Operation_Lines_Grid() {
    setUpGrid(GridContinut);
    const auto& entries = GridContinut->recordset();
    auto field = [&entries](int index) {
        return entries && index < entries->fieldCount() ? entries->field(index).name : QString();
    };
    GridColumn link = GridColumn::forField(field(0), {}, 0);
    link.visible = false;
    link.locked = true;
    GridColumn debit = GridColumn::forField(field(1), QStringLiteral("Cont debitor"), 1800);
    GridColumn credit = GridColumn::forField(field(2), QStringLiteral("Cont Creditor"), 1800);
    GridColumn vat = GridColumn::forField(field(3), QStringLiteral("Op. TVA"), 1500);
    vat.checkBox = true;
    GridColumn journal = GridColumn::forField(field(4), QStringLiteral("Jurnal TVA"), 2000);
    for (GridColumn* c : {&debit, &credit, &vat, &journal}) {
        c->alignment = Qt::AlignCenter;
        c->captionColor = platform::ui::ole::Blue;
    }
    if (const auto& list = DropDown_Jurnal_TVA) {
        journal.dropDown = list;
        for (int f = 0; f < list->fieldCount(); ++f) {
            GridColumn c = GridColumn::forField(list->field(f).name, {}, f == 0 ? 1000 : 3500);
            c.caption = f == 0 ? QStringLiteral("COD") : f == 1 ? QStringLiteral("DESCRIERE") : QString();
            c.visible = f < 2;
            journal.dropDownColumns.append(c);
        }
    }
    GridContinut->setColumns({link, debit, credit, vat, journal});
}

void Frm_Fel_Op_Conta::defaultVatFlag() {
    const auto& entries = GridContinut->recordset();
    if (!entries || entries->bof() || entries->eof())
        return;
    const QVariant flag = entries->value(VatFlagColumn);
    if (flag.isNull() || !flag.isValid())
        entries->setValue(VatFlagColumn, core::Value_Or_Default(flag, 0));
}

void registerOperationKindsForm() {
    platform::forms::registry().registerForm<Frm_Fel_Op_Conta>(QLatin1String(Frm_Fel_Op_Conta::Name));
}

} // namespace qo::reference
