/*
 * Lets the user choose a year and month and opens the matching line view on it. Loading fills the
 * list from the document dates in the kind's table; leaving the list splits the chosen text into
 * two hidden boxes. OK turns these into the shared Period_Filter, from which the view builds its
 * query, so the filter is set before the view is loaded.
 */
#include "line_views/frm_selectie_perioada.h"

#include "core/period_months.h"
#include "core/shared_state.h"
#include "platform/core/go_on.h"
#include "platform/core/services.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/system/clock.h"
#include "platform/ui/colors.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qo::line_views {

namespace look = platform::forms::look;
using platform::forms::registry;

namespace {

constexpr quint32 NoteBack = 0x80FFFF; // RGB(255, 255, 128)

// Takes the date from the clock service when one is installed and from the system otherwise.
QDate today() {
    const auto& clock = platform::services().clock;
    return clock ? clock->today() : QDate::currentDate();
}

} // namespace

Frm_Selectie_Perioada::Frm_Selectie_Perioada(const PeriodPickerKind& kind) : kind_(kind) {
    setObjectName(QLatin1String(kind.window));
    setWindowTitle(QStringLiteral("Selectare"));
    look::place(this, 0, 0, 4680, 2760);

    Label2 = look::label(this, "Label2", QLatin1String(kind.note), true);
    look::setColors(Label2, NoteBack, platform::ui::ole::Blue);
    look::place(Label2, 0, 120, 4695, 255);
    Label1 = look::label(this, "Label1_0", QStringLiteral("Anul - Luna: "), true);
    look::place(Label1, 600, 620, 1095, 255);

    Combo_Anul = new QComboBox(this);
    Combo_Anul->setObjectName(QStringLiteral("Combo_Anul"));
    look::place(Combo_Anul, 1800, 600, 2175, 315);

    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    look::setBold(CmdOK);
    look::place(CmdOK, 1560, 2040, 1695, 375);

    TXT_Anul = new QLineEdit(this);
    TXT_Anul->setObjectName(QStringLiteral("TXT_Anul"));
    look::place(TXT_Anul, 120, 1320, 1935, 375);
    // Never shown: the two boxes only carry the split year and month from leaveList to confirm.
    TXT_Anul->hide();
    TXT_Luna = new QLineEdit(this);
    TXT_Luna->setObjectName(QStringLiteral("TXT_Luna"));
    look::place(TXT_Luna, 2280, 1320, 1935, 375);
    TXT_Luna->hide();

    declareControls({QStringLiteral("Combo_Anul"), QStringLiteral("CmdOK")});
    // The validator's flag is ignored, so leaving the list is never refused, even with nothing
    // chosen.
    setValidator(Combo_Anul, [this](bool&) { leaveList(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { confirm(); });
}

void Frm_Selectie_Perioada::onLoad() {
    // Cleared at once, so that closing the picker without OK leaves no month from an earlier
    // choice behind.
    core::shared().Period_Filter = {};
    Combo_Anul->clear();
    const auto& company = core::shared().Company_Connection;
    if (!company)
        throw Error::standard(err::ObjectClosed, objectName());
    // A failed query is an unexpected error: the registry reports it and the window stays usable.
    Combo_Anul->addItems(core::Document_Periods(*company, QLatin1String(kind_.table),
                                                QLatin1String(kind_.dateColumn), today(),
                                                core::FailedPeriodQuery::Raise));
    Combo_Anul->setCurrentIndex(-1);
}

void Frm_Selectie_Perioada::leaveList() {
    const core::PeriodParts parts = core::Split_Period(Combo_Anul->currentText());
    TXT_Anul->setText(parts.anul);
    TXT_Luna->setText(parts.luna);
}

void Frm_Selectie_Perioada::confirm() {
    // Pressing OK leaves the list first.
    leaveList();
    goOn([this] {
        // Emptied first: if Period_Filter_Of raises, the filter stays empty, which the view takes
        // as every line.
        core::shared().Period_Filter = {};
        core::shared().Period_Filter =
            Period_Filter_Of(kind_, Combo_Anul->currentText(), TXT_Anul->text(), TXT_Luna->text());
    });
    platform::forms::Form* view = nullptr;
    // Loaded but not yet shown, so the caption can be set first. If loading raises, view stays
    // null and the next two steps do nothing.
    goOn([this, &view] { view = registry().load(QLatin1String(kind_.viewWindow)); });
    goOn([this, view] {
        if (view)
            view->setWindowTitle(Period_View_Caption(kind_, TXT_Anul->text(), TXT_Luna->text()));
    });
    goOn([view] {
        if (view)
            registry().show(view);
    });
    // Comes last, because the caption step still reads the picker's boxes.
    goOn([this] { registry().unload(this); });
}

} // namespace qo::line_views
