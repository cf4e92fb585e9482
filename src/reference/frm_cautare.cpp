/*
 * Asks for an expression and one of four ways to match it, then runs the search for the caller.
 * The constructor builds and wires the controls; onLoad then sets the starting option and its
 * explanation. The radio buttons hold the choice themselves, and option() reads them when search()
 * needs it. search() passes text and option to Execute_Search and unloads the form only when that
 * returns true, so a search without result leaves the typed text in place for another try.
 */
#include "reference/frm_cautare.h"

#include "platform/dialogs/dialog_service.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/ui/colors.h"
#include "reference/search_request.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace qo::reference {

namespace look = qo::platform::forms::look;

namespace ole = qo::platform::ui::ole;
using platform::forms::registry;

namespace {

using qo::platform::ui::ole::OrangeBrown;

QString explanation(SearchOption option) {
    switch (option) {
    case SearchOption::Exact:
        return QStringLiteral("Returneaza inregistrarile care sunt IDENTICE cu expresia de cautat");
    case SearchOption::BeginsWith:
        return QStringLiteral("Returneaza inregistrarile care INCEP cu expresia de cautat");
    case SearchOption::Contains:
        return QStringLiteral("Returneaza inregistrarile care CONTIN cu expresia de cautat");
    // Advanced leaves the switch instead of returning inside it, so the last return also serves a
    // value outside the four and every path yields a text.
    case SearchOption::Advanced:
        break;
    }
    return QStringLiteral("Aparate + electice  returneaza inregistrarile care CONTIN Aparate SI electrice\n"
                          "Aparate - electice   returneaza inregistrarile care CONTIN Aparate SAU electrice");
}

} // namespace

FRM_cautare::FRM_cautare() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Cautare"));
    setTitleButtons(false, false);
    resize(look::pixels(6885, 4065));

    // The white strip behind the explanation, kept inside the window.
    Label2 = look::label(this, "Label2", QString());
    // Qt stacks later siblings above earlier ones, so the strip has to be created before LblInfo,
    // which lies on it; created afterwards it would cover the text.
    look::setColors(Label2, ole::White);
    // The strip ends exactly at the window's lower edge: 3120 + 945 = 4065, the height given to
    // resize above.
    look::place(Label2, 0, 3120, 6885, 945);

    Label1 = look::label(this, "Label1", QStringLiteral("Expresie de cautat"), true);
    StringDeCautat = new QLineEdit(this);
    StringDeCautat->setObjectName(QStringLiteral("StringDeCautat"));
    look::setBold(StringDeCautat);
    Frame1 = new QGroupBox(QStringLiteral("Optiuni de cautare"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    look::setBold(Frame1);
    look::setTextColor(Frame1, ole::Blue);
    auto option = [this](const char* name, const QString& text) {
        auto* button = new QRadioButton(text, Frame1);
        button->setObjectName(QLatin1String(name));
        // Children of Frame1 inherit its bold font, so bold is taken off each button again.
        QFont f = button->font();
        f.setBold(false);
        button->setFont(f);
        look::setTextColor(button, ole::Blue);
        return button;
    };
    Option1 = option("Option1", QStringLiteral("Doar textul respectiv"));
    Option2 = option("Option2", QStringLiteral("Incepe cu textul respectiv"));
    Option3 = option("Option3", QStringLiteral("Contine textul respectiv"));
    Option4 = option("Option4", QStringLiteral("Cautare avansata"));
    look::setTextColor(Option4, OrangeBrown);
    CmdCautare = new platform::forms::ActionButton(QStringLiteral("Cautare"), this);
    CmdCautare->setObjectName(QStringLiteral("CmdCautare"));
    CmdRenuntaCautare = new platform::forms::ActionButton(QStringLiteral("Renunta"), this);
    CmdRenuntaCautare->setObjectName(QStringLiteral("CmdRenuntaCautare"));
    LblInfo = look::label(this, "LblInfo", QString());
    LblInfo->setWordWrap(true);
    look::setColors(LblInfo, ole::White, ole::Red);

    look::place(Label1, 120, 480, 1695, 255);
    look::place(StringDeCautat, 1800, 480, 4935, 285);
    look::place(Frame1, 1440, 1080, 3375, 1815);
    // The options are placed relative to Frame1, their parent: Option1 at 240, 360 stands at 1680,
    // 1440 in the window. Sharing that parent also makes the four buttons exclusive.
    look::place(Option1, 240, 360, 3015, 195);
    look::place(Option2, 240, 720, 2895, 195);
    look::place(Option3, 240, 1080, 2895, 195);
    look::place(Option4, 240, 1440, 1935, 255);
    look::place(CmdCautare, 5160, 1200, 1575, 375);
    look::place(CmdRenuntaCautare, 5160, 1920, 1575, 375);
    look::place(LblInfo, 120, 3360, 6615, 615);

    declareControls({QStringLiteral("StringDeCautat"), QStringLiteral("Option1"), QStringLiteral("Option2"),
                     QStringLiteral("Option3"), QStringLiteral("Option4"), QStringLiteral("CmdCautare"),
                     QStringLiteral("CmdRenuntaCautare")});

    const std::pair<QRadioButton*, SearchOption> options[] = {{Option1, SearchOption::Exact},
                                                              {Option2, SearchOption::BeginsWith},
                                                              {Option3, SearchOption::Contains},
                                                              {Option4, SearchOption::Advanced}};
    // The signal is clicked, which setChecked does not emit, so code that checks a button must
    // call chooseOption itself, as onLoad does. The option is copied into the handler because the
    // array is gone once the constructor returns.
    for (const auto& [button, which] : options)
        connect(button, &QRadioButton::clicked, this, [this, which = which] {
            chooseOption(which);
            StringDeCautat->setFocus(Qt::OtherFocusReason);
        });
    CmdCautare->setAction([this] { search(); });
    CmdRenuntaCautare->setAction([this] { registry().unload(this); });
}

void FRM_cautare::onLoad() {
    Option2->setChecked(true);
    chooseOption(SearchOption::BeginsWith);
}

// BeginsWith is the fallback when none of the other three is checked, which agrees with the option
// onLoad sets.
SearchOption FRM_cautare::option() const {
    if (Option1->isChecked())
        return SearchOption::Exact;
    if (Option3->isChecked())
        return SearchOption::Contains;
    if (Option4->isChecked())
        return SearchOption::Advanced;
    return SearchOption::BeginsWith;
}

void FRM_cautare::chooseOption(SearchOption option) {
    LblInfo->setText(explanation(option));
}

void FRM_cautare::search() {
    if (!Execute_Search(StringDeCautat->text(), option())) {
        platform::dialogs::msgBox(QStringLiteral("Nici o inregistrare NU corespunde criteriului de cautare"),
                                  platform::dialogs::Buttons::Ok, platform::dialogs::Icon::Critical,
                                  QStringLiteral("Mesaj"));
        return;
    }
    // Unloading comes last, so nothing here touches the form after it.
    registry().unload(this);
}

} // namespace qo::reference
