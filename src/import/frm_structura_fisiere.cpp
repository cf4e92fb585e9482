/*
 * Lets the user edit one import structure, with a grid of column rows tied to its header row by
 * the structure name. onLoad opens the header, loads the column rows, fills the fixed lists and
 * then binds the boxes. The kind in TipFisier decides which right-hand boxes show, and kind and
 * structure together decide whether the grid shows character positions. Entering the grid or
 * pressing CmdUpdate goes through saveHeader, which also reloads the column rows after a rename.
 * Table_List and Column_List are fetched on the way into the grid and its destination column, and
 * applyColumns then rebuilds the column layout around them.
 */
#include "import/frm_structura_fisiere.h"

#include "core/error_text.h"
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "core/window_helpers.h"
#include "import/structure_editor.h"
#include "platform/binding/binder.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/grid/grid.h"
#include "platform/ui/colors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qo::import {

namespace dialogs = platform::dialogs;
namespace look = platform::forms::look;
namespace st = structure;
using platform::grid::Grid;
using platform::grid::GridColumn;

namespace {

// These are design units, which look::place and look::pixels turn into pixels. A label starts 2040
// units left of its field on both sides (2160 - 120 and 6600 - 4560).
constexpr int LabelLeft = 120;
constexpr int FieldLeft = 2160;
constexpr int RightLabelLeft = 4560;
constexpr int RightFieldLeft = 6600;
constexpr int FieldWidth = 1935;
constexpr int WideWidth = 6255;
constexpr int LocationTop = 2880;

QString textOf(const QVariant& value) {
    return core::Value_Or_Default(value, QString()).toString();
}

} // namespace

Frm_Structura_Fisiere::Frm_Structura_Fisiere() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Setare preluare fisiere"));
    buildControls();
    hookGrid();
}

Frm_Structura_Fisiere::~Frm_Structura_Fisiere() = default;

// The box takes text outside its list, and NoInsert keeps such text from being added to the list
// on Enter.
QComboBox* Frm_Structura_Fisiere::combo(const char* name, int left, int top, int width) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    look::place(box, left, top, width, 315);
    return box;
}

QLineEdit* Frm_Structura_Fisiere::textBox(const char* name, int left, int top, int width) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    look::place(box, left, top, width, 285);
    return box;
}

// The label is placed from the control's present geometry, so the control must have been placed
// before. Entering it in captions_ is what lets setShown and placeRight treat a box and its label
// as one.
QLabel* Frm_Structura_Fisiere::caption(QWidget* control, const QString& text) {
    const QByteArray name = "Lbl" + control->objectName().toLatin1();
    QLabel* l = look::label(this, name.constData(), text, true);
    const QRect r = control->geometry();
    l->setGeometry(r.x() - look::pixels(FieldLeft - LabelLeft, 0).width(), r.y(),
                   look::pixels(1935, 0).width(), r.height());
    captions_.insert(control, l);
    return l;
}

