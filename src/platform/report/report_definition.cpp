/*
 * Reads report definitions from XML and turns one of them, picked by name, into a tree of sections
 * and fields. Reader walks a QXmlStreamReader forward once: read takes the root and its reports,
 * readReport a report's page and sections, readSection a section's fields. Unknown elements,
 * attributes and values stop the reading with an error that carries the file and line.
 * ReportField::setText also calls parseFieldText, so an expression set at run time obeys the same
 * section rules as one in the file.
 */
#include "platform/report/report_definition.h"

#include "platform/core/error.h"

#include <QXmlStreamReader>

#include <optional>

namespace qo::platform::report {

namespace {

constexpr int MaxTwips = 100000; // about 1.76 m: no page or field is larger
// In points, the unit setPointSize takes.
constexpr int MaxFontSize = 200;

const QString DefinitionSource = QStringLiteral("Report");

struct KindName {
    SectionKind kind;
    const char* name;
};
// Searched both ways, by name when reading and by kind when naming. A new kind needs a row here,
// or no definition can use it and sectionKindName returns a null text for it.
constexpr KindName SectionKinds[] = {
    {SectionKind::Header, "Header"},
    {SectionKind::PageHeader, "Page Header"},
    {SectionKind::GroupHeader, "Group Header"},
    {SectionKind::Detail, "Detail"},
    {SectionKind::GroupFooter, "Group Footer"},
    {SectionKind::PageFooter, "Page Footer"},
    {SectionKind::Footer, "Footer"},
};

// The whole name must match apart from case: "page header" is found, "PageHeader" is not. The
// caller trims the name first.
std::optional<SectionKind> sectionKindOf(const QString& name) {
    for (const KindName& k : SectionKinds) {
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return k.kind;
    }
    return std::nullopt;
}

// Each read method for an element starts with xml_ on that element's start tag and leaves it on
// the matching end tag. nextElement relies on this: a child left half read would have its end tag
// taken for the parent's. Attributes must be fetched before the stream moves on, because it holds
// those of the current start tag only.
class Reader {
public:
    Reader(const QByteArray& bytes, const QString& path) : xml_(bytes), path_(path) {}

    std::unique_ptr<ReportDefinition> read(const QString& reportName) {
        std::unique_ptr<ReportDefinition> found;
        if (!nextElement())
            fail(QStringLiteral("No report definitions"));
        if (xml_.name() != u"Reports")
            fail(QStringLiteral("Unknown element \"%1\"").arg(xml_.name()));
        onlyAttributes({});
        while (nextElement()) {
            if (xml_.name() != u"Report")
                fail(QStringLiteral("Unknown element \"%1\"").arg(xml_.name()));
            // Reports are read in full even after the match, so an error in a later one still
            // raises. Of two reports with the same name, the first is returned.
            auto report = readReport();
            if (!found && report->name.compare(reportName, Qt::CaseInsensitive) == 0)
                found = std::move(report);
        }
        // Anything after the root element must still be well-formed.
        while (!xml_.atEnd())
            xml_.readNext();
        // The loop above also ends at an XML error, because atEnd() is then true, so the error has
        // to be looked for here.
        checkWellFormed();
        if (!found)
            throw Error(err::UnknownField,
                        QStringLiteral("The report \"%1\" is not in %2").arg(reportName, path_),
                        DefinitionSource);
        return found;
    }

private:
    // Without a line, the reader's current position is reported. A caller passes one when the
    // stream has already moved past the place at fault.
    [[noreturn]] void fail(const QString& message, qint64 line = -1) const {
        throw Error(
            InvalidDefinition,
            QStringLiteral("%1 (%2, line %3)").arg(message, path_).arg(line < 0 ? xml_.lineNumber() : line),
            DefinitionSource);
    }

    void checkWellFormed() const {
        if (xml_.hasError())
            fail(xml_.errorString());
    }

