#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::grid {

// One column of a grid, list or combo list: which field it shows and how. Colours are OLE values.
struct GridColumn {
    QString dataField;     // the recordset field, found by name ignoring case; "" for an unbound column
    QString caption;       // "" shows the field name; CR LF or "\n" splits it on two lines
    int widthTwips = 1440; // converted once through the twips helper
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString numberFormat; // a vbFormat pattern for display; editing shows vbStr
    bool locked = false;  // the user cannot edit it
    bool visible = true;  // hidden columns keep their data and position in the model
    std::optional<quint32> foreColor;
    std::optional<quint32> backColor;
    std::optional<quint32> captionColor;     // blue marks a mandatory column
    std::optional<quint32> captionBackColor; // the heading's background; none takes the grid's
    bool checkBox = false;                   // ticked when non-zero; a click or Space writes 1/0
    bool button = false;                     // a button at the right of the current cell (ButtonClick)
    std::shared_ptr<db::Recordset> dropDown; // a list of values: typed text follows its column 0
    // The columns the drop-down's list shows (captions, widths, hidden ones); none = one per field.
    QList<GridColumn> dropDownColumns;
    bool wordWrap = false;
    bool emptyStoresNull = false; // an emptied text cell stores Null (other types always do)
    QString footerText;           // shown bold blue under the column
    // An unbound column (no data field) shows this text on every data row; it is never edited, and its
    // cell button reaches ButtonClick like any other.
    QString constantText;
    // Equal adjacent cells of the column show as one cell, over the data rows (the new-row line never
    // joins): MergeFree merges every run of equal shown text; MergeRestricted also breaks a run where
    // the nearest visible merged column on its left breaks one.
    enum Merge { MergeNone = 0, MergeFree = 1, MergeRestricted = 2 };
    int merge = MergeNone;

    static GridColumn unbound(const QString& caption, const QString& constantText, int widthTwips = 1440) {
        GridColumn c;
        c.caption = caption;
        c.constantText = constantText;
        c.widthTwips = widthTwips;
        return c;
    }

    static GridColumn forField(const QString& field, const QString& caption = {}, int widthTwips = 1440) {
        GridColumn c;
        c.dataField = field;
        c.caption = caption;
        c.widthTwips = widthTwips;
        return c;
    }
};

} // namespace qo::platform::grid
