// Layout files: a JSON object keyed by layout name; each layout holds the split, the grouped columns
// (by data field, in order) and the columns in the order shown, each by data field with its width in
// twips, caption, number format and visibility. A layout without grouping leaves the grouping as it is.
#include "platform/core/kept_aside.h"
#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"
#include "platform/ui/twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QScreen>
#include <cmath>
#include <optional>

namespace qo::platform::grid {

namespace {

const QString SplitKey = QStringLiteral("split");
const QString ColumnsKey = QStringLiteral("columns");
const QString FieldKey = QStringLiteral("field");
const QString WidthKey = QStringLiteral("width");
const QString CaptionKey = QStringLiteral("caption");
const QString FormatKey = QStringLiteral("format");
const QString VisibleKey = QStringLiteral("visible");
const QString GroupingKey = QStringLiteral("grouping");
constexpr int MaxPixelsWithoutScreen = 16384; // the widest column when no screen is known

struct Layouts {
    QJsonObject byName;
    bool damaged = false; // the file holds something other than a layout file
};

// The layouts a file holds; none when it is missing or empty, none and damaged when it is not a JSON
// object.
Layouts readLayouts(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return {{}, true};
    return {doc.object(), false};
}

// The widest column a screen of the workstation can show, in twips.
int widestColumnTwips() {
    int pixels = 0;
    for (const QScreen* screen : QGuiApplication::screens())
        pixels = qMax(pixels, screen->virtualGeometry().width());
    return ui::pixelsToTwips(pixels > 0 ? pixels : MaxPixelsWithoutScreen);
}

// A saved width in twips when a screen can show it; nullopt for anything else (negative, beyond the
// screens, not a whole number of twips).
std::optional<int> savedWidth(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double twips = value.toDouble();
    if (!(twips >= 0 && twips <= widestColumnTwips()) || twips != std::floor(twips))
        return std::nullopt;
    return int(twips);
}

} // namespace

bool Grid::saveLayout(const QString& file, const QString& name) const {
    QJsonArray columns;
    for (int col : columnOrder()) {
        const GridColumn& c = gridColumn(col);
        columns.append(QJsonObject{{FieldKey, c.dataField},
                                   {WidthKey, c.widthTwips},
                                   {CaptionKey, c.caption},
                                   {FormatKey, c.numberFormat},
                                   {VisibleKey, c.visible}});
    }
    Layouts layouts = readLayouts(file);
    // The other layouts of a file that cannot be read are not lost with it: it is kept aside whole.
    if (layouts.damaged && keepAside(file).isEmpty())
        return false;
    layouts.byName.insert(name, QJsonObject{{SplitKey, split_},
                                            {GroupingKey, QJsonArray::fromStringList(groupColumns_)},
                                            {ColumnsKey, columns}});

    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QJsonDocument(layouts.byName).toJson(QJsonDocument::Indented);
    return out.write(bytes) == bytes.size() && out.commit();
}

bool Grid::loadLayout(const QString& file, const QString& name) {
    const QJsonValue saved = readLayouts(file).byName.value(name);
    if (!saved.isObject() || !saved.toObject().value(ColumnsKey).isArray())
        return false;
    const QJsonObject layout = saved.toObject();
    const QJsonArray columns = layout.value(ColumnsKey).toArray();

    abandonCellEdit();
    // Each saved column takes the first grid column of its data field not taken yet.
    QList<int> order;
    for (const QJsonValue& v : columns) {
        const QJsonObject entry = v.toObject();
        const QString field = entry.value(FieldKey).toString();
        int col = -1;
        for (int c = 0; c < gridColumnCount() && col < 0; ++c)
            if (!order.contains(c) && gridColumn(c).dataField.compare(field, Qt::CaseInsensitive) == 0)
                col = c;
        if (col < 0)
            continue;
        order << col;
        GridColumn& c = model_->column(col);
        if (const std::optional<int> width = savedWidth(entry.value(WidthKey)))
            c.widthTwips = *width;
        if (entry.value(CaptionKey).isString())
            c.caption = entry.value(CaptionKey).toString();
        if (entry.value(FormatKey).isString())
            c.numberFormat = entry.value(FormatKey).toString();
        if (entry.value(VisibleKey).isBool())
            c.visible = entry.value(VisibleKey).toBool();
    }
    for (int col : columnOrder())
        if (!order.contains(col))
            order << col;
    model_->columnsChanged();
    for (int visual = 0; visual < order.size(); ++visual)
        moveToVisual(order.at(visual), visual);
    applyColumns();
    if (layout.value(SplitKey).isDouble())
        setSplit(layout.value(SplitKey).toInt());
    for (int col = 0; col < split_; ++col)
        moveToVisual(col, col);
    if (layout.value(GroupingKey).isArray()) {
        QStringList grouping;
        for (const QJsonValue& v : layout.value(GroupingKey).toArray())
            if (v.isString())
                grouping << v.toString();
        setGroupColumns(grouping);
    }
    // LayoutReady once per applied layout: a handler that loads a layout again raises no second one.
    if (!raisingLayoutReady_) {
        QScopedValueRollback<bool> raising(raisingLayoutReady_, true);
        if (events_.layoutReady)
            events_.layoutReady();
        Q_EMIT layoutReady();
    }
    return true;
}

} // namespace qo::platform::grid
