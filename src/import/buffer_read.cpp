/*
 * Chooses a reader by the structure's kind, then by text layout or database format, and calls it
 * through a table of replaceable functions. Kinds and layouts must match exactly or the read is
 * refused, while a database format other than ACCESS goes to the ISAM reader.
 */
#include "import/buffer_read.h"

#include "platform/core/error.h"

namespace qo::import::buffer {

namespace {

const QString Source = QStringLiteral("Preluare_Tampon");

[[noreturn]] void refuse(const QString& what) {
    throw Error(err::EngineError, what, Source);
}

// Calling an empty std::function would throw std::bad_function_call; this raises the program's own
// Error before the call instead.
template <class F> const F& required(const F& routine) {
    if (!routine)
        refuse(QStringLiteral("The source-file reader is not available."));
    return routine;
}

} // namespace

SourceReaders& sourceReaders() {
    // Built on the first call and returned by reference, so a replaced routine stays in force for
    // later reads.
    static SourceReaders readers = programReaders();
    return readers;
}

Rows readSource(const ReadRequest& r) {
    const SourceReaders& readers = sourceReaders();
    if (r.kind == QLatin1String("TEXT")) {
        if (r.layout == QLatin1String("DELIMITATA")) {
            // Preparation comes first because the file opened next is the copy named by copyPath,
            // not the source.
            required(readers.prepareDelimitedText)(r.file, r.structure);
            return required(readers.openText)(required(readers.copyPath)(r.file), r.sort);
        }
        if (r.layout == QLatin1String("FIXA")) {
            required(readers.writeFixedSchemaIni)(r.file, r.structure);
            return required(readers.openText)(r.file, r.sort);
        }
        refuse(QStringLiteral("Unknown text layout: ") + r.layout);
    }
    if (r.kind == QLatin1String("EXCEL"))
        return required(readers.openExcel)(r.file, r.sheet, r.sort);
    if (r.kind == QLatin1String("DATABASE")) {
        if (r.databaseFormat == QLatin1String("ACCESS"))
            return required(readers.openAccess)(r.file, r.tableName, r.sort);
        return required(readers.openIsam)(r.file, r.databaseFormat, r.sort);
    }
    refuse(QStringLiteral("Unknown kind of source file: ") + r.kind);
}

QString fileDialogFilter(const QString& kind, const QString& extension, const QString& databaseFormat) {
    // With an empty format, kind TEXT and extension txt give "All Files (*.*)|*.*|TEXT Files
    // (*.txt)|*.txt|".
    const QString described = databaseFormat.isEmpty() ? kind : databaseFormat + QStringLiteral(" - ") + kind;
    return QStringLiteral("All Files (*.*)|*.*|") + described + QStringLiteral(" Files (*.") + extension +
           QStringLiteral(")|*.") + extension + QLatin1Char('|');
}

} // namespace qo::import::buffer
