/*
 * Lays a report out as positioned items on pages, in twips. The walk over the bands evaluates each
 * section for its row and hands the finished blocks, one at a time, to a sink. For the main report
 * the sink places them on pages; for a sub-report it stacks them inside the field, so sub-reports
 * recurse through the same walk. The body is paged first, because page headers and footers need
 * the total page count and the first and last row noted for each page.
 */
#include "platform/report/report_layout.h"

#include "platform/core/error.h"
#include "platform/db/recordset.h"
#include "platform/numbers/number_format.h"
#include "platform/report/report_evaluate.h"

#include <QFontMetricsF>
#include <QImage>

#include <cmath>

namespace qo::platform::report {

namespace {

// The main report has depth 0, so sub-reports may nest four levels below it and a fifth raises.
// This also ends the recursion when an engine is shown, directly or through others, inside itself.
constexpr int MaxSubReportDepth = 4;
constexpr int BorderPen = 15; // twips

// Laid-out contents of one section or sub-report: items with tops relative to the block's top.
struct Block {
    // The room the block takes on the page. It counts blank space below the last field, so it
    // can't be worked out from the items.
    int height = 0;
    QList<PageItem> items;
};

void shift(QList<PageItem>& items, int dx, int dy) {
    // Both geometries move, whichever one the item's kind uses, so callers needn't tell lines from
    // the rest.
    for (PageItem& item : items) {
        item.rect.translate(dx, dy);
        item.line.translate(dx, dy);
    }
}

int itemTop(const PageItem& item) {
    return item.kind == PageItem::Kind::Line ? std::min(item.line.y1(), item.line.y2()) : item.rect.top();
}

int itemBottom(const PageItem& item) {
    // Top plus height, because QRect::bottom() lies one unit higher.
    return item.kind == PageItem::Kind::Line ? std::max(item.line.y1(), item.line.y2())
                                             : item.rect.top() + item.rect.height();
}

// The height a text needs in a box of that width, in twips: its lines as the font sets them.
int textHeight(const QString& text, const QFont& font, int width) {
    // Built on the first call and kept; it exists only to give the font metrics their resolution.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(56693); // 1440 dots per inch: the metrics come in twips
        image.setDotsPerMeterY(56693);
        return image;
    }();
    const QFontMetricsF metrics(font, &device);
    // The huge height leaves the text unbounded downwards, and the width is kept at 1 or more for
    // a frame without width. Wrapping here has to agree with the wordWrap flag that fill() sets on
    // the item, or the measured height would belong to other line breaks.
    const QRectF box = metrics.boundingRect(QRectF(0, 0, std::max(1, width), 1e6),
                                            int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), text);
    return int(std::ceil(box.height()));
}

QString displayText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Turns sections into blocks. It keeps nothing from one call to the next, so the object that laid
// out the body also serves the page headers and footers afterwards.
class Layout {
public:
    Layout(const SourceOf& sourceOf, int left) : sourceOf_(sourceOf), left_(left) {}

