#pragma once

#include "platform/pages/page_values.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>

#include <memory>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::report {

class ReportEngine;
struct ReportDefinition;
struct FieldDefinition;
struct SectionDefinition;

// The error number of a definition file that cannot be read (not well-formed, an unknown section kind,
// attribute value or expression function): the old runtime's "Invalid file format". The description
// names the file and the line.
constexpr qint32 InvalidDefinition = 321;

// The file formats of ReportEngine::renderToFile.
enum class ReportFileFormat { Html = 3, Pdf = 4 };

// The codes a definition and the report catalogue give the page layout with.
namespace layoutCode {
constexpr int Portrait = 1;
constexpr int Landscape = 2;
constexpr int PaperA4 = 9;
} // namespace layoutCode

// What a field is made to show.
enum class FieldKind { Text, Picture, SubReport };

// One field of a loaded report. A reference stays valid until the engine loads another report.
class ReportField {
public:
    const QString& name() const;
    FieldKind kind() const;

    // The field's text; one starting with "=" is an expression (see the definition format's notes).
    void setText(const QString& text);
    QString text() const;

    // The picture shown in the field's frame; bytes that hold no picture give an empty picture.
    void setPicture(const QImage& picture);
    void setPicture(const QByteArray& bytes);
    QImage picture() const;

    // Shows another engine's report in this field, once per row of this field's section; the field's
    // text then links the two: "sub=[main] AND sub2=[main2]" keeps the sub-report's rows whose field
    // `sub` equals this report's field `main` of the current row. An empty text keeps every row.
    // The engine is not owned and must outlive the renderings; nullptr detaches it.
    void setSubReport(ReportEngine* engine);
    ReportEngine* subReport() const;

    // A field that can grow takes the height its contents need (text lines, sub-report rows); its
    // section grows with it.
    void setCanGrow(bool canGrow);
    bool canGrow() const;

private:
    friend class ReportEngine;
    friend struct ReportDefinition;
    explicit ReportField(FieldDefinition* definition) : d_(definition) {}
    FieldDefinition* d_;
};

// One section of a loaded report ("Header", "Page Header", a group's header or footer, "Detail",
// "Page Footer", "Footer").
class ReportSection {
public:
    const QString& name() const;
    // The section's field of that name (ignoring case); raises 3265 when it has none.
    ReportField& field(const QString& name);

private:
    friend class ReportEngine;
    friend struct ReportDefinition;
    explicit ReportSection(SectionDefinition* definition) : d_(definition) {}
    SectionDefinition* d_;
};

// A banded report: a named report of a definition file, its rows from a recordset, laid out on pages.
// Failures raise qo::Error: a missing file 53, a missing report, section or field 3265, a definition
// that cannot be read InvalidDefinition with the file and line, a file that cannot be written 75.
class ReportEngine {
public:
    ReportEngine();
    ~ReportEngine();
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    // Replaces the report by the named report (ignoring case) of a definition file. On failure the
    // engine keeps no report.
    void load(const QString& path, const QString& reportName);
    bool isLoaded() const;
    QString reportName() const;
    QString definitionPath() const;

    // The rows the detail section repeats over (read from the first row on, in the recordset's
    // order, without moving its position). Without data the report has no detail rows.
    void setData(std::shared_ptr<db::Recordset> rows);
    std::shared_ptr<db::Recordset> data() const;

    // Raises 3265 when absent (or when nothing is loaded).
    ReportSection& section(const QString& name);
    // The first field of that name in any section, in the order the sections are printed.
    ReportField& field(const QString& name);

    // Orientation (1 portrait, 2 landscape) and paper (9 = A4) as the report catalogue codes them; they
    // replace the definition's. Other codes raise InvalidDefinition.
    void setPageLayout(int orientation, int paper);
    // The same from the catalogue's values as they come: numbers or numeric text, rounded to whole
    // numbers as the old runtime converts them; Empty or Null raises 94, anything else 13.
    void setPageLayout(const QVariant& orientation, const QVariant& paper);
    QPageLayout pageLayout() const;

    // Lays the report out on pages; the result is what a preview pane shows. Raises when nothing is
    // loaded or a text cannot be evaluated.
    PageModel render();
    // Renders and writes the pages as HTML (one positioned block per page) or PDF. The file is
    // replaced whole or not at all.
    void renderToFile(const QString& path, int format);

    // What the field showed in the last rendering (its last value when it repeats); Empty before a
    // rendering or for a field it did not show.
    QVariant fieldValue(const QString& name) const;

    // True while rendering.
    bool busy() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace qo::platform::report
