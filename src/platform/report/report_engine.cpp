/*
 * Holds one loaded report definition with its rows, lets callers adjust it through section and
 * field handles, and renders it to pages or to a file. load comes first, as section, field and
 * render raise without a definition, and setPageLayout belongs after it because load drops earlier
 * overrides. The handles point into the definition, so changes made through them show in the next
 * rendering. render hands definition, rows and the map of shown values to layoutReport; fieldValue
 * reads that map.
 */
#include "platform/report/report_engine.h"

#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "platform/report/html_writer.h"
#include "platform/report/page_model.h"
#include "platform/report/report_definition.h"
#include "platform/report/report_layout.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <limits>
#include <optional>

namespace qo::platform::report {

namespace {

const QString EngineSource = QStringLiteral("Report");

// Does not return, which lets the lookups below end with this call instead of a return value.
[[noreturn]] void notFound(const QString& what) {
    throw Error(err::UnknownField, err::standardText(err::UnknownField) + QStringLiteral(" (") + what + u')',
                EngineSource);
}

// A point is 20 twips, so a margin of 1440 becomes 72 points, one inch. The last argument sets the
// minimum margins to zero, so that small margins are not refused.
QPageLayout paperOf(int orientation, int paper, const ReportDefinition& d) {
    Q_UNUSED(paper); // A4 is the one paper the codes name
    return QPageLayout(
        QPageSize(QPageSize::A4),
        orientation == layoutCode::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(d.marginLeft / 20.0, d.marginTop / 20.0, d.marginRight / 20.0, d.marginBottom / 20.0),
        QPageLayout::Point, QMarginsF());
}

} // namespace

// ReportField ----------------------------------------------------------------------------------------

const QString& ReportField::name() const {
    return d_->name;
}

FieldKind ReportField::kind() const {
    return d_->kind;
}

// Parsing comes before the assignments, so a text that raises leaves the field as it was. A
// literal text clears an earlier expression, because parseFieldText then returns null.
void ReportField::setText(const QString& text) {
    if (d_->kind == FieldKind::SubReport) {
        parseLink(text); // raises for a link the language does not know
        d_->expression.reset();
    } else {
        d_->expression = parseFieldText(text, d_->section);
    }
    d_->text = text;
}

QString ReportField::text() const {
    return d_->text;
}

void ReportField::setPicture(const QImage& picture) {
    d_->picture = picture;
}

// Empty bytes remove the picture; bytes that QImage cannot decode also give a null image and raise
// nothing.
void ReportField::setPicture(const QByteArray& bytes) {
    d_->picture = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
}

QImage ReportField::picture() const {
    return d_->picture;
}

// The field keeps a bare pointer and does not own the engine, which must outlive the renderings
// that use it. Passing null detaches the engine but leaves the kind as SubReport.
void ReportField::setSubReport(ReportEngine* engine) {
    d_->subReport = engine;
    if (engine) {
        d_->kind = FieldKind::SubReport;
        d_->expression.reset();
    }
}

ReportEngine* ReportField::subReport() const {
    return d_->subReport;
}

void ReportField::setCanGrow(bool canGrow) {
    d_->canGrow = canGrow;
}

bool ReportField::canGrow() const {
    return d_->canGrow;
}

// ReportSection --------------------------------------------------------------------------------------

const QString& ReportSection::name() const {
    return d_->name;
}

// The reference belongs to the loaded definition and dangles after the next load.
ReportField& ReportSection::field(const QString& name) {
    for (const auto& f : d_->fields) {
        if (f->name.compare(name, Qt::CaseInsensitive) == 0)
            return *f->handle;
    }
    notFound(name);
}

// ReportEngine ---------------------------------------------------------------------------------------

struct ReportEngine::State {
    std::unique_ptr<ReportDefinition> definition;
    std::shared_ptr<db::Recordset> data;
    // Overrides from setPageLayout; while empty, the definition's own values count.
    std::optional<int> orientation;
    std::optional<int> paper;
    // Keyed by field name in lower case, as fieldValue looks it up.
    QHash<QString, QVariant> shown;
    bool busy = false;
};

ReportEngine::ReportEngine() : s_(std::make_unique<State>()) {}

ReportEngine::~ReportEngine() = default;

// The old definition goes first, so a load that raises leaves the engine unloaded, not with the
// previous report. The rows from setData stay.
void ReportEngine::load(const QString& path, const QString& reportName) {
    s_->definition.reset();
    s_->orientation.reset();
    s_->paper.reset();
    s_->shown.clear();
    QFile file(path);
    // A directory fails here as a missing file; a file that exists but cannot be opened gets the
    // access error below.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw Error(err::FileNotFound,
                    err::standardText(err::FileNotFound) + QStringLiteral(" (") + path + u')', EngineSource);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(err::PathFileAccess, QStringLiteral("Cannot read the file ") + path, EngineSource);
    auto definition = readDefinition(file.readAll(), path, reportName);
    // Handles keep plain pointers to their section or field. These stay good when the definition
    // is moved into the state, since each section and field lives in its own allocation.
    for (const auto& section : definition->sections) {
        section->handle.reset(new ReportSection(section.get()));
        for (const auto& field : section->fields)
            field->handle.reset(new ReportField(field.get()));
    }
    s_->definition = std::move(definition);
}