// Boxes of different kinds share the same places on the right: Structura, WorkSheetName and
// DataBaseFormat at 240, ExistaCapTabel and DataBaseName at 600, Delimitator and TableName at 960.
// They must not be visible together; TipFisier_Validate shows the set of one kind.
void Frm_Structura_Fisiere::buildControls() {
    look::place(this, 0, 0, 11820, 7170);
    NumeSalvare = textBox("NumeSalvare", FieldLeft, 240, FieldWidth);
    ModPreluare = combo("ModPreluare", FieldLeft, 600, FieldWidth);
    TipFisier = combo("TipFisier", FieldLeft, 960, FieldWidth);
    ExtensieFisier = combo("ExtensieFisier", FieldLeft, 1320, FieldWidth);
    SimbolPref = textBox("SimbolPref", FieldLeft, 1680, FieldWidth);
    SimbolPref->setMaxLength(5);
    FormatNr = combo("FormatNr", FieldLeft, 2040, FieldWidth);
    DefaultLocation = textBox("DefaultLocation", FieldLeft, LocationTop, WideWidth);
    Structura = combo("Structura", RightFieldLeft, 240, FieldWidth);
    ExistaCapTabel = new QCheckBox(this);
    ExistaCapTabel->setObjectName(QStringLiteral("ExistaCapTabel"));
    look::place(ExistaCapTabel, RightFieldLeft, 600, 255, 255);
    Delimitator = combo("Delimitator", RightFieldLeft, 960, FieldWidth);
    WorkSheetName = textBox("WorkSheetName", RightFieldLeft, 240, FieldWidth);
    DataBaseFormat = combo("DataBaseFormat", RightFieldLeft, 240, FieldWidth);
    DataBaseName = textBox("DataBaseName", RightFieldLeft, 600, FieldWidth);
    TableName = textBox("TableName", RightFieldLeft, 960, FieldWidth);
    SortOrder = textBox("SortOrder", FieldLeft, LocationTop + 300, WideWidth);
    SchemaIni = new QPlainTextEdit(this);
    SchemaIni->setObjectName(QStringLiteral("SchemaIni"));
    SchemaIni->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    look::place(SchemaIni, 8640, 120, 3135, 3375);
    CmdUpdate = new QPushButton(QStringLiteral("Retine Modificari"), this);
    CmdUpdate->setObjectName(QStringLiteral("CmdUpdate"));
    look::place(CmdUpdate, 120, 3600, 2055, 375);
    core::Make_Check_Button(CmdUpdate, [this] { CmdUpdate_Click(); });
    ListaTabel = new Grid(this);
    ListaTabel->setObjectName(QStringLiteral("ListaTabel"));
    look::place(ListaTabel, 120, 4080, 11580, 2940);

    QLabel* name = caption(NumeSalvare, QStringLiteral("Nume salvare:"));
    look::setTextColor(name, platform::ui::ole::Blue);
    look::setTextColor(NumeSalvare, platform::ui::ole::Blue);
    caption(ModPreluare, QStringLiteral("Mod Preluare"));
    caption(TipFisier, QStringLiteral("Tip Fisier :"));
    caption(ExtensieFisier, QStringLiteral("Extensie Fisier:"));
    caption(SimbolPref, QStringLiteral("Simbol Preferinte:"));
    caption(FormatNr, QStringLiteral("Format Numere:"));
    caption(DefaultLocation, QStringLiteral("Locatie implicita:"));
    caption(SortOrder, QStringLiteral("Ordine Sortare"));
    for (const auto& [control, text] : {std::pair<QWidget*, const char*>{Structura, "Structura:  *)"},
                                        {ExistaCapTabel, "Exista cap de tabel:"},
                                        {Delimitator, "Delimitator:"},
                                        {WorkSheetName, "Work sheet name:"},
                                        {DataBaseFormat, "Format Baza de Date:"},
                                        {DataBaseName, "Nume Baza de Date:"},
                                        {TableName, "Nume tabel sau SQL:"}}) {
        QLabel* l = caption(control, QLatin1String(text));
        l->move(look::pixels(RightLabelLeft, 0).width(), l->y());
    }
    // The kind decides the right-hand column and the sort order's place.
    for (QWidget* w : {static_cast<QWidget*>(Structura), static_cast<QWidget*>(ExistaCapTabel),
                       static_cast<QWidget*>(Delimitator), static_cast<QWidget*>(WorkSheetName),
                       static_cast<QWidget*>(DataBaseFormat), static_cast<QWidget*>(DataBaseName),
                       static_cast<QWidget*>(TableName), static_cast<QWidget*>(SortOrder)})
        setShown(w, false);

    declareControls(
        {QStringLiteral("NumeSalvare"), QStringLiteral("ModPreluare"), QStringLiteral("TipFisier"),
         QStringLiteral("ExtensieFisier"), QStringLiteral("SimbolPref"), QStringLiteral("FormatNr"),
         QStringLiteral("Structura"), QStringLiteral("ExistaCapTabel"), QStringLiteral("Delimitator"),
         QStringLiteral("WorkSheetName"), QStringLiteral("DataBaseFormat"), QStringLiteral("DataBaseName"),
         QStringLiteral("TableName"), QStringLiteral("DefaultLocation"), QStringLiteral("SortOrder"),
         QStringLiteral("SchemaIni"), QStringLiteral("CmdUpdate"), QStringLiteral("ListaTabel")});
    // The kind box ignores the cancel flag and so does not hold the user back; Structura passes it
    // on and can.
    setValidator(TipFisier, [this](bool&) { TipFisier_Validate(); });
    setValidator(Structura, [this](bool& cancel) { Structura_Validate(cancel); });
}

