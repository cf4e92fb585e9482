#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace qo {

// Number, description and source of a failure, as the windows show it.
struct ErrorInfo {
    qint32 number = 0;
    QString description;
    QString source;
};

// Error numbers the layers raise (see the table of situations in the platform notes).
namespace err {
constexpr qint32 LoginRefused = qint32(0x80040E4D);       // -2147217843
constexpr qint32 Unreachable = qint32(0x80004005);        // -2147467259
constexpr qint32 ConstraintRefused = qint32(0x80040E2F);  // -2147217873
constexpr qint32 OptimisticConflict = qint32(0x80040E38); // -2147217864
constexpr qint32 EngineError = qint32(0x80040E14);        // -2147217900
constexpr qint32 Timeout = qint32(0x80040E31);            // -2147217871
constexpr qint32 FieldValue = qint32(0x80040E21);         // -2147217887
constexpr qint32 SourceTableMissing = qint32(0x80040E37); // -2147217865
constexpr qint32 UnknownField = 3265;
constexpr qint32 NoCurrentRecord = 3021;
constexpr qint32 ObjectClosed = 3704;
constexpr qint32 Overflow = 6;
constexpr qint32 DivisionByZero = 11;
constexpr qint32 TypeMismatch = 13;
constexpr qint32 InvalidNull = 94;
constexpr qint32 FileNotFound = 53;
constexpr qint32 PathFileAccess = 75;
constexpr qint32 CannotCreateObject = 429;

// The fixed text of a runtime or provider error number; "" for engine errors (they carry the
// driver's own text).
QString standardText(qint32 number);
} // namespace err

// The one exception type of the platform layers. Windows catch it at the handler boundary.
class Error : public std::exception {
public:
    explicit Error(ErrorInfo info);
    Error(qint32 number, QString description, QString source = {});

    // An error with the fixed text of its number (Overflow, Division by zero, ...).
    static Error standard(qint32 number, QString source = {});

    const ErrorInfo& info() const { return info_; }
    qint32 number() const { return info_.number; }
    const QString& description() const { return info_.description; }
    const QString& source() const { return info_.source; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    ErrorInfo info_;
    QByteArray what_;
};

// Runs a handler and hands any failure to onError; nothing escapes into Qt's event dispatch.
void guarded(const std::function<void()>& handler, const std::function<void(const ErrorInfo&)>& onError);

} // namespace qo