bool ReportEngine::isLoaded() const {
    return bool(s_->definition);
}

QString ReportEngine::reportName() const {
    return s_->definition ? s_->definition->name : QString();
}

QString ReportEngine::definitionPath() const {
    return s_->definition ? s_->definition->path : QString();
}

void ReportEngine::setData(std::shared_ptr<db::Recordset> rows) {
    s_->data = std::move(rows);
}

std::shared_ptr<db::Recordset> ReportEngine::data() const {
    return s_->data;
}

ReportSection& ReportEngine::section(const QString& name) {
    if (s_->definition) {
        for (const auto& s : s_->definition->sections) {
            if (s->name.compare(name, Qt::CaseInsensitive) == 0)
                return *s->handle;
        }
    }
    notFound(name);
}

// Searches the sections in print order and returns the first match. A field of the same name
// further down is reached through section(name).field(name).
ReportField& ReportEngine::field(const QString& name) {
    if (s_->definition) {
        for (const auto& s : s_->definition->sections) {
            for (const auto& f : s->fields) {
                if (f->name.compare(name, Qt::CaseInsensitive) == 0)
                    return *f->handle;
            }
        }
    }
    notFound(name);
}

// Both codes are checked before either is stored, so a refused call changes nothing.
void ReportEngine::setPageLayout(int orientation, int paper) {
    if (orientation != layoutCode::Portrait && orientation != layoutCode::Landscape)
        throw Error(InvalidDefinition, QStringLiteral("Unknown orientation %1").arg(orientation),
                    EngineSource);
    if (paper != layoutCode::PaperA4)
        throw Error(InvalidDefinition, QStringLiteral("Unknown paper %1").arg(paper), EngineSource);
    s_->orientation = orientation;
    s_->paper = paper;
}

// Empty or null raises InvalidNull, a value that is no number TypeMismatch, and one beyond int,
// such as 3000000000, Overflow. The range is tested before the cast, which would otherwise change
// the value silently.
void ReportEngine::setPageLayout(const QVariant& orientation, const QVariant& paper) {
    auto whole = [](const QVariant& v) -> int {
        if (values::isEmptyOrNull(v))
            throw Error::standard(err::InvalidNull, EngineSource);
        const auto d = Decimal::fromVariant(v);
        if (!d)
            throw Error::standard(err::TypeMismatch, EngineSource);
        const qint64 n = d->toInt64();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            throw Error::standard(err::Overflow, EngineSource);
        return int(n);
    };
    setPageLayout(whole(orientation), whole(paper));
}

// Orientation and paper may be overridden, while margins come from the definition. With nothing
// loaded the layout is a default, invalid one.
QPageLayout ReportEngine::pageLayout() const {
    if (!s_->definition)
        return {};
    const ReportDefinition& d = *s_->definition;
    return paperOf(s_->orientation.value_or(d.orientation), s_->paper.value_or(d.paper), d);
}

PageModel ReportEngine::render() {
    if (!s_->definition)
        throw Error(err::ObjectClosed, err::standardText(err::ObjectClosed), EngineSource);
    // A second rendering of the same engine inside the first would clear the shown values still in
    // use.
    if (s_->busy)
        throw Error(InvalidDefinition, QStringLiteral("The report is already rendering"), EngineSource);
    // The destructor resets the flag even when the layout raises; otherwise the engine would
    // refuse all later renderings.
    struct Busy {
        ReportEngine::State& s;
        explicit Busy(ReportEngine::State& state) : s(state) { s.busy = true; }
        ~Busy() { s.busy = false; }
    } busy(*s_);

    // A rendering shows its own values only: sub-reports start afresh too.
    s_->shown.clear();
    // Gives the layout access to a sub-report engine's private state. A null or unloaded engine
    // yields a source without a definition. The pointers are borrowed, so the engines must stay
    // loaded until the layout returns.
    const SourceOf sourceOf = [](const ReportEngine* engine) {
        ReportSource source;
        if (engine && engine->s_->definition) {
            source.definition = engine->s_->definition.get();
            source.data = engine->s_->data.get();
            source.shown = &engine->s_->shown;
        }
        return source;
    };
    ReportSource main{s_->definition.get(), s_->data.get(), &s_->shown};
    return layoutReport(main, sourceOf, pageLayout());
}

void ReportEngine::renderToFile(const QString& path, int format) {
    // Checked before rendering, so a wrong format leaves the values of the last rendering in
    // place.
    if (format != int(ReportFileFormat::Html) && format != int(ReportFileFormat::Pdf))
        throw Error(5, QStringLiteral("Invalid procedure call or argument"), EngineSource);
    const PageModel model = render();
    if (format == int(ReportFileFormat::Html))
        renderToHtml(model, path);
    else
        renderToPdf(model, path);
}

// An unknown name gives an invalid QVariant and no error. The values last until the next render or
// load clears them.
QVariant ReportEngine::fieldValue(const QString& name) const {
    return s_->shown.value(name.toLower());
}

bool ReportEngine::busy() const {
    return s_->busy;
}

} // namespace qo::platform::report