    // One section over a row. `sumRows` are the rows a footer adds up.
    Block section(const ReportSource& report, const SectionDefinition& section, qsizetype row,
                  const QList<qsizetype>* sumRows, int page, int pages, int depth) {
        EvalContext context;
        context.data = report.data;
        context.row = row;
        context.sumRows = sumRows;
        context.page = page;
        context.pages = pages;

        Block block;
        block.height = section.height;
        bool simple = true;
        // One field that can grow, or one sub-report, sends the whole section down the longer
        // path, as it may move its neighbours.
        for (const auto& f : section.fields)
            simple = simple && !f->canGrow && f->kind != FieldKind::SubReport;
        if (simple) {
            // Nothing grows: every field stands where the definition puts it.
            for (const auto& f : section.fields) {
                const QPoint at(left_ + f->rect.left(), f->rect.top());
                fill(report, *f, context, block.items, at, depth);
                if (f->border)
                    block.items << PageItem::makeRectangle(f->rect.translated(left_, 0), {}, BorderPen);
            }
            return block;
        }
        struct Placed {
            const FieldDefinition* field;
            Block contents; // relative to the field's top-left corner
            int height;
        };
        QList<Placed> placed;
        placed.reserve(qsizetype(section.fields.size()));
        bool grown = false;
        for (const auto& f : section.fields) {
            Placed p{f.get(), {}, f->rect.height()};
            // Laid out around the origin, because the field's final place depends on how much the
            // others grow, which is known only after this loop.
            p.contents.height = fill(report, *f, context, p.contents.items, QPoint(), depth);
            // Fields grow but never shrink: shorter contents leave the defined height. A field
            // that can't grow keeps its frame even when its contents are taller.
            if (f->canGrow && p.contents.height > p.height) {
                p.height = p.contents.height;
                grown = true;
            }
            placed << std::move(p);
        }
        // A field that grew pushes down the fields below it, and the section with them.
        int extra = 0;
        for (const Placed& p : placed) {
            int down = 0;
            if (grown) {
                // Only fields whose defined bottom is at or above this one's defined top push it,
                // by the largest growth among them. If a field at top 0 grows from 240 to 720, one
                // at top 300 moves to 780, while one beside it at top 100 stays. Both the grown
                // and the moved field give an extra of 480, so a section of 600 becomes 1080.
                for (const Placed& g : placed) {
                    const int delta = g.height - g.field->rect.height();
                    if (delta > 0 && g.field->rect.top() + g.field->rect.height() <= p.field->rect.top())
                        down = std::max(down, delta);
                }
                extra = std::max(extra, down + p.height - p.field->rect.height());
            }
            const QRect frame(left_ + p.field->rect.left(), p.field->rect.top() + down, p.field->rect.width(),
                              p.height);
            QList<PageItem> items = p.contents.items;
            shift(items, frame.left(), frame.top());
            // Texts and pictures take the whole (grown) frame.
            for (PageItem& item : items) {
                // fill() gave these items the defined height. A sub-report's items are left alone,
                // since each has a height of its own.
                if (p.field->kind != FieldKind::SubReport && item.kind != PageItem::Kind::Line)
                    item.rect.setHeight(p.height);
            }
            block.items << items;
            if (p.field->border)
                block.items << PageItem::makeRectangle(frame, {}, BorderPen);
        }
        block.height += extra;
        return block;
    }

    // Every band of a report over its rows, in print order, each handed to the sink with its row.
    void bands(const ReportSource& report, const QList<qsizetype>& rows, int depth,
               const std::function<void(Block&&, qsizetype)>& sink) {
        const ReportDefinition& d = *report.definition;
        const SectionDefinition* header = d.find(SectionKind::Header);
        const SectionDefinition* groupHeader = d.find(SectionKind::GroupHeader);
        const SectionDefinition* detail = d.find(SectionKind::Detail);
        const SectionDefinition* groupFooter = d.find(SectionKind::GroupFooter);
        const SectionDefinition* footer = d.find(SectionKind::Footer);
        // With no rows the report header and footer are still printed, over row -1, where columns
        // give Null.
        const qsizetype firstRow = rows.isEmpty() ? -1 : rows.first();
        const qsizetype lastRow = rows.isEmpty() ? -1 : rows.last();

        if (header)
            sink(section(report, *header, firstRow, &rows, 0, 0, depth), firstRow);

        // Grouping needs data as well as a column name; without data the band walk goes on
        // ungrouped.
        const bool grouped = !d.groupBy.isEmpty() && report.data;
        const int groupColumn = grouped ? report.data->fieldIndex(d.groupBy) : -1;
        if (grouped && groupColumn < 0)
            throw Error(err::UnknownField,
                        err::standardText(err::UnknownField) + QStringLiteral(" (") + d.groupBy + u')',
                        QStringLiteral("Report"));
        QList<qsizetype> group;
        auto groupKey = [&](qsizetype row) {
            const QVariant v = report.data->rowAt(row).value(groupColumn);
            // The key is only compared, never shown. Null becomes an empty text, so neighbouring
            // rows with Null share a group.
            return v.isNull() ? QString() : numbers::vbStr(v, QLocale());
        };
        QString key;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const qsizetype row = rows.at(i);
            // Groups are runs of equal neighbours, so the rows should come sorted: keys A, A, B, A
            // make three groups. The test for an empty group opens the first one even if its key
            // equals the initial empty key.
            if (grouped && (group.isEmpty() || groupKey(row) != key)) {
                // The footer of the finished group has to be laid out before the list is cleared,
                // since its sums read that list.
                if (!group.isEmpty() && groupFooter)
                    sink(section(report, *groupFooter, group.last(), &group, 0, 0, depth), group.last());
                group.clear();
                key = groupKey(row);
                if (groupHeader) {
                    // The group's rows, for a header that shows them.
                    QList<qsizetype> members;
                    // The header is printed before its rows have been collected, so it looks ahead
                    // to the end of the run; a Sum in it then covers the whole group.
                    for (qsizetype j = i; j < rows.size() && groupKey(rows.at(j)) == key; ++j)
                        members << rows.at(j);
                    sink(section(report, *groupHeader, row, &members, 0, 0, depth), row);
                }
            }
            if (grouped)
                group << row;
            if (detail)
                sink(section(report, *detail, row, nullptr, 0, 0, depth), row);
        }
        // Inside the loop a footer is triggered by the next group's first row, so the last group
        // needs its own here.
        if (!group.isEmpty() && groupFooter)
            sink(section(report, *groupFooter, group.last(), &group, 0, 0, depth), group.last());
        if (footer)
            sink(section(report, *footer, lastRow, &rows, 0, 0, depth), lastRow);
    }

