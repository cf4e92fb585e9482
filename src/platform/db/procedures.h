#pragma once

#include "platform/db/connection.h"
#include "platform/db/field.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace qo::platform::db {

class Recordset;

enum class ParameterDirection { In = 1, Out = 2, InOut = 3, ReturnValue = 4 };

// One declared parameter of a server procedure.
struct ProcedureParameter {
    QString name;
    int adoType = ado::VarChar;
    ParameterDirection direction = ParameterDirection::In;
    int size = 0;
};

// What a procedure takes and whether its body writes (it then runs under the write lock).
struct ProcedureSignature {
    QList<ProcedureParameter> parameters;
    bool writes = false;
};

// What a body sees: the caller's connection and the parameters by position (1-based, as the caller
// numbers them; 0 is the return value).
class ProcedureContext {
public:
    ProcedureContext(Connection& connection, QString name, QVariantList& values)
        : connection_(connection), name_(std::move(name)), values_(values) {}

    Connection& connection() { return connection_; }
    const Dialect& dialect() const { return connection_.dialect(); }
    const QString& name() const { return name_; }

    int parameterCount() const { return int(values_.size()) - 1; }
    // Value of parameter `index` (1-based); Empty beyond the declared ones.
    QVariant in(int index) const { return values_.value(index); }
    // Sets an output (or in/out) parameter.
    void setOut(int index, const QVariant& value);
    void setReturnValue(const QVariant& value) { values_[0] = value; }

    // Rows the procedure gives back (a SELECT at its end).
    void setResult(std::shared_ptr<Recordset> rows) { result_ = std::move(rows); }
    std::shared_ptr<Recordset> result() const { return result_; }

    // Raises a procedure error (0x80040E14 unless another number is given) naming this procedure.
    [[noreturn]] void fail(const QString& description, qint32 number = qint32(0x80040E14)) const;

private:
    Connection& connection_;
    QString name_;
    QVariantList& values_;
    std::shared_ptr<Recordset> result_;
};

using ProcedureBody = std::function<void(ProcedureContext&)>;

struct Procedure {
    QString name;
    ProcedureSignature signature;
    ProcedureBody body;
};

// One recorded call: the procedure's registered name and its parameter values (index 0 the return
// value) as given, then as they stood after the call.
struct ProcedureCall {
    QString name;
    QVariantList inputs;
    QVariantList outputs;
};

// The server procedures by name: names are found ignoring case and trailing blanks.
class ProcedureRegistry {
public:
    // The program's registry, filled at start by the server side.
    static ProcedureRegistry& program();

    void registerProcedure(const QString& name, ProcedureSignature signature, ProcedureBody body);
    const Procedure* find(const QString& name) const;
    QStringList names() const;

    // Test support: every call is handed to the observer; a stub replaces a body.
    void setObserver(std::function<void(const ProcedureCall&)> observer) { observer_ = std::move(observer); }
    void setStub(const QString& name, ProcedureBody body);
    void clearStubs() { stubs_.clear(); }

    // Runs a procedure on the connection: `values` has the return value at 0, then the declared
    // parameters. A reading body runs in a deferred transaction, a writing one under the write lock;
    // inside the caller's transaction each is a savepoint. Errors roll the procedure's work back.
    std::shared_ptr<Recordset> call(Connection& connection, const QString& name, QVariantList& values) const;

    static QString key(const QString& name);

private:
    QHash<QString, Procedure> procedures_;
    QHash<QString, ProcedureBody> stubs_;
    std::function<void(const ProcedureCall&)> observer_;
};

// Records the calls made through a registry while it lives (tests).
class ProcedureSpy {
public:
    explicit ProcedureSpy(ProcedureRegistry& registry);
    ~ProcedureSpy();
    ProcedureSpy(const ProcedureSpy&) = delete;
    ProcedureSpy& operator=(const ProcedureSpy&) = delete;

    const QList<ProcedureCall>& calls() const { return calls_; }
    QList<ProcedureCall> callsOf(const QString& name) const;
    // Replaces a procedure's body while the spy lives.
    void stub(const QString& name, ProcedureBody body) { registry_.setStub(name, std::move(body)); }

private:
    ProcedureRegistry& registry_;
    QList<ProcedureCall> calls_;
};

} // namespace qo::platform::db