void Frm_Structura_Fisiere::hookGrid() {
    auto& e = ListaTabel->events();
    e.gotFocus = [this] { ListaTabel_GotFocus(); };
    e.rowColChange = [this](int, int) { goOn([this] { destinationColumnEntered(); }); };
    // An entry is checked only in the two pick-list columns, each against its own list; entries in
    // other columns pass unchecked.
    e.beforeColUpdate = [this](int col, const QVariant&, bool& cancel) {
        if (col == st::TableField && !core::List_Value_Accepted(*ListaTabel, Table_List))
            cancel = true;
        else if (col == st::DestinationField && !core::List_Value_Accepted(*ListaTabel, Column_List))
            cancel = true;
    };
    e.afterColUpdate = [this](int col) { goOn([this, col] { afterDestinationUpdate(col); }); };
    // A new column row belongs to the structure it is added under.
    e.beforeUpdate = [this](bool&) {
        // Only a blank name is filled in, so a row that has one keeps it. The value comes from the
        // header's current row, not from the NumeSalvare box.
        goOn([this] {
            if (Column_Recordset && core::Is_Blank(Column_Recordset->value(st::NameField)))
                Column_Recordset->setValue(st::NameField, headerValue("Nume_Structura"));
        });
    };
    // Yes alone lets the delete go on; No and Cancel both leave cancel true.
    e.beforeDelete = [](bool& cancel) {
        cancel = dialogs::msgBox(QStringLiteral("Stergeti inregistrarea ?"), dialogs::Buttons::YesNoCancel,
                                 dialogs::Icon::Question) != dialogs::Answer::Yes;
    };
    e.keyDown = [this](int& keyCode, int) {
        core::Grid_Escape_Key(*ListaTabel, Header_Recordset.get(), keyCode);
    };
    e.error = [this](int dataError, const QString& text, int& response) {
        core::Report_Grid_Error(this, *ListaTabel, dataError, text, response);
    };
}