private:
    // Appends the contents of one field with its top-left corner at `at`; returns the height they need
    // (0 when that is the field's own).
    int fill(const ReportSource& report, const FieldDefinition& f, const EvalContext& context,
             QList<PageItem>& out, const QPoint& at, int depth) {
        const QRect box(at.x(), at.y(), f.rect.width(), f.rect.height());
        switch (f.kind) {
        case FieldKind::Text: {
            const QVariant value = f.expression ? evaluate(*f.expression, context) : QVariant(f.text);
            const QString shown = showValue(value, f.format, context.locale);
            // A picture goes in before the text of the same field, so the text follows it in the
            // item list.
            if (!f.picture.isNull())
                out << PageItem::makePicture(box, f.picture);
            // Without a pattern the value keeps its type; with one, the formatted text is
            // recorded. A repeating field overwrites its entry, which leaves the last value.
            if (report.shown)
                report.shown->insert(f.key, f.format.isEmpty() ? value : QVariant(shown));
            out << PageItem::makeText(box, displayText(shown), f.font,
                                      f.alignment | (f.canGrow ? Qt::AlignTop : Qt::AlignVCenter));
            if (!f.canGrow)
                return 0;
            // From here the text wraps within the field's width, and the height returned is
            // measured on the text as displayed, after its line ends were converted.
            out.last().wordWrap = true;
            return textHeight(out.last().text, f.font, f.rect.width());
        }
        case FieldKind::Picture:
            if (!f.picture.isNull())
                out << PageItem::makePicture(box, f.picture);
            return 0;
        case FieldKind::SubReport:
            if (f.subReport)
                return subReport(f, context, out, at, depth);
            return 0;
        }
        return 0;
    }

    int subReport(const FieldDefinition& f, const EvalContext& context, QList<PageItem>& out,
                  const QPoint& at, int depth) {
        if (depth >= MaxSubReportDepth)
            throw Error(InvalidDefinition, QStringLiteral("Sub-reports nested too deeply (%1)").arg(f.name),
                        QStringLiteral("Report"));
        const ReportSource sub = sourceOf_(f.subReport);
        if (!sub.definition)
            return 0;
        // The link is evaluated once against the main row, before the sub-report's rows are
        // scanned, so wanted values and columns share the same index.
        const std::vector<LinkCondition> link = parseLink(f.text);
        QList<QVariant> wanted;
        for (const LinkCondition& condition : link)
            wanted << evaluate(*condition.value, context);
        QList<qsizetype> rows;
        // Without data no row is selected and the link's columns aren't looked up, but the
        // sub-report's own header and footer still print.
        if (sub.data) {
            QList<int> columns;
            for (const LinkCondition& condition : link) {
                const int column = sub.data->fieldIndex(condition.column);
                if (column < 0)
                    throw Error(err::UnknownField,
                                err::standardText(err::UnknownField) + QStringLiteral(" (") +
                                    condition.column + u')',
                                QStringLiteral("Report"));
                columns << column;
            }
            const qsizetype count = sub.data->recordCount();
            for (qsizetype r = 0; r < count; ++r) {
                const db::Row row = sub.data->rowAt(r);
                bool match = true;
                // Every condition has to hold, and the scan of a row stops at the first that
                // fails. An empty link leaves no columns to compare, so each row matches.
                for (qsizetype c = 0; match && c < columns.size(); ++c)
                    match = linkMatches(row.value(columns.at(c)), wanted.at(c), context.locale);
                if (match)
                    rows << r;
            }
        }
        // The left edge is 0 because the field's position is added below; the sub-report's
        // margins, page header and page footer play no part here.
        Layout inner(sourceOf_, 0);
        int y = 0;
        inner.bands(sub, rows, depth + 1, [&](Block&& block, qsizetype) {
            // Each block goes directly below the ones before it; blocks of 300, 240 and 240 start
            // at 0, 300 and 540, and the field needs 780.
            shift(block.items, at.x(), at.y() + y);
            out << block.items;
            y += block.height;
        });
        return y;
    }

    // Held by reference, so the lookup must outlive this object and the inner ones made for
    // sub-reports.
    const SourceOf& sourceOf_;
    int left_;
};