    // Moves to the next child element of the current one; false at the current element's end.
    bool nextElement() {
        for (;;) {
            const auto type = xml_.readNext();
            // Has to come before the switch, where Invalid would otherwise look like a normal end
            // of the children.
            checkWellFormed();
            switch (type) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid:
                return false;
            case QXmlStreamReader::Characters:
                // Indentation and line breaks between elements are passed over; other text is an
                // error, quoted up to 40 characters.
                if (!xml_.isWhitespace())
                    fail(QStringLiteral("Unexpected text \"%1\"").arg(xml_.text().left(40)));
                break;
            // The document start, comments and processing instructions are skipped.
            default:
                break;
            }
        }
    }

    // Rejecting unknown names keeps a misspelt attribute from silently leaving its default in
    // force. The comparison heeds case, and an empty list allows no attribute at all.
    void onlyAttributes(std::initializer_list<const char*> known) const {
        for (const QXmlStreamAttribute& a : xml_.attributes()) {
            bool ok = false;
            for (const char* k : known)
                ok = ok || a.name() == QLatin1String(k);
            if (!ok)
                fail(QStringLiteral("Unknown attribute \"%1\" of \"%2\"").arg(a.name(), xml_.name()));
        }
    }

    // The fallback stands in for an absent attribute. With the default fallback the result is then
    // null, which number and flag test for.
    QString text(const char* name, const QString& fallback = {}) const {
        const QXmlStreamAttributes attributes = xml_.attributes();
        return attributes.hasAttribute(QLatin1String(name)) ? attributes.value(QLatin1String(name)).toString()
                                                            : fallback;
    }

    // Both limits are allowed values, and surrounding blanks are ignored: with limits 1 and 200, "
    // 9 " gives 9 while "0", "201" and "9.5" raise. The fallback itself is not checked against the
    // limits.
    int number(const char* name, int fallback, int low, int high) const {
        const QString value = text(name);
        if (value.isNull())
            return fallback;
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        if (!ok || n < low || n > high)
            fail(QStringLiteral("Invalid value \"%1\" of \"%2\"").arg(value, QLatin1String(name)));
        return n;
    }

