#pragma once

#include "platform/report/report_engine.h"
#include "platform/report/report_expression.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

namespace qo::platform::report {

// The kinds of section, in the order a report prints them.
enum class SectionKind { Header, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, Footer };

// The kind's name in a definition file ("Page Header", ...); kinds are read ignoring case.
QString sectionKindName(SectionKind kind);

struct FieldDefinition {
    QString name;
    QString key; // the name in lower case, as fieldValue finds it
    FieldKind kind = FieldKind::Text;
    QRect rect; // twips: left from the left margin, top from the section's top
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString format; // a number pattern the value is shown with ("" = as it is)
    bool border = false;
    bool canGrow = false;
    QString text;                           // a literal text, an expression after "=", or a link
    std::unique_ptr<Expression> expression; // when the text starts with "="
    QImage picture;
    ReportEngine* subReport = nullptr;
    SectionKind section = SectionKind::Detail; // the kind of its section
    int line = 0;                              // where the field is defined
    std::unique_ptr<ReportField> handle;
};

struct SectionDefinition {
    QString name;
    SectionKind kind = SectionKind::Detail;
    int height = 0; // twips
    int line = 0;
    std::vector<std::unique_ptr<FieldDefinition>> fields;
    std::unique_ptr<ReportSection> handle;
};

// One named report of a definition file.
struct ReportDefinition {
    QString path;
    QString name;
    int orientation = layoutCode::Portrait;
    int paper = layoutCode::PaperA4;
    int marginLeft = 1440;
    int marginTop = 1440;
    int marginRight = 1440;
    int marginBottom = 1440;
    QString groupBy; // the column whose change starts a new group; "" = no group level
    std::vector<std::unique_ptr<SectionDefinition>> sections; // in print order, at most one per kind

    SectionDefinition* find(SectionKind kind) const;
};

// Reads the named report (ignoring case) from a definition file's bytes; `path` names the file in
// messages. The whole file must be well-formed and every report in it valid. Raises InvalidDefinition
// with the file and line, or 3265 when no report has that name.
std::unique_ptr<ReportDefinition> readDefinition(const QByteArray& bytes, const QString& path,
                                                 const QString& reportName);

// Parses a field's text: an expression when it starts with "=", otherwise none. Raises InvalidDefinition
// (without file and line) for an expression the language does not know, or one whose kind the section
// cannot show (Sum outside a footer, Page and Pages outside the page header and footer).
std::unique_ptr<Expression> parseFieldText(const QString& text, SectionKind section);

} // namespace qo::platform::report