// Places blocks down the pages' bodies and notes each page's first and last row.
class Pages {
public:
    // The first page is opened at once, so even a report without any bands yields one page.
    Pages(PageModel& model, int top, int bottom) : model_(model), top_(top), bottom_(bottom) { newPage(); }

    void place(Block&& block, qsizetype row) {
        note(row);
        if (block.height <= bottom_ - y_) {
            put(block.items, y_);
            y_ += block.height;
            return;
        }
        // A block that would fit on a fresh page moves there whole instead of being split. On an
        // untouched page moving would gain nothing, hence the test against top_.
        if (y_ > top_ && block.height <= bottom_ - top_) {
            newPage();
            note(row);
            put(block.items, y_);
            y_ += block.height;
            return;
        }
        // Taller than what is left: the fields that fit stay, the rest go on, page by page.
        QList<PageItem> rest = std::move(block.items);
        // Take a body from 1000 to 11000, y_ at 9000, and a block of 12000 with fields of height
        // 500 at 0, 3000 and 11000. The first stays; the others start beyond the room of 2000. On
        // the next page the offset is 3000, so they land at 1000 and 9000, and y_ ends at 1000 +
        // 12000 - 3000 = 10000.
        int offset = 0; // block coordinate at the top of the current part
        const int body = bottom_ - top_;
        while (!rest.isEmpty()) {
            const int room = bottom_ - y_;
            QList<PageItem> here;
            QList<PageItem> later;
            for (PageItem& item : rest) {
                const int t = itemTop(item) - offset;
                const int b = itemBottom(item) - offset;
                // An item stays if it starts in the room left and also ends there, or is taller
                // than a whole body so that no page could hold it. On a fresh page starting there
                // is enough: the topmost remaining item has t = 0 and is placed, so the loop makes
                // progress and ends.
                if (t < room && (b <= room || b - t > body || y_ == top_))
                    here << std::move(item);
                else
                    later << std::move(item);
            }
            put(here, y_ - offset);
            if (later.isEmpty()) {
                // The rest of the block's height counts too, including blank space under its last
                // item, but never beyond the page body.
                y_ = std::min(bottom_, y_ + block.height - offset);
                return;
            }
            // The next part starts at its topmost item, so blank space before it isn't carried
            // over to the new page.
            int next = itemTop(later.first());
            for (const PageItem& item : later)
                next = std::min(next, itemTop(item));
            offset = next;
            rest = std::move(later);
            newPage();
            note(row);
        }
    }

    const QList<qsizetype>& firstRows() const { return first_; }
    const QList<qsizetype>& lastRows() const { return last_; }

private:
    void newPage() {
        // The page and its two row entries are added together, so one index serves all three
        // lists; -1 means that no row has been noted.
        model_.pages << Page{};
        first_ << -1;
        last_ << -1;
        y_ = top_;
    }

