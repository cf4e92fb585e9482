#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

// The files in which a window remembers the values of some of its controls from one use to the next:
// one line per control, its name, "=" and its value, written whole and read back by control name.
namespace qo::core {

// How one window keeps its file.
struct ControlValuesRules {
    // Writing: every line break inside a value goes on the line as "|".
    bool writeBreaksAsBars = false;
    // Reading: every "|" of a value comes back as a line break.
    bool readBarsAsBreaks = false;
    // The state (0, 1 or 2) a check box takes from a blank value.
    int blankCheckState = 0;
    // Names whose lines are read but not applied (letter case ignored).
    QStringList skipped;
    // Writing: the value written for a named control (letter case ignored) in place of its own, as a
    // button-style check box written with its resting value.
    QList<QPair<QString, QString>> writtenValues;
};

// One line of the file: the name is the text before the first "=", the value all the text after it.
// False for a line without "=" or with nothing before it.
bool Split_Control_Line(const QString& line, QString& name, QString& value);

// Reads the file into the controls of `window` named by its lines (letter case ignored): text boxes and
// combos take the value as their text, check boxes as their state. A line without "=", a name that
// matches no such control, a skipped name or a check-box value other than blank, 0, 1 or 2 changes
// nothing; a missing or unreadable file leaves every control as it was. Nothing is reported. Returns
// the number of controls set.
int Read_Control_Values(const QString& path, QWidget* window, const ControlValuesRules& rules = {});

// Writes one line per control, in the given order (unnamed ones left out), creating or replacing the
// file as a whole; the old file stays as it was when writing fails (a missing folder, for one). False
// then; nothing is reported.
bool Write_Control_Values(const QString& path, const QList<QWidget*>& controls,
                          const ControlValuesRules& rules = {});

} // namespace qo::core
