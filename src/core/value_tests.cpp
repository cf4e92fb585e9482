/*
 * Decides whether loosely typed values count as blank and whether paths lead anywhere. One private
 * test for absent values serves the blank test and both default substitutions, so they agree on
 * Null, Empty, "" and untestable types; the single space is blank to Is_Blank alone. The file test
 * unquotes its path through Strip_Quotes, while the folder test takes quotes as part of the path
 * and also accepts wildcards.
 */
#include "core/value_tests.h"

#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/core/values.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/numbers/number_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qo::core {

namespace values = qo::platform::values;

namespace {

// Values the tests cannot look into (lists, maps, objects) count as blank or missing.
bool untestable(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QObjectStar:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant& v) {
    return v.metaType().id() == QMetaType::QString;
}

bool missing(const QVariant& v) {
    return values::isEmptyOrNull(v) || untestable(v) || (isText(v) && v.toString().isEmpty());
}

} // namespace

bool Is_Blank(const QVariant& value, const QString& label, bool showMessage) {
    // Exactly one space counts as blank; a text of two spaces does not.
    const bool blank = missing(value) || (isText(value) && value.toString() == QLatin1String(" "));
    if (blank && showMessage)
        qo::platform::dialogs::msgBox(label + QStringLiteral("  -  Obligatoriu de completat !"),
                                      qo::platform::dialogs::Buttons::Ok,
                                      qo::platform::dialogs::Icon::Critical, QStringLiteral("EROARE"));
    return blank;
}

QVariant Value_Or_Default(const QVariant& value, const QVariant& defaultValue) {
    return missing(value) ? defaultValue : value;
}

QVariant Number_Or_Default(const QVariant& value, const QVariant& defaultValue) {
    if (missing(value))
        return defaultValue;
    if (values::isNumber(value)) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        // Only a proven zero is replaced: a number that does not convert to double is kept.
        return ok && d == 0.0 ? defaultValue : value;
    }
    // "0 lei" gives 0 and takes the default; "12 lei" gives 12 and comes back as the unchanged
    // text, not as a number.
    if (isText(value))
        return qo::platform::numbers::vbVal(value.toString()) == 0.0 ? defaultValue : value;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? value : defaultValue;
    return value;
}

QString Strip_Quotes(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) {
        // A lone quote passes both tests above, yet there is no pair to remove.
        if (t.size() < 2)
            throw qo::Error(5, QStringLiteral("Invalid procedure call or argument"),
                            QStringLiteral("Strip_Quotes"));
        return t.mid(1, t.size() - 2);
    }
    return t;
}

bool File_Exists(const QString& path) {
    QString p;
    try {
        p = Strip_Quotes(path);
    } catch (const qo::Error&) {
        // The throw for a lone quote ends here: the raw text is tested instead, so the caller
        // still gets an answer.
        p = path;
    }
    p = qo::platform::paths::normalizePath(p);
    if (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p.isEmpty() || !QFileInfo(p).isFile())
        return false;
    // Existing is not enough: a file that cannot be opened for reading counts as absent.
    QFile file(p);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

bool Folder_Exists(const QString& path) {
    if (Is_Blank(path))
        return false;
    QString p = qo::platform::paths::normalizePath(path);
    // The size test keeps the root "/" from being cut down to an empty path.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (!p.contains(QLatin1Char('*')) && !p.contains(QLatin1Char('?')))
        return QFileInfo::exists(p);
    // A wildcard pattern: true when it matches anything in its folder.
    const QFileInfo info(p);
    const QDir dir = info.dir();
    // Wildcards are accepted in the last component only; one in the folder part gives false.
    if (info.path().contains(QLatin1Char('*')) || info.path().contains(QLatin1Char('?')) || !dir.exists())
        return false;
    // Without NoDotAndDotDot the pattern "*" would match even in an empty folder.
    return !dir.entryList({info.fileName()}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                .isEmpty();
}

} // namespace qo::core
