/*
 * Keeps the flow, the month and the red mark in one TakeOverChoice, created at load; the widgets
 * only feed it and show what it holds. Each user action calls into choice_, and showChoice then
 * copies year, month and mark back to the controls. The month list is emptied when another flow is
 * picked and filled when the flow list is left. takeOver finally rebuilds the month, if that is
 * allowed, and opens the editor. Handlers that can run before onLoad return early while choice_ is
 * null.
 */
#include "intrastat/frm_intrastat_preluare.h"

#include "core/error_text.h"
#include "core/shared_state.h"
#include "intrastat/declaration_months.h"
#include "intrastat/declaration_opener.h"
#include "platform/core/services.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/system/clock.h"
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

using qo::platform::ui::ole::Cyan;
using qo::platform::ui::ole::Red;
using qo::platform::ui::ole::Yellow;

// Without a clock service the result is a null QDate, which leaveFlow hands to periods() as it is.
QDate today() {
    const auto& clock = platform::services().clock;
    return clock ? clock->today() : QDate();
}

// Used by the catch in takeOver and, as the handler given to guarded, for opening the editor.
void reportError(const ErrorInfo& error) {
    dialogs::msgBox(core::Numbered_Error_Text(error), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                    QStringLiteral("EROARE"));
}

} // namespace

Frm_Intrastat_Preluare::Frm_Intrastat_Preluare() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Intrastat preluare date"));
    look::place(this, 0, 0, 4680, 3060);

    Label1 = look::label(this, "Label1", QStringLiteral("Fel Operatiune :"), true);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    look::place(Label1, 0, 360, 1740, 315);
    Combo_Tip = new QComboBox(this);
    Combo_Tip->setObjectName(QStringLiteral("Combo_Tip"));
    look::place(Combo_Tip, 1800, 360, 2535, 315);

    Label2 = look::label(this, "Label2", QStringLiteral("Anul - luna : "), true);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    look::place(Label2, 0, 840, 1740, 315);
    Combo_Anul = new QComboBox(this);
    Combo_Anul->setObjectName(QStringLiteral("Combo_Anul"));
    look::place(Combo_Anul, 1800, 840, 2535, 315);

    // The hidden boxes only mirror the year and month held by choice_; takeOver takes the month
    // from choice_, never from here.
    TXT_Anul = new QLineEdit(this);
    TXT_Anul->setObjectName(QStringLiteral("TXT_Anul"));
    TXT_Anul->hide();
    TXT_Luna = new QLineEdit(this);
    TXT_Luna->setObjectName(QStringLiteral("TXT_Luna"));
    TXT_Luna->hide();

    Exista_Intrastat = new QCheckBox(QStringLiteral("EXISTA DEJA PRELUATE DATELE"), this);
    Exista_Intrastat->setObjectName(QStringLiteral("Exista_Intrastat"));
    look::setBold(Exista_Intrastat);
    look::setColors(Exista_Intrastat, Red, Yellow);
    look::place(Exista_Intrastat, 240, 1800, 4215, 375);
    // Tab visits the two lists and the button only.
    Exista_Intrastat->setFocusPolicy(Qt::ClickFocus);
    Exista_Intrastat->hide();

    Cmd_Preluare = new QPushButton(QStringLiteral("OK - Preluare Date"), this);
    Cmd_Preluare->setObjectName(QStringLiteral("Cmd_Preluare"));
    look::setBold(Cmd_Preluare);
    look::setColors(Cmd_Preluare, Cyan);
    look::place(Cmd_Preluare, 1440, 2400, 1935, 375);

    declareControls(
        {QStringLiteral("Combo_Tip"), QStringLiteral("Combo_Anul"), QStringLiteral("Cmd_Preluare")});
    // Picking an item and leaving the list are handled apart: the index change only forgets the
    // old months, while the leave reads the new ones. The month list has no index handler, so its
    // mark is brought up to date on leaving it.
    setValidator(Combo_Tip, [this](bool&) { leaveFlow(); });
    setValidator(Combo_Anul, [this](bool&) { leavePeriod(); });
    connect(Combo_Tip, &QComboBox::currentIndexChanged, this, [this] { chooseFlow(); });
    // clicked, unlike toggled, is not emitted by setChecked, so showChoice can set the box without
    // the change coming back here as a user's answer.
    connect(Exista_Intrastat, &QCheckBox::clicked, this, [this](bool ticked) {
        if (choice_)
            choice_->setMarkTicked(ticked);
    });
    connect(Cmd_Preluare, &QPushButton::clicked, this, [this] { takeOver(); });
}

