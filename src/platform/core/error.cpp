/*
 * Builds the errors the platform raises and turns exceptions into the ErrorInfo a handler's caller
 * can show. The Error constructors all end in the one taking an ErrorInfo, and standard() fills
 * the description from standardText(). guarded() is the other end, where a thrown Error is
 * unpacked again.
 */
#include "platform/core/error.h"

namespace qo {

namespace err {
QString standardText(qint32 number) {
    switch (number) {
    case Overflow:
        return QStringLiteral("Overflow");
    case DivisionByZero:
        return QStringLiteral("Division by zero");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    case InvalidNull:
        return QStringLiteral("Invalid use of Null");
    case FileNotFound:
        return QStringLiteral("File not found");
    case PathFileAccess:
        return QStringLiteral("Path/File access error");
    case CannotCreateObject:
        return QStringLiteral("ActiveX component can't create object");
    case UnknownField:
        return QStringLiteral(
            "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    case NoCurrentRecord:
        return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                              "Requested operation requires a current record.");
    case ObjectClosed:
        return QStringLiteral("Operation is not allowed when the object is closed.");
    case FieldValue:
        return QStringLiteral("Multiple-step operation generated errors. Check each status value.");
    case OptimisticConflict:
        return QStringLiteral("Row cannot be located for updating. Some values may have been changed "
                              "since it was last read.");
    default:
        // A number with no fixed text gives "", so Error::standard() with such a number has an
        // empty description.
        return {};
    }
}
} // namespace err

Error::Error(ErrorInfo info) : info_(std::move(info)) {
    // The text is kept as a member because what() returns a pointer into it. It is built from
    // info_, as the parameter has been moved from; number 11 reads "11: Division by zero".
    what_ = (QString::number(info_.number) + QStringLiteral(": ") + info_.description).toUtf8();
}

Error::Error(qint32 number, QString description, QString source)
    : Error(ErrorInfo{number, std::move(description), std::move(source)}) {}

Error Error::standard(qint32 number, QString source) {
    return Error(number, err::standardText(number), std::move(source));
}

void guarded(const std::function<void()>& handler, const std::function<void(const ErrorInfo&)>& onError) {
    try {
        handler();
    } catch (const Error& e) {
        // Error derives from std::exception, so its catch must come first; otherwise its number
        // and source would be lost to the general case below.
        onError(e.info());
    } catch (const std::exception& e) {
        // Other exceptions carry no number, so they are reported as EngineError. onError runs
        // outside the try block and must not throw.
        onError(ErrorInfo{err::EngineError, QString::fromUtf8(e.what()), QStringLiteral("Quorendo")});
    }
}

} // namespace qo
