#pragma once

#include "platform/grid/grid_column.h"

#include <QComboBox>
#include <QList>
#include <QVariant>

#include <memory>

class QTableView;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::forms {
class Form;
}

namespace qo::platform::grid {

class RecordsetModel;

// A look-up combo whose list is a read-only recordset shown as a table. The bound column (0 unless
// set) is both the value and the text shown. The current row is the list row whose bound value equals
// the text ignoring case; each combo keeps its own, so one list may feed several combos.
// A text set by code stays even when no row has it; a text the user typed that matches no row is
// refused when the focus leaves (see attachValidation).
class MultiColumnCombo : public QComboBox {
    Q_OBJECT
public:
    explicit MultiColumnCombo(QWidget* parent = nullptr);
    ~MultiColumnCombo() override;

    // The list; the text stays as it was. Null empties the list.
    void setList(std::shared_ptr<db::Recordset> list);
    const std::shared_ptr<db::Recordset>& list() const;
    // Columns of the list (captions, widths in twips, hidden ones, check boxes); without any, every field.
    void setListColumns(QList<GridColumn> columns);
    void setBoundColumn(int col);
    int boundColumn() const { return bound_; }
    void setListWidthTwips(int twips);
    void setHeadingsBold(bool on);
    void setRowColors(quint32 even, quint32 odd, bool alternating = true);
    void setHighlightColors(quint32 back, quint32 fore);

    // Editable with inline completion (prefix, ignoring case), or a pick from the list only.
    void setTypingAllowed(bool on);
    bool typingAllowed() const;

    // The list opens at the first typed character and follows the text; typing goes on into the text.
    void setOpenWhileTyping(bool on) { openWhileTyping_ = on; }
    bool openWhileTyping() const { return openWhileTyping_; }

    QString text() const;
    // Sets the text as code does: it stays even when no row has it.
    void setText(const QString& text);

    // The list row (0-based) matching the text, -1 when none does.
    int currentRow() const { return row_; }
    // A column (hidden ones included) of the current row; Empty without a current row.
    QVariant column(int col) const;

    // The user changed the text since the last markShown().
    bool changedSinceShown() const { return changed_; }
    void markShown() { changed_ = false; }

    // May the focus leave? Not when the user typed a text no row has (an empty text is accepted).
    bool acceptsLeaving() const;
    // Refuses leaving the combo through the window's validation gate while acceptsLeaving() is false.
    void attachValidation(forms::Form& form);

    QTableView* listView() const { return view_; }
    RecordsetModel* listModel() const { return model_; }

Q_SIGNALS:
    void currentRowChanged(int row);

protected:
    void showPopup() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextChanged(const QString& text);
    void resolveRow();
    void applyColumns();

    RecordsetModel* model_;
    QTableView* view_;
    int bound_ = 0;
    int row_ = -1;
    int listWidth_ = 0;
    bool typedByUser_ = false;
    bool changed_ = false;
    bool settingText_ = false;
    bool openWhileTyping_ = false;
};

} // namespace qo::platform::grid
