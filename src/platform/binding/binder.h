#pragma once

#include "platform/db/recordset.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QWidget;

namespace qo::platform::binding {

// Binds controls of a window to fields of a recordset by name: text boxes (line and multi-line),
// combos and multi-column combos, check boxes.
// - A control shows its field's value of the current row when bound, when the recordset moves or is
//   queried again, when the row's values change (set elsewhere, saved, cancelled) and on rebind:
//   numbers as the old CStr shows them, dates in the short date form, flags as check states 0/1,
//   line breaks as CR LF.
// - Every change of a control, by the user or by code, goes into the row buffer at once
//   (Recordset::setValue). An empty text becomes Null for a field that does not hold text. A text
//   that does not convert stays in the control and marks the field, so that update() fails with
//   0x80040E21 until the text is corrected or the edit cancelled.
// - changedSinceShown() tells whether a control changed since its value was last shown.
class Binder : public QObject {
public:
    explicit Binder(std::shared_ptr<db::Recordset> recordset = {}, QObject* parent = nullptr);
    ~Binder() override;

    // Binds a control to a field (looked up by name ignoring case when values move) and shows its value.
    void bind(QWidget* control, const QString& field);
    void unbind(QWidget* control);
    QString fieldOf(const QWidget* control) const;

    // Binds the same controls to another recordset (or none) and shows its values.
    void setRecordset(std::shared_ptr<db::Recordset> recordset);
    const std::shared_ptr<db::Recordset>& recordset() const { return recordset_; }

    // Shows the current row's values in every bound control.
    void pull();

    // VB's DataChanged: the control changed since its value was last shown.
    bool changedSinceShown(const QWidget* control) const;

private:
    struct Binding {
        QString field;
        bool changed = false;
        bool invalid = false; // holds a text its field could not take
    };

    void listen();
    void pullOne(QWidget* control, Binding& binding);
    QVariant shownValue(const QWidget* control, const Binding& binding) const; // text, or 0/1/2
    void push(QWidget* control);
    void onEvent(db::RecordsetEvent event, qsizetype position);
    bool fieldMarkedInvalid(int field) const;

    std::shared_ptr<db::Recordset> recordset_;
    int listener_ = 0;
    QHash<QWidget*, Binding> bindings_;
    QList<QPointer<QWidget>> order_; // controls in the order they were bound
    bool pulling_ = false;
    bool pushing_ = false;
};

} // namespace qo::platform::binding