    // An absent attribute counts as false. Unlike number, this does not trim, so " 1" is an error.
    bool flag(const char* name) const {
        const QString value = text(name);
        if (value.isNull() || value == u"0" || value.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        if (value == u"1" || value.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        fail(QStringLiteral("Invalid value \"%1\" of \"%2\"").arg(value, QLatin1String(name)));
    }

    std::unique_ptr<ReportDefinition> readReport() {
        onlyAttributes({"name", "group"});
        auto report = std::make_unique<ReportDefinition>();
        report->path = path_;
        report->name = text("name").trimmed();
        report->groupBy = text("group").trimmed();
        if (report->name.isEmpty())
            fail(QStringLiteral("A report without a name"));
        bool layoutSeen = false;
        while (nextElement()) {
            if (xml_.name() == u"Page") {
                if (layoutSeen)
                    fail(QStringLiteral("A second page layout"));
                layoutSeen = true;
                readLayout(*report);
            } else if (xml_.name() == u"Section") {
                readSection(*report);
            } else {
                fail(QStringLiteral("Unknown element \"%1\"").arg(xml_.name()));
            }
        }
        // One check after all children are read covers both group sections. The reverse is
        // allowed: a report may name a group column and have no group section.
        const bool grouped = report->find(SectionKind::GroupHeader) || report->find(SectionKind::GroupFooter);
        if (grouped && report->groupBy.isEmpty())
            fail(QStringLiteral("Group sections in report \"%1\" without a group column").arg(report->name));
        return report;
    }

    // The report's present values serve as fallbacks, so an attribute left out keeps the default
    // of ReportDefinition, such as 1440 twips (one inch) for a margin.
    void readLayout(ReportDefinition& report) {
        onlyAttributes({"orientation", "paper", "marginLeft", "marginTop", "marginRight", "marginBottom"});
        report.orientation =
            number("orientation", report.orientation, layoutCode::Portrait, layoutCode::Landscape);
        // Both limits are the same code, so no other paper is accepted.
        report.paper = number("paper", report.paper, layoutCode::PaperA4, layoutCode::PaperA4);
        report.marginLeft = number("marginLeft", report.marginLeft, 0, MaxTwips);
        report.marginTop = number("marginTop", report.marginTop, 0, MaxTwips);
        report.marginRight = number("marginRight", report.marginRight, 0, MaxTwips);
        report.marginBottom = number("marginBottom", report.marginBottom, 0, MaxTwips);
        // Needed even for an empty element: besides rejecting children, it moves the stream to the
        // end of Page, where the loop in readReport goes on.
        if (nextElement())
            fail(QStringLiteral("Unknown element \"%1\"").arg(xml_.name()));
    }

    void readSection(ReportDefinition& report) {
        onlyAttributes({"kind", "name", "height"});
        auto section = std::make_unique<SectionDefinition>();
        // Taken before the fields are read, which moves the stream further down the file.
        section->line = int(xml_.lineNumber());
        const QString kindName = text("kind");
        const auto kind = sectionKindOf(kindName.trimmed());
        if (!kind)
            fail(QStringLiteral("Unknown section kind \"%1\"").arg(kindName));
        section->kind = *kind;
        // Keeps the rule of one section per kind, on which ReportDefinition::find relies when it
        // stops at the first match.
        if (report.find(section->kind))
            fail(QStringLiteral("A second \"%1\" section").arg(sectionKindName(section->kind)));
        // An unnamed section takes the standard spelling of its kind, so kind="page header" is
        // named "Page Header".
        section->name = text("name", sectionKindName(section->kind)).trimmed();
        section->height = number("height", 0, 0, MaxTwips);
        // ReportEngine::section looks names up ignoring case, so they must differ by more than
        // case. Default names count too: a footer named "Detail" clashes with an unnamed detail
        // section.
        for (const auto& other : report.sections) {
            if (other->name.compare(section->name, Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("A second section named \"%1\"").arg(section->name));
        }
        while (nextElement()) {
            if (xml_.name() != u"Field")
                fail(QStringLiteral("Unknown element \"%1\"").arg(xml_.name()));
            readField(*section);
        }
        // Sections stand in print order whatever order the file gives them in.
        auto at = report.sections.begin();
        // Compares by the order of the SectionKind values. With Header and Detail in place, a Page
        // Header stops at Detail and goes in at index 1. Equal kinds cannot meet here, as they
        // were refused above.
        while (at != report.sections.end() && (*at)->kind < section->kind)
            ++at;
        report.sections.insert(at, std::move(section));
    }

    void readField(SectionDefinition& section) {
        onlyAttributes({"name", "kind", "left", "top", "width", "height", "font", "size", "bold", "italic",
                        "underline", "align", "format", "border", "canGrow"});
        auto field = std::make_unique<FieldDefinition>();
        field->line = int(xml_.lineNumber());
        // A copy of the kind lets ReportField::setText check a new expression without reaching the
        // section.
        field->section = section.kind;
        field->name = text("name").trimmed();
        if (field->name.isEmpty())
            fail(QStringLiteral("A field without a name"));
        field->key = field->name.toLower();
        // Names must differ within a section only. Another section may use the same one, and
        // ReportEngine::field then returns the first in print order.
        for (const auto& other : section.fields) {
            if (other->name.compare(field->name, Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("A second field named \"%1\"").arg(field->name));
        }
        const QString kind = text("kind", QStringLiteral("text"));
        if (kind.compare(u"text", Qt::CaseInsensitive) == 0)
            field->kind = FieldKind::Text;
        else if (kind.compare(u"picture", Qt::CaseInsensitive) == 0)
            field->kind = FieldKind::Picture;
        else if (kind.compare(u"subreport", Qt::CaseInsensitive) == 0)
            field->kind = FieldKind::SubReport;
        else
            fail(QStringLiteral("Unknown field kind \"%1\"").arg(kind));
        // A field without a size is 1440 by 285 twips, one inch wide and about 5 mm high.
        field->rect = QRect(number("left", 0, 0, MaxTwips), number("top", 0, 0, MaxTwips),
                            number("width", 1440, 0, MaxTwips), number("height", 285, 0, MaxTwips));
        field->font = QFont(text("font", QStringLiteral("Arial")));
        field->font.setPointSize(number("size", 9, 1, MaxFontSize));
        field->font.setBold(flag("bold"));
        field->font.setItalic(flag("italic"));
        field->font.setUnderline(flag("underline"));
        const QString align = text("align", QStringLiteral("left"));
        if (align.compare(u"left", Qt::CaseInsensitive) == 0)
            field->alignment = Qt::AlignLeft;
        else if (align.compare(u"center", Qt::CaseInsensitive) == 0)
            field->alignment = Qt::AlignHCenter;
        else if (align.compare(u"right", Qt::CaseInsensitive) == 0)
            field->alignment = Qt::AlignRight;
        else
            fail(QStringLiteral("Unknown alignment \"%1\"").arg(align));
        field->format = text("format");
        field->border = flag("border");
        field->canGrow = flag("canGrow");
        // Remembered because readElementText moves to the end tag; an error in a text of several
        // lines is thus reported where the text begins.
        const qint64 line = xml_.lineNumber();
        // A child element inside the field sets the reader's error, which the next call turns into
        // an InvalidDefinition.
        field->text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        checkWellFormed();
        if (field->kind == FieldKind::Text) {
            try {
                field->expression = parseFieldText(field->text, section.kind);
            } catch (const Error& e) {
                // parseFieldText knows neither file nor line, so its description is raised again
                // with both added.
                fail(e.description(), line);
            }
        } else if (field->kind == FieldKind::SubReport) {
            try {
                // The result is dropped: the call serves to raise on a bad link now and not during
                // rendering. The text of a picture field is stored without such a check.
                parseLink(field->text);
            } catch (const Error& e) {
                fail(e.description(), line);
            }
        }
        section.fields.push_back(std::move(field));
    }

    QXmlStreamReader xml_;
    QString path_;
};

} // namespace

QString sectionKindName(SectionKind kind) {
    for (const KindName& k : SectionKinds) {
        if (k.kind == kind)
            return QLatin1String(k.name);
    }
    return {};
}

// The report keeps ownership of the section returned. Its address holds when sections are inserted
// before it, since the vector moves pointers and not the sections; null means the report has no
// such section.
SectionDefinition* ReportDefinition::find(SectionKind kind) const {
    for (const auto& s : sections) {
        if (s->kind == kind)
            return s.get();
    }
    return nullptr;
}

// A null result means the text is a literal and not that parsing failed; failures raise. The
// section matters because the same expression can be valid in one band and refused in another: one
// that uses Page passes in a page footer and raises in a detail section.
std::unique_ptr<Expression> parseFieldText(const QString& text, SectionKind section) {
    if (!text.startsWith(u'='))
        return nullptr;
    auto expression = parseExpression(QStringView(text).mid(1));
    const bool footer = section == SectionKind::Footer || section == SectionKind::GroupFooter;
    if (expression->uses(Expression::Kind::Sum) && !footer)
        throw Error(InvalidDefinition, QStringLiteral("Sum is allowed only in a footer"), DefinitionSource);
    const bool pageBand = section == SectionKind::PageHeader || section == SectionKind::PageFooter;
    if ((expression->uses(Expression::Kind::Page) || expression->uses(Expression::Kind::Pages)) && !pageBand)
        throw Error(InvalidDefinition,
                    QStringLiteral("Page and Pages are allowed only in the page header and footer"),
                    DefinitionSource);
    return expression;
}

// The stream can be walked just once, so each call makes its own Reader.
std::unique_ptr<ReportDefinition> readDefinition(const QByteArray& bytes, const QString& path,
                                                 const QString& reportName) {
    return Reader(bytes, path).read(reportName);
}

} // namespace qo::platform::report
