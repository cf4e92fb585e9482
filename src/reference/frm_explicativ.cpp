#include "reference/frm_explicativ.h"

#include "core/shared_state.h"
#include "core/value_tests.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/richtext/highlight.h"
#include "platform/richtext/print_document.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/ui/colors.h"
#include "platform/ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>

namespace qo::reference {

namespace look = qo::platform::forms::look;
namespace richtext = qo::platform::richtext;

namespace {

using qo::platform::ui::ole::LightCyan;
constexpr quint32 LightGreen = qo::platform::ui::ole::PaleGreen;
constexpr quint32 MarkColour = qo::platform::ui::ole::Blue;
constexpr int PrintMargin = 1440; // one inch on every side

QPushButton* button(QWidget* parent, const char* name, const QString& text, quint32 back) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    look::setColors(b, back);
    return b;
}

} // namespace

Frm_Explicativ::Frm_Explicativ() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Tarif Vamal  -  Note Explicative"));
    look::place(this, 0, 0, 12000, 8400);

    Label1 = look::label(this, "Label1", QStringLiteral("Cod Vamal :"), true);
    Txt_CodVamal = new QLineEdit(this);
    Txt_CodVamal->setObjectName(QStringLiteral("Txt_CodVamal"));
    look::setBold(Txt_CodVamal);
    Label2 = look::label(this, "Label2", QStringLiteral("(prime cifre, minim 2 cifre)"));
    CmdOk_2 = button(this, "CmdOk_2", QStringLiteral("Afiseaza Explicativ Capitol"), LightCyan);
    CmdOk_4 = button(this, "CmdOk_4", QStringLiteral("Afiseaza Explicativ Grupa"), LightCyan);
    Txt_Cautat = new QLineEdit(this);
    Txt_Cautat->setObjectName(QStringLiteral("Txt_Cautat"));
    CmdCautare = button(this, "CmdCautare", QStringLiteral("Cauta in explicativ"), LightGreen);
    CmdPrint = button(this, "CmdPrint", QStringLiteral("Tipareste"), LightGreen);
    Explicativ_Text = new QTextEdit(this);
    Explicativ_Text->setObjectName(QStringLiteral("Explicativ_Text"));
    Explicativ_Text->setReadOnly(true);

    look::place(Label1, 480, 480, 1335, 255);
    look::place(Txt_CodVamal, 1680, 480, 1935, 285);
    look::place(Label2, 3720, 480, 3375, 255);
    look::place(CmdOk_2, 960, 1320, 2415, 375);
    look::place(CmdOk_4, 4200, 1320, 2415, 375);
    look::place(Txt_Cautat, 7440, 1380, 2295, 285);
    look::place(CmdCautare, 9840, 1320, 1935, 375);
    look::place(CmdPrint, 9840, 720, 1935, 375);
    look::place(Explicativ_Text, 360, 2040, 11175, 5895);

    declareControls({QStringLiteral("Txt_CodVamal"), QStringLiteral("CmdPrint"), QStringLiteral("CmdOk_2"),
                     QStringLiteral("CmdOk_4"), QStringLiteral("Txt_Cautat"), QStringLiteral("CmdCautare"),
                     QStringLiteral("Explicativ_Text")});

    auto guard = [this](std::function<void()> handler) {
        return [this, handler = std::move(handler)] {
            guarded(handler, [this](const ErrorInfo& e) { onHandlerError(e); });
        };
    };
    connect(CmdOk_2, &QPushButton::clicked, this, guard([this] { showNote(2); }));
    connect(CmdOk_4, &QPushButton::clicked, this, guard([this] { showNote(4); }));
    connect(CmdCautare, &QPushButton::clicked, this, guard([this] { highlight(); }));
    connect(CmdPrint, &QPushButton::clicked, this, guard([this] { print(); }));
}

void Frm_Explicativ::onLoad() {
    setWindowState(windowState() | Qt::WindowMaximized);
    const auto& s = core::shared();
    Explicativ_Text->resize(Explicativ_Text->width() + platform::ui::twipsToPixels(s.Extra_Width),
                            Explicativ_Text->height() + platform::ui::twipsToPixels(s.Extra_Height));
}

void Frm_Explicativ::onUnload() {
    releaseNote();
}

void Frm_Explicativ::releaseNote() {
    Note_Recordset.reset();
}

void Frm_Explicativ::showNote(int digits) {
    const QString code = Txt_CodVamal->text();
    if (core::Is_Blank(code, QStringLiteral("Cod Vamal"), true))
        return;
    if (code.size() < digits)
        return;
    const auto& common = core::shared().Common_Connection;
    if (!common)
        throw Error(3704, QStringLiteral("Legatura cu baza de date comuna nu este deschisa."));
    const QString table = digits == 2 ? QStringLiteral("HS_Note_2") : QStringLiteral("HS_Note_4");
    // The recordset lives for this one look-up only, whatever happens to it.
    struct Release {
        Frm_Explicativ* window;
        ~Release() { window->releaseNote(); }
    } release{this};
    Note_Recordset = common->query(QStringLiteral("SELECT HS_Code, Note_Description FROM ") + table +
                                       QStringLiteral(" WHERE HS_Code = ?"),
                                   {code.left(digits)});
    if (Note_Recordset->recordCount() == 0) {
        Explicativ_Text->setPlainText(QStringLiteral("NU EXISTA NOTE EXPLICATIVE"));
        return;
    }
    Note_Recordset->moveFirst();
    richtext::RtfReader::read(Note_Recordset->value(QStringLiteral("Note_Description")),
                              *Explicativ_Text->document());
}

void Frm_Explicativ::highlight() {
    QTextCursor last;
    richtext::highlightWords(*Explicativ_Text->document(), Txt_Cautat->text(),
                             platform::ui::oleToQColor(MarkColour), &last);
    if (!last.isNull())
        Explicativ_Text->setTextCursor(last);
}

void Frm_Explicativ::print() {
    QPrinter printer(QPrinter::HighResolution);
    if (!platform::dialogs::choosePrinter(printer))
        return;
    PrintRTF(printer, PrintMargin, PrintMargin, PrintMargin, PrintMargin);
}

bool Frm_Explicativ::PrintRTF(QPrinter& printer, int left, int top, int right, int bottom) {
    return richtext::printDocument(*Explicativ_Text->document(), printer, QMargins(left, top, right, bottom));
}

} // namespace qo::reference
