#include "updater/file_versions.h"

#include "platform/core/services.h"
#include "platform/system/system_facts.h"

#include <QStringList>

namespace qo::updater {

namespace {

QStringList partsOf(const QString& version) {
    // Splitting an empty text would give one empty part, so it is tested first to give none.
    return version.isEmpty() ? QStringList() : version.split(QLatin1Char('.'));
}

std::optional<qint64> wholeNumber(const QString& part) {
    bool ok = false;
    const qint64 n = part.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

std::optional<int> compareVersionTexts(const QString& first, const QString& second) {
    const QStringList a = partsOf(first);
    const QStringList b = partsOf(second);
    if (b.isEmpty())
        return std::nullopt;
    int result = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (i >= b.size())
            return std::nullopt;
        const auto x = wholeNumber(a.at(i));
        const auto y = wholeNumber(b.at(i));
        if (!x || !y)
            return std::nullopt;
        if (*x != *y) {
            result = *x > *y ? 1 : -1;
            break;
        }
    }
    if (b.size() > a.size()) {
        const auto last = wholeNumber(b.last());
        if (!last)
            return std::nullopt;
        if (*last != 0)
            result = -1;
    }
    return result;
}

std::optional<int> Compare_File_Versions(const QString& firstPath, const QString& secondPath) {
    const auto& facts = platform::services().system;
    if (!facts)
        return std::nullopt;
    return compareVersionTexts(facts->fileVersionOf(firstPath), facts->fileVersionOf(secondPath));
}

} // namespace qo::updater
