#include "platform/db/decimalcell.h"

#include <QByteArray>
#include <QString>

#include <cmath>

namespace qo::platform::db {

QVariant decimalCell(double stored, const FieldInfo& field) {
    if (field.precision > 0 && field.scale >= 0 && field.scale <= 15) {
        const double factor = std::pow(10.0, field.scale);
        const double text = QString::number(stored * factor, 'g', 15).toDouble();
        return QVariant(std::nearbyint(text) / factor);
    }
    return QVariant(QString::number(stored, 'g', 15).toDouble());
}

QMetaType decimalMetaType() {
    return QMetaType::fromType<double>();
}

double decimalToDouble(const QVariant& value) {
    return value.toDouble();
}

std::optional<double> decimalTextAsDouble(QByteArrayView text) {
    bool ok = false;
    const double v = QByteArray(text.data(), text.size()).trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace qo::platform::db
