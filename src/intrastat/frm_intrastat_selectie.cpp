/*
 * Carries a month from the list to the declaration editor by way of three hidden text boxes.
 * onLoad fills the list from the company database, chooseMonth splits the chosen text into the
 * boxes, and openMonth builds the month from the boxes, not from the list. Errors from reading the
 * months and from opening the editor both end in reportError.
 */
#include "intrastat/frm_intrastat_selectie.h"

#include "core/error_text.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "intrastat/declaration_months.h"
#include "intrastat/declaration_opener.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/ui/colors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qo::intrastat {

namespace dialogs = platform::dialogs;
namespace look = platform::forms::look;
using platform::forms::registry;

namespace {

using qo::platform::ui::ole::Blue;
using qo::platform::ui::ole::Cyan;

void reportError(const ErrorInfo& error) {
    dialogs::msgBox(core::Numbered_Error_Text(error), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                    QStringLiteral("EROARE"));
}

} // namespace

Frm_Intrastat_Selectie::Frm_Intrastat_Selectie() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Intrastat Selectie"));
    look::place(this, 0, 0, 4680, 2595);

    Label2 = look::label(this, "Label2", QStringLiteral("I - Pentru achizitii (INTRARI)"));
    look::setTextColor(Label2, Blue);
    look::place(Label2, 240, 120, 2415, 255);
    Label3 = look::label(this, "Label3", QStringLiteral("O - Pentru livrari (IESIRI)"));
    look::setTextColor(Label3, Blue);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignTop);
    look::place(Label3, 2400, 120, 1935, 255);
    Label1 = look::label(this, "Label1", QStringLiteral("Tip - Anul - Luna"), true);
    look::place(Label1, 1080, 420, 2535, 255);

    Combo_Anul = new QComboBox(this);
    Combo_Anul->setObjectName(QStringLiteral("Combo_Anul"));
    look::place(Combo_Anul, 1069, 660, 2535, 315);

    // All three buttons get the same place and size, so they lie on top of each other and only one
    // of them should be visible at a time.
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        look::setBold(b);
        look::setColors(b, Cyan);
        look::place(b, 1320, 1260, 1935, 375);
        return b;
    };
    Cmd_Open = button("Cmd_Open", "OK - Vizualizare");
    // The menu's other uses of this window: they stay hidden here.
    Cmd_Print = button("Cmd_Print", "OK - Tipareste");
    Cmd_Print->hide();
    Cmd_File = button("Cmd_File", "OK - Fisier");
    Cmd_File->hide();
    Cumul = new QCheckBox(QStringLiteral("Cumul"), this);
    Cumul->setObjectName(QStringLiteral("Cumul"));
    look::place(Cumul, 1320, 1800, 1935, 255);
    Cumul->hide();

    // Loops over the addresses of the members, so that each new box is stored in the member itself
    // and not in a copy of the pointer. The window is their parent and deletes them.
    for (QLineEdit** box : {&TXT_Tip, &TXT_Anul, &TXT_Luna}) {
        *box = new QLineEdit(this);
        (*box)->hide();
    }
    TXT_Tip->setObjectName(QStringLiteral("TXT_Tip"));
    TXT_Anul->setObjectName(QStringLiteral("TXT_Anul"));
    TXT_Luna->setObjectName(QStringLiteral("TXT_Luna"));

    declareControls({QStringLiteral("Combo_Anul"), QStringLiteral("Cmd_Open")});
    connect(Combo_Anul, &QComboBox::currentIndexChanged, this, [this] { chooseMonth(); });
    connect(Cmd_Open, &QPushButton::clicked, this, [this] { openMonth(); });
}

void Frm_Intrastat_Selectie::onLoad() {
    Combo_Anul->clear();
    // Declared outside the guarded call so that it outlives a failure: the error is shown, the
    // list stays empty and the window still loads.
    QStringList months;
    guarded(
        [&months] {
            // A missing connection is raised as an error, so the user gets the same message box as
            // for a failed query instead of an unexplained empty list.
            const auto& company = core::shared().Company_Connection;
            if (!company)
                throw Error::standard(err::ObjectClosed, QLatin1String(Name));
            months = Declaration_Months(*company);
        },
        reportError);
    Combo_Anul->addItems(months);
    Combo_Anul->setCurrentIndex(-1);
}

// The three boxes change together or not at all: text that does not split into flow, year and
// month returns before the first one is written.
void Frm_Intrastat_Selectie::chooseMonth() {
    const std::optional<MonthItem> item = Split_Month_Item(Combo_Anul->currentText());
    if (!item)
        return;
    TXT_Tip->setText(item->tip);
    TXT_Anul->setText(item->anul);
    TXT_Luna->setText(item->luna);
}

// Does nothing, without a message, while any of the three boxes is blank.
void Frm_Intrastat_Selectie::openMonth() {
    if (core::Is_Blank(TXT_Anul->text()) || core::Is_Blank(TXT_Luna->text()) ||
        core::Is_Blank(TXT_Tip->text()))
        return;
    // The values go in by position: flow, fiscal code, year, month. All of them are texts, so two
    // swapped ones would still compile and ask for the wrong month. The fiscal code comes from the
    // shared state, as the list supplies only the other three.
    const DeclarationMonth month{TXT_Tip->text(), core::shared().Company_Fiscal_Code, TXT_Anul->text(),
                                 TXT_Luna->text()};
    guarded([this, &month] { Open_Declaration_Editor(this, month); }, reportError);
}

// Registers the window under its Name, the same text the constructor sets as object name.
void registerMonthChoiceWindow() {
    registry().registerForm<Frm_Intrastat_Selectie>(QLatin1String(Frm_Intrastat_Selectie::Name));
}

} // namespace qo::intrastat
