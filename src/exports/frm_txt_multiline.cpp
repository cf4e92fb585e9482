#include "exports/frm_txt_multiline.h"

#include "core/shared_state.h"
#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/db/recordset.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/limited_text_edit.h"
#include "platform/grid/grid.h"

#include <QLabel>
#include <QPushButton>

namespace qo::exports {

namespace look = qo::platform::forms::look;
using platform::forms::Form;
using platform::forms::LimitedTextEdit;
using platform::forms::registry;
using platform::grid::Grid;

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

Frm_Txt_Multiline::Frm_Txt_Multiline() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Introducere text"));
    setTitleButtons(false, false);
    look::place(this, 0, 0, 4680, 3315);

    Label1 = look::label(this, "Label1", QString(), true);
    look::setTextColor(Label1, 0xC00000); // red 0, green 0, blue 192
    look::place(Label1, 420, 120, 3855, 255);

    Txt = new LimitedTextEdit(this);
    Txt->setObjectName(QStringLiteral("Txt"));
    look::place(Txt, 420, 420, 3855, 2055);

    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    look::setBold(CmdOK);
    look::place(CmdOK, 1740, 2700, 1215, 375);
    // A plain button: Enter in the text box starts a new line and never presses it.
    CmdOK->setAutoDefault(false);

    declareControls({QStringLiteral("Txt"), QStringLiteral("CmdOK")});
    connect(CmdOK, &QPushButton::clicked, this, [this] { accept(); });
}

void Frm_Txt_Multiline::setText(const QString& text, int limit) {
    Txt->setMaxLength(0);
    Txt->setPlainText(QString(text).replace(CrLf, QStringLiteral("\n")));
    Txt->setMaxLength(limit);
    Label1->setText(QStringLiteral("Maxim ") + QString::number(limit) + QStringLiteral(" caractere"));
}

QString Frm_Txt_Multiline::text() const {
    return Txt->toPlainText().replace(QLatin1Char('\n'), CrLf);
}

void Frm_Txt_Multiline::accept() {
    const auto& s = core::shared();
    if (Grid* grid = s.Lookup_Grid.data()) {
        try {
            grid->setCellValueOrRaise(s.Lookup_Target_Columns[0], text());
        } catch (const Error&) {
            // The cell keeps its value; the dialog closes all the same.
        }
    }
    registry().unload(this);
}

int Column_Text_Limit(const Grid& grid, int column) {
    const auto& recordset = grid.recordset();
    if (!recordset || column < 0 || column >= grid.gridColumnCount())
        return 0;
    const int field = recordset->fieldIndex(grid.gridColumn(column).dataField);
    return field < 0 ? 0 : recordset->field(field).definedSize;
}

void openLongTextDialog(Grid& grid, int column) {
    auto* dialog = registry().load<Frm_Txt_Multiline>(QLatin1String(Frm_Txt_Multiline::Name));
    if (!dialog)
        return;
    const QVariant value = grid.cellValue(column);
    dialog->setText(platform::values::isEmptyOrNull(value) ? QString() : value.toString(),
                    Column_Text_Limit(grid, column));
    auto& s = core::shared();
    s.Lookup_Grid = &grid;
    s.Lookup_Pair_Count = 1;
    s.Lookup_Target_Columns[0] = column;
    registry().showModal(dialog, qobject_cast<Form*>(grid.window()));
}

void registerLongTextDialog() {
    registry().registerForm<Frm_Txt_Multiline>(QLatin1String(Frm_Txt_Multiline::Name));
}

} // namespace qo::exports
