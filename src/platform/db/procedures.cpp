/*
 * Runs server procedures held as C++ functions and looked up by a folded name. call() pads the
 * caller's value list, runs the body in a transaction, commits, lets the connection's idle hooks
 * run and reports to the observer. The body writes its outputs straight into the caller's list
 * through a ProcedureContext. ProcedureSpy uses the same registry's observer slot and stub table,
 * and empties both when destroyed.
 */
#include "platform/db/procedures.h"

#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace qo::platform::db {

void ProcedureContext::setOut(int index, const QVariant& value) {
    // Index 0 is refused here because the return value has its own setter. With two parameters the
    // list holds three entries: 1 and 2 pass, 3 raises.
    if (index < 1 || index >= values_.size())
        fail(QStringLiteral("Parameter %1 does not exist.").arg(index));
    values_[index] = value;
}

void ProcedureContext::fail(const QString& description, qint32 number) const {
    raise(number, description, name_);
}

ProcedureRegistry& ProcedureRegistry::program() {
    static ProcedureRegistry registry;
    return registry;
}

QString ProcedureRegistry::key(const QString& name) {
    qsizetype end = name.size();
    while (end > 0 && name[end - 1].isSpace())
        --end;
    return name.left(end).toCaseFolded();
}

void ProcedureRegistry::registerProcedure(const QString& name, ProcedureSignature signature,
                                          ProcedureBody body) {
    Procedure p;
    p.name = name.trimmed();
    p.signature = std::move(signature);
    p.body = std::move(body);
    // A second registration under the same key replaces the first. Pointers from find() lead into
    // this hash, so don't keep one across a registration.
    procedures_.insert(key(name), std::move(p));
}

const Procedure* ProcedureRegistry::find(const QString& name) const {
    const auto it = procedures_.constFind(key(name));
    return it == procedures_.constEnd() ? nullptr : &*it;
}

QStringList ProcedureRegistry::names() const {
    QStringList out;
    for (const Procedure& p : procedures_)
        out.append(p.name);
    out.sort(Qt::CaseInsensitive);
    return out;
}

void ProcedureRegistry::setStub(const QString& name, ProcedureBody body) {
    if (body)
        stubs_.insert(key(name), std::move(body));
    else
        stubs_.remove(key(name));
}

std::shared_ptr<Recordset> ProcedureRegistry::call(Connection& connection, const QString& name,
                                                   QVariantList& values) const {
    const Procedure* p = find(name);
    if (!p)
        raise(err::EngineError, QStringLiteral("Could not find stored procedure '%1'.").arg(name.trimmed()),
              name.trimmed());
    while (values.size() < p->signature.parameters.size() + 1)
        values.append(QVariant());
    // Inputs are copied after the padding and before the body can overwrite them.
    ProcedureCall record{p->name, values, {}};
    // A stub replaces the body alone: the name must still be registered, and its signature still
    // picks the transaction mode.
    const ProcedureBody body = stubs_.value(key(name), p->body);
    ProcedureContext ctx(connection, p->name, values);
    auto notify = [&] {
        if (observer_) {
            record.outputs = values;
            observer_(record);
        }
    };
    try {
        Transaction tx(connection,
                       p->signature.writes ? Transaction::Mode::Immediate : Transaction::Mode::Deferred);
        try {
            body(ctx);
        } catch (const Error&) {
            // An Error keeps its own number and source; other standard exceptions become an
            // EngineError naming the procedure.
            throw;
        } catch (const std::exception& e) {
            raise(err::EngineError, QString::fromUtf8(e.what()), p->name);
        }
        tx.commit();
    } catch (...) {
        // What waited for the transaction's end runs now; the call's own error is the one reported.
        try {
            connection.runIdleHooks();
        } catch (...) {
        }
        notify();
        throw;
    }
    connection.runIdleHooks();
    notify();
    return ctx.result();
}

ProcedureSpy::ProcedureSpy(ProcedureRegistry& registry) : registry_(registry) {
    // The lambda captures this spy, so the registry must outlive it.
    registry_.setObserver([this](const ProcedureCall& call) { calls_.append(call); });
}

ProcedureSpy::~ProcedureSpy() {
    registry_.setObserver({});
    registry_.clearStubs();
}

QList<ProcedureCall> ProcedureSpy::callsOf(const QString& name) const {
    QList<ProcedureCall> out;
    for (const ProcedureCall& c : calls_)
        if (ProcedureRegistry::key(c.name) == ProcedureRegistry::key(name))
            out.append(c);
    return out;
}

} // namespace qo::platform::db
