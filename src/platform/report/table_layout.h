#pragma once

#include "platform/report/page_model.h"
#include "platform/report/print_settings.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace qo::platform::report {

struct TableColumn {
    QString caption;
    int width = 1440; // twips
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Rows of already formatted texts under their columns (one text per column, in column order).
struct TableData {
    QList<TableColumn> columns;
    QList<QStringList> rows;
    QFont font = QFont(QStringLiteral("Times New Roman"), 8);
};

// Lays a table out on pages under the settings: the page header on top of every page (bold when the
// settings say so), the column captions repeated under it, as many rows as fit, the page footer at the
// bottom. Always at least one page, even without rows.
PageModel layoutTable(const TableData& table, const PrintSettings& settings);

} // namespace qo::platform::report