// The steps depend on each other: the columns are looked up by the name in the header row, the
// lists are filled before the binder exists, and the layout comes last. Without a company
// connection Header_Recordset stays null and the boxes stay unbound.
void Frm_Structura_Fisiere::onLoad() {
    setWindowState(windowState() | Qt::WindowMaximized);
    const core::SharedState& s = core::shared();
    newStructure_ = s.Document_Mode == 2;
    const platform::db::SqlFilter filter = s.Import_Model_Filter;
    if (s.Company_Connection)
        goOn([&] {
            // The query also runs for a new structure, because addNew needs an open recordset to
            // add its row to.
            Header_Recordset = s.Company_Connection->query(st::headerSql(filter), filter.params());
            if (newStructure_)
                Header_Recordset->addNew();
        });
    goOn([this] { loadColumns(); });
    // The lists first: a list filled under a bound box would put its first item into the row.
    for (const QString& name : st::listCombos())
        if (auto* box = control<QComboBox>(name)) {
            // Qt selects the first item when items go into an empty combo; index -1 and an empty
            // edit text bring the box back to blank before it is bound.
            box->addItems(st::listItems(name));
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
    binder_ = std::make_unique<platform::binding::Binder>(Header_Recordset);
    const std::pair<QWidget*, const char*> bindings[] = {{NumeSalvare, "Nume_Structura"},
                                                         {ModPreluare, "Destinatia"},
                                                         {TipFisier, "Tip_Fisier"},
                                                         {ExtensieFisier, "Extensie_Fisier"},
                                                         {Structura, "Structura"},
                                                         {Delimitator, "Delimitator"},
                                                         {ExistaCapTabel, "Column_Header"},
                                                         {SimbolPref, "Simbol_Preferinte"},
                                                         {FormatNr, "Format_Nr"},
                                                         {DefaultLocation, "Locatie_Implicita"},
                                                         {WorkSheetName, "Work_Sheet_Name"},
                                                         {DataBaseFormat, "DataBase_Format"},
                                                         {DataBaseName, "DataBase_Name"},
                                                         {TableName, "TableName"},
                                                         {SortOrder, "Sort_Order"},
                                                         {SchemaIni, "SchemaIni_Name"}};
    if (Header_Recordset)
        for (const auto& [control, field] : bindings)
            goOn([&] { binder_->bind(control, QLatin1String(field)); });
    // A new structure starts without the grid; setUpGrid shows it later. The layout steps below
    // are skipped as well, so the right-hand boxes stay hidden until a kind is validated.
    if (newStructure_) {
        ListaTabel->hide();
        goOn([this] { SchemaIni->setPlainText(QString()); });
        return;
    }
    // The kind's layout runs the structure check of a text structure.
    goOn([this] { TipFisier_Validate(); });
    goOn([this] { setUpGrid(textOf(headerValue("Tip_Fisier")), textOf(headerValue("Structura"))); });
}

// Users go before what they use: the grid lets go of the column rows, and the binder is destroyed
// before the header it was built on. The resets drop this window's share only.
void Frm_Structura_Fisiere::onUnload() {
    ListaTabel->setRecordset(nullptr);
    binder_.reset();
    Header_Recordset.reset();
    Column_Recordset.reset();
    Table_List.reset();
    Column_List.reset();
}

// Gives an invalid variant when there is no recordset or it stands on no row; textOf turns that
// into an empty string.
QVariant Frm_Structura_Fisiere::headerValue(const char* field) const {
    if (!Header_Recordset || Header_Recordset->bof() || Header_Recordset->eof())
        return {};
    return Header_Recordset->value(QLatin1String(field));
}

// Text in the box wins; only a blank box falls back to the stored value. With an empty box and a
// stored EXCEL the result is EXCEL. CmdUpdate_Click and ListaTabel_GotFocus pass the box text
// without this fallback.
QString Frm_Structura_Fisiere::kindText() const {
    const QString typed = TipFisier->currentText();
    return core::Is_Blank(typed) ? textOf(headerValue("Tip_Fisier")) : typed;
}

QString Frm_Structura_Fisiere::structureText() const {
    const QString typed = Structura->currentText();
    return core::Is_Blank(typed) ? textOf(headerValue("Structura")) : typed;
}

void Frm_Structura_Fisiere::setShown(QWidget* control, bool shown) {
    control->setVisible(shown);
    if (QLabel* l = captions_.value(control))
        l->setVisible(shown);
}

// Puts one box and its label into the right-hand column and shows both. The height follows the
// control type, the same 315, 255 or 285 it was built with. SortOrder shrinks here from WideWidth
// to FieldWidth. The control must have been given a caption, since the label is placed without a
// test.
void Frm_Structura_Fisiere::placeRight(QWidget* control, int top) {
    const int height = qobject_cast<QComboBox*>(control)   ? 315
                       : qobject_cast<QCheckBox*>(control) ? 255
                                                           : 285;
    look::place(control, RightFieldLeft, top, qobject_cast<QCheckBox*>(control) ? 255 : FieldWidth, height);
    look::place(captions_.value(control), RightLabelLeft, top, 1935, 255);
    setShown(control, true);
}

// Undoes what placeRight did to SortOrder: back to the left at 3180 (2880 + 300), just under
// DefaultLocation, and at full WideWidth.
void Frm_Structura_Fisiere::placeSortOrderLeft() {
    look::place(SortOrder, FieldLeft, LocationTop + 300, WideWidth, 285);
    look::place(captions_.value(SortOrder), LabelLeft, LocationTop + 300, 1935, 255);
    setShown(SortOrder, true);
}

// Hides the seven boxes that depend on the kind, then places those the kind uses. A kind that
// kindOf maps to Other leaves the present layout as it is, because the return comes before the
// hiding.
void Frm_Structura_Fisiere::TipFisier_Validate() {
    const st::Kind kind = st::kindOf(kindText());
    if (kind == st::Kind::Other)
        return;
    // SortOrder is missing from this list because each kind handled below places and shows it
    // again.
    for (QWidget* w : {static_cast<QWidget*>(Structura), static_cast<QWidget*>(ExistaCapTabel),
                       static_cast<QWidget*>(Delimitator), static_cast<QWidget*>(WorkSheetName),
                       static_cast<QWidget*>(DataBaseFormat), static_cast<QWidget*>(DataBaseName),
                       static_cast<QWidget*>(TableName)})
        setShown(w, false);
    switch (kind) {
    case st::Kind::Database:
        placeRight(DataBaseFormat, 240);
        placeRight(DataBaseName, 600);
        placeRight(TableName, 960);
        // The sort order goes 400 units below the last box of its kind: 1360 here and 640 for
        // Excel.
        placeRight(SortOrder, 960 + 400);
        SchemaIni->hide();
        goOn([this] { setUpGrid(QStringLiteral("DATABASE"), structureText()); });
        break;
    case st::Kind::Excel:
        placeRight(WorkSheetName, 240);
        placeRight(SortOrder, 240 + 400);
        SchemaIni->hide();
        goOn([this] { setUpGrid(QStringLiteral("EXCEL"), structureText()); });
        break;
    case st::Kind::Text: {
        placeRight(Structura, 240);
        placeRight(ExistaCapTabel, 600);
        placeSortOrderLeft();
        SchemaIni->show();
        // Hidden only for the moment: if kind and structure are both filled in, Structura_Validate
        // shows the grid again through setUpGrid.
        if (newStructure_)
            ListaTabel->hide();
        bool cancel = false;
        goOn([&] { Structura_Validate(cancel); });
        break;
    }
    case st::Kind::Other:
        break;
    }
}

// Three outcomes: both blank sets cancel and goes on to the layout; one blank returns without
// cancelling or changing the layout; both filled sets up the grid and goes on to the layout.
void Frm_Structura_Fisiere::Structura_Validate(bool& cancel) {
    const QString structure = structureText();
    const QString kind = kindText();
    const bool structureBlank = core::Is_Blank(structure, QStringLiteral("Structura"), true);
    const bool kindBlank = core::Is_Blank(kind, QStringLiteral("Tip Fisier"), true);
    if (structureBlank && kindBlank) {
        cancel = true;
    } else {
        if (structureBlank || kindBlank)
            return;
        goOn([&] { setUpGrid(kind, structure); });
    }
    if (st::isDelimited(structure)) {
        placeRight(Delimitator, 960);
    } else {
        // The focus moves first, because Qt passes it on by its own choice when the widget holding
        // it is hidden.
        SortOrder->setFocus();
        setShown(Delimitator, false);
    }
    placeSortOrderLeft();
}

// An unknown kind keeps the last setting of characterColumns_, which starts as false. The grid is
// shown in either case, which makes this the call that brings back a grid hidden for a new
// structure.
void Frm_Structura_Fisiere::setUpGrid(const QString& kind, const QString& structure) {
    const st::Kind k = st::kindOf(kind);
    if (k != st::Kind::Other)
        characterColumns_ = st::showsCharacterColumns(k, structure);
    applyColumns();
    ListaTabel->show();
}

// Builds the complete column set anew on each call, because the pick lists are part of the column
// definitions: after Table_List or Column_List is replaced, another call has to hand the new one
// to the grid.
void Frm_Structura_Fisiere::applyColumns() {
    ListaTabel->setAllowAddNew(true);
    ListaTabel->setAllowUpdate(true);
    ListaTabel->setAllowDelete(true);
    ListaTabel->setHeadingsBold(true);
    core::Apply_Grid_Colors(*ListaTabel);
    auto column = [](const char* field, const char* caption, int width) {
        return GridColumn::forField(QLatin1String(field), QLatin1String(caption), width);
    };
    auto hidden = [](const char* field) {
        GridColumn c = GridColumn::forField(QLatin1String(field), {}, 0);
        c.visible = false;
        c.locked = true;
        return c;
    };
    GridColumn first = column("Caracter_Inceput", "Caracter Inceput", 900);
    GridColumn last = column("Caracter_Sfirsit", "Caracter Sfirsit", 900);
    // The two columns are switched by visibility instead of being left out, so the column numbers
    // are the same for each structure.
    first.visible = last.visible = characterColumns_;
    GridColumn antet = column("Antet", "Antet", 1000);
    antet.alignment = Qt::AlignCenter;
    antet.checkBox = true;
    GridColumn table = column("Tabel_Destinatie", "Tabelul Destinatie", 1800);
    if (Table_List) {
        table.dropDown = Table_List;
        for (int f = 0; f < Table_List->fieldCount(); ++f) {
            GridColumn c = GridColumn::forField(
                Table_List->field(f).name, f == 0 ? QStringLiteral("Tabelul") : QString(), f == 0 ? 1100 : 0);
            c.visible = f == 0;
            table.dropDownColumns.append(c);
        }
    }
    GridColumn destination = column("Dest_ColumnName", "Ce reprezinta", 2500);
    if (Column_List) {
        destination.dropDown = Column_List;
        for (int f = 0; f < Column_List->fieldCount(); ++f) {
            GridColumn c =
                GridColumn::forField(Column_List->field(f).name,
                                     f == 0 ? QStringLiteral("Coloana") : QString(), f == 0 ? 1100 : 0);
            c.visible = f == 0;
            destination.dropDownColumns.append(c);
        }
    }
    GridColumn format = column("Format", "Format", 1200);
    GridColumn size = column("Marime_Maxima", "Numar maxim caractere", 1200);
    // Locked because afterDestinationUpdate fills both from the chosen destination column.
    format.locked = size.locked = true;
    // The handlers tell columns apart by the st:: numbers, so an inserted or moved column has to
    // be matched there. Counting from 0, Tabel_Destinatie is 5 and Dest_ColumnName 6. Antet
    // appears twice, once as the visible check box and once hidden at the end.
    ListaTabel->setColumns({hidden("Nume_Structura"), column("Numar_Coloana", "Numar Coloana", 1000), first,
                            last, antet, table, destination, format,
                            column("Valoare_Implicita", "Valoare Implicita", 1200), size, hidden("Antet")});
}

// The name is noted in shownName_ together with the query, so saveHeader can tell later whether
// the rows still match the header.
void Frm_Structura_Fisiere::loadColumns() {
    const auto& company = core::shared().Company_Connection;
    if (!company)
        return;
    const QVariant name = headerValue("Nume_Structura");
    Column_Recordset = company->query(st::columnsSql(), {name});
    shownName_ = textOf(name);
    ListaTabel->setRecordset(Column_Recordset);
    applyColumns();
}

// False means the caller must not go on: there is no header row, or update() threw. With no edit
// pending nothing is written and the answer is still true. The column rows are then reloaded if
// none are loaded or the stored name differs from shownName_; a change of case only, such as sap
// to SAP, does not reload them.
bool Frm_Structura_Fisiere::saveHeader() {
    if (!Header_Recordset || Header_Recordset->bof() || Header_Recordset->eof())
        return false;
    if (Header_Recordset->editMode() != platform::db::EditMode::None) {
        try {
            Header_Recordset->update();
        } catch (const Error& e) {
            dialogs::msgBox(core::Numbered_Error_Text(e.info()), dialogs::Buttons::Ok,
                            dialogs::Icon::Critical, QStringLiteral("EROARE"));
            return false;
        }
    }
    // The rows shown belong to the structure as it is stored now (a renamed one takes its rows along).
    if (!Column_Recordset ||
        shownName_.compare(textOf(headerValue("Nume_Structura")), Qt::CaseInsensitive) != 0)
        goOn([this] { loadColumns(); });
    return true;
}

void Frm_Structura_Fisiere::CmdUpdate_Click() {
    if (!saveHeader())
        return;
    goOn([this] { setUpGrid(TipFisier->currentText(), Structura->currentText()); });
}

// Entering the grid is the point at which the header has to be stored. A blank ModPreluare stops
// before the save, as that box also selects the destination tables fetched below; a refused save
// stops before the lists are touched.
void Frm_Structura_Fisiere::ListaTabel_GotFocus() {
    if (core::Is_Blank(ModPreluare->currentText(), QStringLiteral("Mod preluare"), true))
        return;
    if (!saveHeader())
        return;
    goOn([this] { setUpGrid(TipFisier->currentText(), Structura->currentText()); });
    goOn([this] {
        const auto& common = core::shared().Common_Connection;
        if (!common)
            return;
        core::Apply_Grid_Colors(*ListaTabel);
        Table_List = st::destinationTables(*common, ModPreluare->currentText());
        applyColumns();
    });
}

// Runs on each cell change but does work only in the destination column. The list depends on the
// table in the current row, so it is fetched again on each entry: a row for one table must not
// offer the columns of another.
void Frm_Structura_Fisiere::destinationColumnEntered() {
    if (ListaTabel->currentColumnNumber() != st::DestinationField)
        return;
    const auto& company = core::shared().Company_Connection;
    if (!company)
        return;
    const QVariant table = ListaTabel->cellValue(st::TableField);
    Column_List = st::destinationColumns(*company, core::Is_Blank(table) ? QString() : textOf(table));
    applyColumns();
}

// Carries a changed cell over to the fields that follow from it. A chosen table sets Antet, a
// chosen column sets size and format; both read the list's current row, so nothing is filled in
// when the list stands before its first or after its last row.
void Frm_Structura_Fisiere::afterDestinationUpdate(int col) {
    if (col == st::AntetField) {
        Column_Recordset->setValue(st::AntetCopyField, ListaTabel->cellValue(st::AntetField));
    } else if (col == st::TableField && Table_List && !Table_List->bof() && !Table_List->eof()) {
        // Any nonzero value becomes 1, so a -1 from the list is stored as 1.
        const int flag = Table_List->value(2).toInt() != 0 ? 1 : 0;
        ListaTabel->setCellValue(st::AntetField, flag);
        Column_Recordset->setValue(st::AntetCopyField, flag);
    } else if (col == st::DestinationField && Column_List && !Column_List->bof() && !Column_List->eof()) {
        // Fields 8 and 1 are read by position, so destinationColumns must keep its field order. If
        // the type letter has no format, the Format cell keeps its old content.
        ListaTabel->setCellValue(st::MaxSizeField, Column_List->value(8));
        if (const auto format = st::formatOfTypeLetter(textOf(Column_List->value(1))))
            ListaTabel->setCellValue(st::FormatField, *format);
    }
}

} // namespace qo::import
