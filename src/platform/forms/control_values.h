#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace qo::platform::forms {

// The value of a control the way windows and remembered-value files see it: text boxes their text
// (multi-line ones with CR LF line breaks), check boxes 0/1/2, option buttons true/false, combos their
// text, spin boxes and date edits their value; any other widget its user property.
QVariant controlValue(const QWidget* widget);

// Sets a control's value by the same rules; Empty and Null clear it.
void setControlValue(QWidget* widget, const QVariant& value);

// A free text kept on a control for the window's own use.
QString tag(const QWidget* widget);
void setTag(QWidget* widget, const QString& text);

// The line edit a control types into: the widget itself or an editable combo's editor; else null.
QWidget* editorOf(QWidget* widget);

} // namespace qo::platform::forms
