/*
 * Runs the platform's dialogs with Qt and turns what the user did into the service's answer types.
 * Apart from the preview, which goes to the function given at construction, a call builds its
 * dialog on the stack over the active window, fills it from the request and blocks in exec(). The
 * DialogGuard is created just before that and lives until the method returns, so it spans the
 * whole nested event loop. Input, file and colour dialogs give no value when they are not
 * accepted, while a message box falls back to the set's decline answer.
 */
#include "platform/dialogs/qt_dialog_service.h"

#include "platform/dialogs/dialog_guard.h"
#include "platform/dialogs/vb_filter.h"
#include "platform/ui/colors.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>

namespace qo::platform::dialogs {

namespace {

// A message box that, like the system's, cannot be dismissed by Esc or its close box when it offers
// neither Cancel nor a single OK (Yes/No questions).
class Box : public QMessageBox {
public:
    explicit Box(QWidget* parent, bool escapable) : QMessageBox(parent), escapable_(escapable) {}

protected:
    // Esc has to be stopped here because Qt picks an escape button by itself when none is set: a
    // single button with NoRole qualifies, so Esc on a Yes/No box would answer No.
    void keyPressEvent(QKeyEvent* e) override {
        if (!escapable_ && e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    // Ignoring the event keeps the box open. Once a button has been clicked, answered_ lets the
    // close through.
    void closeEvent(QCloseEvent* e) override {
        if (!escapable_ && !answered_) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }

public:
    // Set from the buttonClicked signal in message().
    bool answered_ = false;

private:
    bool escapable_;
};

QMessageBox::Icon toQtIcon(Icon icon) {
    switch (icon) {
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString captionOf(Answer a) {
    switch (a) {
    case Answer::Yes:
        return caption::yes();
    case Answer::No:
        return caption::no();
    case Answer::Cancel:
        return caption::cancel();
    default:
        return caption::ok();
    }
}

// The role, not the order of adding, decides where Qt places a button under the current style.
QMessageBox::ButtonRole roleOf(Answer a) {
    switch (a) {
    case Answer::Yes:
        return QMessageBox::YesRole;
    case Answer::No:
        return QMessageBox::NoRole;
    case Answer::Cancel:
        return QMessageBox::RejectRole;
    default:
        return QMessageBox::AcceptRole;
    }
}

// Null when no window of the application is active; the dialog then has no parent.
QWidget* dialogParent() {
    return QApplication::activeWindow();
}

} // namespace

QtDialogService::QtDialogService(PreviewShow preview) : preview_(std::move(preview)) {}

Answer QtDialogService::message(const Message& m) {
    // Only Yes/No lacks a neutral way out. A lone OK counts as escapable, since declining it means
    // OK.
    const bool escapable = m.buttons != Buttons::YesNo;
    Box box(dialogParent(), escapable);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(effectiveTitle(m.title));
    // Qt's default format guesses, and would render a text that looks like HTML as markup.
    box.setTextFormat(Qt::PlainText);
    QString shown = m.text;
    // The pairs go first: replacing single CRs first would turn "a\r\nb" into "a\n\nb", with an
    // empty line between.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    box.setIcon(toQtIcon(m.icon));

    // Ties each button to its answer; the default button, the escape button and the clicked one
    // are all found through this list.
    QList<QPair<QPushButton*, Answer>> buttons;
    for (int i = 1; i <= buttonCount(m.buttons); ++i) {
        const Answer a = answerOfButton(m.buttons, i);
        buttons.append({box.addButton(captionOf(a), roleOf(a)), a});
    }
    // The default is matched by answer. Yes/No with default button 3 has no third button, so it
    // falls back to Yes.
    const Answer def = defaultAnswer(m.buttons, m.defaultButton);
    for (const auto& [button, answer] : buttons) {
        if (answer == def)
            box.setDefaultButton(button);
    }
    if (escapable) {
        const Answer esc = declineAnswer(m.buttons);
        for (const auto& [button, answer] : buttons) {
            if (answer == esc)
                box.setEscapeButton(button);
        }
    }
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&box] { box.answered_ = true; });

    DialogGuard guard;
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& [button, answer] : buttons) {
        if (button == clicked)
            return answer;
    }
    // Reached when the box ended without one of its buttons being clicked, for example when it was
    // closed from code.
    return declineAnswer(m.buttons);
}

// An accepted empty text comes back as "", so callers can tell it from a cancelled box, which
// gives no value.
std::optional<QString> QtDialogService::input(const QString& prompt, const std::optional<QString>& title,
                                              const QString& defaultText) {
    QInputDialog dlg(dialogParent());
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.setWindowTitle(effectiveTitle(title));
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(caption::ok());
    dlg.setCancelButtonText(caption::cancel());
    DialogGuard guard;
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

std::optional<QString> QtDialogService::openFile(const OpenFileRequest& r) {
    QFileDialog dlg(dialogParent());
    dlg.setWindowModality(Qt::ApplicationModal);
    // Hiding the details keeps translated patterns such as "*.[xX][lL][sS]" out of the filter
    // list; the user sees the description alone.
    dlg.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dlg.setWindowTitle(r.title ? *r.title : caption::open());
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setLabelText(QFileDialog::Accept, caption::open());
    dlg.setLabelText(QFileDialog::Reject, caption::cancel());
    const QStringList filters = translateVbFilter(r.vbFilter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // Turns the 1-based index into a list position: with three filters, 2 gives position 1,
        // while 0 or 4 falls back to position 0.
        const int index = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex - 1 : 0;
        dlg.selectNameFilter(filters.at(index));
    }
    // A folder is opened itself. Any other path opens the folder part of it, and the file is
    // selected only if it exists, so a stale name is not offered.
    if (!r.initialPath.isEmpty()) {
        const QFileInfo info(r.initialPath);
        if (info.isDir()) {
            dlg.setDirectory(info.absoluteFilePath());
        } else {
            dlg.setDirectory(info.absolutePath());
            if (info.exists())
                dlg.selectFile(info.fileName());
        }
    }
    DialogGuard guard;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().constFirst();
}

// The colour goes in and out as an OLE value. A cancelled dialog gives no value rather than 0,
// because 0 is black.
std::optional<quint32> QtDialogService::chooseColor(quint32 initialOle) {
    QColorDialog dlg(ui::oleToQColor(initialOle), dialogParent());
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    DialogGuard guard;
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return ui::qcolorToOle(dlg.selectedColor());
}

// The dialog works on the caller's printer, so an accepted choice is found in that object.
bool QtDialogService::choosePrinter(QPrinter& printer) {
    QPrintDialog dlg(&printer, dialogParent());
    dlg.setWindowModality(Qt::ApplicationModal);
    DialogGuard guard;
    return dlg.exec() == QDialog::Accepted;
}

bool QtDialogService::pageSetup(QPrinter& printer) {
    QPageSetupDialog dlg(&printer, dialogParent());
    dlg.setWindowModality(Qt::ApplicationModal);
    DialogGuard guard;
    return dlg.exec() == QDialog::Accepted;
}

bool QtDialogService::preview(const report::PageModel& model, const report::PrintSettings& settings) {
    // Calling an empty std::function would throw, so a service built without a preview leaves
    // here.
    if (!preview_)
        return false;
    DialogGuard guard;
    return preview_(model, settings, dialogParent());
}

} // namespace qo::platform::dialogs