Frm_Intrastat_Preluare::~Frm_Intrastat_Preluare() = default;

void Frm_Intrastat_Preluare::onLoad() {
    const auto& company = core::shared().Company_Connection;
    // With no company connection open, a default Connection stands in, so choice_ exists from here
    // on and showChoice can use it.
    choice_ = std::make_unique<TakeOverChoice>(company ? *company : platform::db::Connection(),
                                               core::shared().Company_Fiscal_Code);
    Combo_Tip->clear();
    Combo_Tip->addItems(Flow_Items());
    // Qt selects the first item when items are added to an empty combo box; -1 takes that away, so
    // the user starts with no flow. Both changes pass through chooseFlow.
    Combo_Tip->setCurrentIndex(-1);
    Combo_Anul->clear();
    showChoice();
}

// Another flow than before: its months are not chosen yet.
void Frm_Intrastat_Preluare::chooseFlow() {
    // When setFlow returns false, the month list and the mark stay as they are.
    if (!choice_ || !choice_->setFlow(Combo_Tip->currentText()))
        return;
    Combo_Anul->clear();
    showChoice();
}

// The months are read again on every leave, even with the same flow, so the list comes back with
// nothing selected.
void Frm_Intrastat_Preluare::leaveFlow() {
    if (!choice_ || Combo_Tip->currentIndex() < 0)
        return;
    choice_->setFlow(Combo_Tip->currentText());
    Combo_Anul->clear();
    Combo_Anul->addItems(choice_->periods(today()));
    Combo_Anul->setCurrentIndex(-1);
}

void Frm_Intrastat_Preluare::leavePeriod() {
    if (!choice_)
        return;
    choice_->leavePeriod(Combo_Anul->currentText());
    showChoice();
}

// Needs a choice_ that is not null; every caller has made or tested it first.
void Frm_Intrastat_Preluare::showChoice() {
    TXT_Anul->setText(choice_->anul());
    TXT_Luna->setText(choice_->luna());
    Exista_Intrastat->setChecked(choice_->markTicked());
    Exista_Intrastat->setVisible(choice_->markShown());
}

void Frm_Intrastat_Preluare::takeOver() {
    if (!choice_ || !choice_->ready())
        return;
    // Must run before the mark is read: the mark may still belong to the month that was chosen
    // earlier.
    choice_->confirmMark();
    showChoice();
    // Starts as true, so an unmarked month is taken over without a question. A marked month is
    // rebuilt on Yes; on No the server is not called and the editor opens on the existing lines.
    bool replace = true;
    if (choice_->markTicked())
        replace = dialogs::msgBox(QStringLiteral("Exista deja Intrastat pentru selectia curenta\r\n"
                                                 "Continuati prin STERGEREA datelor Existente ? "),
                                  dialogs::Buttons::YesNo, dialogs::Icon::Question) == dialogs::Answer::Yes;
    if (replace) {
        // Caught here and not through guarded, because a failure has to leave the method before
        // the editor opens. The busy object ends with the try block, so it is gone before the
        // error box appears.
        try {
            platform::forms::BusyCursor busy;
            choice_->takeOver();
        } catch (const Error& e) {
            reportError(e.info());
            return;
        }
    }
    // By now the take-over has finished; an error while opening the editor is reported but does
    // not undo it.
    guarded([this] { Open_Declaration_Editor(this, choice_->month()); }, reportError);
}

void registerTakeOverWindow() {
    registry().registerForm<Frm_Intrastat_Preluare>(QLatin1String(Frm_Intrastat_Preluare::Name));
}

} // namespace qo::intrastat