    void note(qsizetype row) {
        // Bands printed without a row leave the page's entries alone.
        if (row < 0)
            return;
        if (first_.last() < 0)
            first_.last() = row;
        last_.last() = row;
    }

    void put(QList<PageItem>& items, int dy) {
        // Fetched anew on each call, since adding a page can move the list's elements in memory.
        QList<PageItem>& page = model_.pages.last().items;
        for (PageItem& item : items) {
            item.rect.translate(0, dy);
            item.line.translate(0, dy);
            page << std::move(item);
        }
    }

    PageModel& model_;
    int top_;
    int bottom_;
    int y_ = 0;
    QList<qsizetype> first_;
    QList<qsizetype> last_;
};

} // namespace

PageModel layoutReport(const ReportSource& report, const SourceOf& sourceOf, const QPageLayout& paper) {
    const ReportDefinition& d = *report.definition;
    PageModel model;
    model.layout = paper;
    model.title = d.name;
    const QRectF full = paper.fullRect(QPageLayout::Point);
    // A point is 20 twips, so upright A4 of 595 by 842 points becomes 11900 by 16840.
    const int paperHeight = int(std::lround(full.height() * 20.0));
    const int paperWidth = int(std::lround(full.width() * 20.0));
    if (d.marginLeft + d.marginRight >= paperWidth)
        throw Error(InvalidDefinition,
                    QStringLiteral("The margins leave no room on the paper (%1)").arg(d.path),
                    QStringLiteral("Report"));

    const SectionDefinition* pageHeader = d.find(SectionKind::PageHeader);
    const SectionDefinition* pageFooter = d.find(SectionKind::PageFooter);
    // The page header and footer reserve their defined heights, so the body has the same bounds on
    // every page and is known before anything is laid out.
    const int top = d.marginTop + (pageHeader ? pageHeader->height : 0);
    const int bottom = paperHeight - d.marginBottom - (pageFooter ? pageFooter->height : 0);
    // At least one twip of body is needed: the splitting of tall blocks relies on an item at the
    // very top of a fresh page having room.
    if (bottom - top < 1)
        throw Error(InvalidDefinition,
                    QStringLiteral("The page header and footer leave no room on the paper (%1)").arg(d.path),
                    QStringLiteral("Report"));

    // Positions in the recordset, from 0 up in its own order; the bands and sums refer to rows by
    // these numbers.
    QList<qsizetype> rows;
    if (report.data) {
        const qsizetype count = report.data->recordCount();
        rows.reserve(count);
        for (qsizetype r = 0; r < count; ++r)
            rows << r;
    }
    Layout layout(sourceOf, d.marginLeft);
    Pages pages(model, top, bottom);
    layout.bands(report, rows, 0, [&](Block&& block, qsizetype row) { pages.place(std::move(block), row); });

    // The page header and footer know the page count only now; they read the page's first and last row.
    const int count = int(model.pages.size());
    for (int i = 0; i < count; ++i) {
        // A page on which no row was noted takes the report's last row, or -1 when there are no
        // rows at all; its footer then uses the same row as its header.
        const qsizetype first =
            pages.firstRows().at(i) >= 0 ? pages.firstRows().at(i) : (rows.isEmpty() ? -1 : rows.last());
        const qsizetype last = pages.lastRows().at(i) >= 0 ? pages.lastRows().at(i) : first;
        if (pageHeader) {
            Block block = layout.section(report, *pageHeader, first, nullptr, i + 1, count, 0);
            // Only the vertical place is missing, as the layout has already added the left margin.
            shift(block.items, 0, d.marginTop);
            model.pages[i].items << block.items;
        }
        if (pageFooter) {
            Block block = layout.section(report, *pageFooter, last, nullptr, i + 1, count, 0);
            // The footer starts where the body ends and so fills the strip reserved above the
            // bottom margin.
            shift(block.items, 0, bottom);
            model.pages[i].items << block.items;
        }
    }
    return model;
}

} // namespace qo::platform::report
