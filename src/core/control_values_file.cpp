/*
 * Keeps the values of a window's controls in a text file and puts them back later. Writing turns
 * each named control into a line; reading splits each line, finds its control in the window and
 * sets it. Both directions take the same ControlValuesRules, and the two bar settings must agree
 * for line breaks to survive the round trip. File errors end here and show only in the return
 * value.
 */
#include "core/control_values_file.h"

#include "platform/core/error.h"
#include "platform/core/text_files.h"
#include "platform/forms/control_values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace qo::core {

namespace textfiles = platform::textfiles;
namespace forms = platform::forms;

namespace {

const QString Bar = QStringLiteral("|");
const QString CrLf = QStringLiteral("\r\n");

bool keepsValue(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QCheckBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

// The control of the window that a line names: a text box, combo or check box; the line edit inside
// an editable combo has no name of its own and is never found.
QWidget* namedControl(QWidget* window, const QString& name) {
    // The window itself is tried first, then its descendants at every depth. Requiring a
    // value-keeping type in the same test lets a label with the same name be passed over; among
    // several matches the first one found wins.
    if (window->objectName().compare(name, Qt::CaseInsensitive) == 0 && keepsValue(window))
        return window;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0 && keepsValue(w))
            return w;
    return nullptr;
}

// "" gives the blank state without a range check, "2" gives 2, and "3" or "abc" gives false, which
// leaves the check box alone.
bool checkState(const QString& value, int blank, int& state) {
    if (value.isEmpty()) {
        state = blank;
        return true;
    }
    bool ok = false;
    state = value.toInt(&ok);
    return ok && state >= 0 && state <= 2;
}

} // namespace

bool Split_Control_Line(const QString& line, QString& name, QString& value) {
    const qsizetype at = line.indexOf(QLatin1Char('='));
    // Covers both -1 (no "=") and 0 (nothing before it). "Total=a=b" splits into "Total" and
    // "a=b"; neither part is trimmed.
    if (at <= 0)
        return false;
    name = line.left(at);
    value = line.mid(at + 1);
    return true;
}

int Read_Control_Values(const QString& path, QWidget* window, const ControlValuesRules& rules) {
    if (!window)
        return 0;
    QStringList lines;
    try {
        lines = textfiles::readLines(path);
    } catch (const Error&) {
        return 0;
    }
    int set = 0;
    // Lines are applied in file order, so a control named twice keeps the later value and counts
    // twice in the result.
    for (const QString& line : std::as_const(lines)) {
        QString name;
        QString value;
        if (!Split_Control_Line(line, name, value) || rules.skipped.contains(name, Qt::CaseInsensitive))
            continue;
        QWidget* control = namedControl(window, name);
        if (!control)
            continue;
        if (rules.readBarsAsBreaks)
            value.replace(Bar, CrLf);
        if (qobject_cast<QCheckBox*>(control)) {
            int state = 0;
            if (!checkState(value, rules.blankCheckState, state))
                continue;
            forms::setControlValue(control, state);
        } else {
            forms::setControlValue(control, value);
        }
        ++set;
    }
    return set;
}

bool Write_Control_Values(const QString& path, const QList<QWidget*>& controls,
                          const ControlValuesRules& rules) {
    QStringList lines;
    for (const QWidget* control : controls) {
        if (!control || control->objectName().isEmpty())
            continue;
        const QVariant v = forms::controlValue(control);
        // A control without a value still gets its line, with nothing after the "=".
        QString value = v.isValid() && !v.isNull() ? v.toString() : QString();
        // The loop does not stop at a match, so with two entries for one name the last one counts.
        for (const auto& [name, written] : rules.writtenValues)
            if (control->objectName().compare(name, Qt::CaseInsensitive) == 0)
                value = written;
        // Done after the substitution above, so a replacement value has its breaks turned into
        // bars too.
        if (rules.writeBreaksAsBars)
            value.replace(CrLf, Bar);
        lines << control->objectName() + QLatin1Char('=') + value;
    }
    try {
        textfiles::writeLines(path, lines);
    } catch (const Error&) {
        return false;
    }
    return true;
}

} // namespace qo::core
