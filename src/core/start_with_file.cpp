/*
 * Hands a file to another program as a separate argument, once the program's name is unquoted and
 * the file's path settled.
 */
#include "core/start_with_file.h"

#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/core/services.h"
#include "platform/system/desktop.h"

#include <QDir>

namespace qo::core {

namespace {

QString withoutQuotes(const QString& text) {
    QString out = text.trimmed();
    if (out.size() >= 2 && out.startsWith(QLatin1Char('"')) && out.endsWith(QLatin1Char('"')))
        out = out.mid(1, out.size() - 2);
    return out;
}

} // namespace

void Start_With_File(bool found, const QString& program, const QString& file) {
    if (!found)
        return;
    const QString name = withoutQuotes(program);
    // A leading backslash decides before Qt is asked, so "\Help\a.pdf" goes through progPath.
    const bool absolute = !file.startsWith(QLatin1Char('\\')) && QDir::isAbsolutePath(file);
    const QString path = absolute ? file : platform::paths::progPath(file);
    auto starter = platform::services().starter;
    // A missing starter service counts as a failed start and raises the same error.
    if (!starter || !starter->start(name, {path}))
        throw Error(err::FileNotFound, err::standardText(err::FileNotFound), name);
}

} // namespace qo::core
