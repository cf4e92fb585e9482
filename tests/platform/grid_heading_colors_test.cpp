// The background of the grid's column headings: one for the whole grid, one of a column's own.
#include "platform/grid_support.h"
#include "recordset_rows.h"
#include "support/fixture.h"

#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"
#include "platform/ui/colors.h"

#include <QHeaderView>
#include <QImage>

namespace qo::test {
namespace {

using platform::grid::GridColumn;

// Grabs the grid's header as an image and samples pixels, so a heading colour is checked on screen
// as well as in the model's answer. The tests show a host grid over five rows, then compare what
// paintedHeading reads with the wanted colour through near. One goes from no colour, to a grid
// colour with one column overriding it, and back to none. The other covers the frozen pane's
// separate header and a column recoloured while the grid is on screen.
class GridHeadingColors : public Fixture {};

// The low byte is red and the high one blue: 0x00C0E0FF gives 0xFF = 255, 0xE0 = 224, 0xC0 = 192.
constexpr quint32 Peach = 0x00C0E0FF; // RGB(255, 224, 192)
constexpr quint32 Green = 0x0000FF00;

// The colour painted inside a heading, away from its caption and borders.
QColor paintedHeading(QHeaderView* header, int col) {
    const QImage image = header->grab().toImage();
    return image.pixelColor(header->sectionViewportPosition(col) + 3, header->height() / 2);
}

// Whether dark caption text shows inside a heading.
bool captionShown(QHeaderView* header, int col) {
    const QImage image = header->grab().toImage();
    const int left = header->sectionViewportPosition(col);
    // The outer two pixels are skipped so that a dark border can't pass for text. Both test
    // backgrounds lie above the limit of 100: qGray gives about 229 for Peach and 127 for Green.
    for (int x = left + 2; x < left + header->sectionSize(col) - 2; ++x)
        for (int y = 2; y < header->height() - 2; ++y)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

// Allows a difference of 4 in each channel: 251 still matches 255, 250 does not.
bool near(const QColor& got, const QColor& want) {
    return qAbs(got.red() - want.red()) <= 4 && qAbs(got.green() - want.green()) <= 4 &&
           qAbs(got.blue() - want.blue()) <= 4;
}

TEST_F(GridHeadingColors, GridColourFillsEveryHeadingAndAColumnsOwnWins) {
    GridHost host;
    GridColumn own = GridColumn::forField(QStringLiteral("Cantitate"), QStringLiteral("C"));
    own.captionBackColor = Green;
    host.grid->setColumns({GridColumn::forField(QStringLiteral("Id"), QStringLiteral("I")),
                           GridColumn::forField(QStringLiteral("Nume"), QStringLiteral("N")), own});
    host.grid->setRecordset(fiveRows());
    host.show();

    // Must be read before a colour is set, as it is the baseline for the last check. It comes from
    // column 0 but is later compared with column 1.
    const QColor styleColour = paintedHeading(host.grid->horizontalHeader(), 0);
    auto* model = host.grid->recordsetModel();
    // An invalid variant leaves the background to the style.
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());

    host.grid->setHeadingBackColor(Peach);
    ASSERT_EQ(host.grid->headingBackColor(), Peach);
    struct Case {
        int col;
        QColor want;
    };
    const Case cases[] = {{0, QColor(255, 224, 192)}, {1, QColor(255, 224, 192)}, {2, QColor(0, 255, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        // The model's answer alone doesn't prove that the header paints it, so the pixels are
        // checked next.
        EXPECT_EQ(model->headerData(c.col, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
                  c.want);
        const QColor painted = paintedHeading(host.grid->horizontalHeader(), c.col);
        EXPECT_TRUE(near(painted, c.want)) << painted.name().toStdString();
        EXPECT_TRUE(captionShown(host.grid->horizontalHeader(), c.col));
    }

    // Taken away, the headings go back to the style's look; the column keeps its own.
    host.grid->setHeadingBackColor(std::nullopt);
    EXPECT_TRUE(near(paintedHeading(host.grid->horizontalHeader(), 1), styleColour));
    EXPECT_TRUE(near(paintedHeading(host.grid->horizontalHeader(), 2), QColor(0, 255, 0)));
}

TEST_F(GridHeadingColors, TheFrozenPaneAndAColumnChangeShowTheColour) {
    GridHost host;
    host.grid->setColumns({GridColumn::forField(QStringLiteral("Id"), QStringLiteral("I")),
                           GridColumn::forField(QStringLiteral("Nume"), QStringLiteral("N"))});
    host.grid->setRecordset(fiveRows());
    host.grid->setSplit(1);
    host.grid->setHeadingBackColor(Peach);
    host.show();
    // Stops the test here when there is no frozen pane, since the next line dereferences it.
    ASSERT_NE(host.grid->frozenPane(), nullptr);
    EXPECT_TRUE(near(paintedHeading(host.grid->frozenPane()->horizontalHeader(), 0), QColor(255, 224, 192)));

    // The grid is already shown and coloured Peach, so this proves both the repaint and the
    // override.
    host.grid->changeColumn(1, [](GridColumn& c) { c.captionBackColor = Green; });
    EXPECT_TRUE(near(paintedHeading(host.grid->horizontalHeader(), 1), QColor(0, 255, 0)));
}

} // namespace
} // namespace qo::test
