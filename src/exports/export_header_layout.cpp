/*
 * Lays out the five header pages of the export invoice editor, with all places given in twips.
 * layOutPage picks one page function by index and hands it a Builder bound to the page frame. The
 * page function then moves controls that already exist, found by object name, and makes only the
 * caption and heading labels itself. The controls therefore have to be in the frame before the
 * call; a name that is not found is passed over. Rows come from row() and span(), so boxes in
 * different columns of a page line up.
 */
#include "exports/export_header_layout.h"

#include "platform/forms/control_look.h"
#include "platform/ui/colors.h"
#include "platform/ui/fonts.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QWidget>

namespace qo::exports::header_layout {

namespace look = platform::forms::look;
namespace ui = platform::ui;

namespace {

// Places in twips. Every page has rows of RowStep; a caption stands left of its box or, over a block of
// several lines, above it.
constexpr int Width = 9840, Height = 3780;
// With boxes 330 high, a step of 420 leaves a gap of 90 between two rows.
constexpr int RowStep = 420;
constexpr int BoxHeight = 330;
constexpr int FirstRow = 120;

constexpr quint32 Highlight = qo::platform::ui::ole::Aqua; // the keys, the rate and the VAT percent
constexpr quint32 HeadingBack = qo::platform::ui::ole::PaleGreen;

int row(int index) {
    return FirstRow + index * RowStep;
}

// The height of a box spanning `rows` rows.
int span(int rows) {
    // Counts the gaps between the rows too, so a block ends level with the single box of its last
    // row. span(3) is 2 * 420 + 330 = 1170; placed at row(1) = 540 it ends at 1710, as does a box
    // at row(3) = 1380.
    return (rows - 1) * RowStep + BoxHeight;
}

QFont captionFont() {
    return ui::makeFont(ui::fontnames::Arial, 8.25, true);
}

// Bound to one page and its frame for a single layout run. It owns nothing: the controls and the
// new labels belong to the frame.
class Builder {
public:
    Builder(int page, QWidget* frame) : page_(page), frame_(frame) {}

    // Searches the frame's whole widget tree, not just its direct children, and gives null when no
    // widget has the name.
    QWidget* control(const char* name) const { return frame_->findChild<QWidget*>(QLatin1String(name)); }

    // A missing control is skipped without a message, so a mistyped name shows only as a box left
    // where it was; its caption still appears.
    void place(const char* name, int left, int top, int width, int height = BoxHeight) const {
        if (QWidget* w = control(name))
            look::place(w, left, top, width, height);
    }

    QLabel* caption(const char* text, int left, int top, int width, int height = BoxHeight) {
        auto* l = new QLabel(QLatin1String(text), frame_);
        // The page and a running number make the name unique across pages. Every call makes new
        // labels, so a page should be laid out once per frame.
        l->setObjectName(QStringLiteral("Lbl_Antet_%1_%2").arg(page_).arg(captions_++));
        l->setFont(captionFont());
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        look::place(l, left, top, width, height);
        return l;
    }

    // A caption and its box on one row.
    void labelled(const char* text, const char* name, int left, int labelWidth, int r, int boxWidth) {
        caption(text, left, row(r), labelWidth);
        // The box starts 60 after the caption ends, and boxWidth does not include the caption.
        // With left 120 and labelWidth 1500 the box starts at 1680.
        place(name, left + labelWidth + 60, row(r), boxWidth);
    }

    // A framed, shaded heading over a column of boxes.
    void heading(const char* text, int left, int top, int width, int height) {
        // Made through caption(), so a heading takes a number from the same count as the plain
        // captions.
        QLabel* h = caption(text, left, top, width, height);
        h->setAlignment(Qt::AlignCenter);
        h->setWordWrap(true);
        h->setFrameShape(QFrame::Box);
        look::setColors(h, HeadingBack);
    }

    void check(const char* name, const char* text, int left, int top, int width) const {
        // The cast gives null both for a missing control and for one that is not a check box, and
        // either is skipped.
        if (auto* box = qobject_cast<QCheckBox*>(control(name))) {
            box->setText(QLatin1String(text));
            box->setFont(captionFont());
            look::place(box, left, top, width, BoxHeight);
        }
    }

    void highlight(const char* name) const {
        if (QWidget* w = control(name))
            look::setColors(w, Highlight);
    }

private:
    int page_;
    QWidget* frame_;
    // Follows the order of creation, so a caption inserted early in a page shifts the names of
    // those after it.
    int captions_ = 0;
};

// Number, dates, kinds, currency and rate, the collection flag and the calculation mode on the left;
// the order information, the customs declaration and the signing person on the right.
void general(Builder& b) {
    constexpr int Label = 1500, Box = 2160;
    b.labelled("Document Nr.", "TXT_DocumentNumar", 120, Label, 0, Box);
    b.labelled("Document Data", "TXT_DocumentData", 120, Label, 1, Box);
    b.labelled("Data Livrarii", "TXT_Data_Livrarii", 120, Label, 2, Box);
    b.labelled("Tip Operatiune", "Combo_TipOperatiune", 120, Label, 3, Box);
    b.labelled("Tip Tranzactie", "Combo_TipTranzactie", 120, Label, 4, Box);
    b.labelled("Moneda:", "CMB_Moneda", 120, Label, 5, 900);
    // Row 5 holds three controls, 60 apart: the currency box ends at 1680 + 900 = 2580, this
    // caption runs from 2640 to 3180, the rate box from 3240 to 4320, and the check box from 4380
    // to 6300, just short of the right column at 6360.
    b.caption("Curs :", 2640, row(5), 540);
    b.place("TXT_Curs", 3240, row(5), 1080);
    b.check("CHK_Incasare", "<--- Se incaseaza", 4380, row(5), 1920);
    if (QWidget* w = b.control("CHK_Incasare"))
        look::setTextColor(w, ui::ole::Red);
    b.caption("Mod calcul valoare statistica", 120, row(6), 2880);
    b.place("CMB_ModCalcul", 3060, row(6), 1260);

    constexpr int Right = 6360, RightWidth = 3360;
    b.caption("Informatii Comanda", Right, row(0), RightWidth);
    b.place("TXT_InfoComanda", Right, row(1), RightWidth, span(3));
    // 1020 for the caption plus the gap of 60 makes the 1080 taken off, so these boxes end at 9720
    // like the block above them.
    b.labelled("DVE Nr :", "TXT_DVNumar", Right, 1020, 4, RightWidth - 1080);
    b.labelled("DVE Data :", "TXT_DVData", Right, 1020, 5, RightWidth - 1080);
    b.labelled("Nume :", "TXT_Nume", Right, 1020, 6, RightWidth - 1080);
    b.labelled("Functie :", "TXT_Functie", Right, 1020, 7, RightWidth - 1080);
    for (const char* name : {"TXT_DocumentNumar", "TXT_DocumentData", "TXT_Data_Livrarii", "TXT_Curs"})
        b.highlight(name);
}

// The seller, the buyer and the consignee side by side, each a block of several lines under its code.
void parties(Builder& b) {
    constexpr int BlockWidth = 3120;
    b.caption("  Expeditor /  Vanzator", 120, row(0), BlockWidth);
    // The seller has no code box or country, so its block takes five rows and its VAT box row 6.
    // The partners' blocks take four, with VAT in row 5 and country in row 6, and all three
    // columns end level.
    b.place("TXT_Vanzator", 120, row(1), BlockWidth, span(5));
    b.labelled("VAT ID", "TXT_CF", 120, 900, 6, BlockWidth - 960);

    const struct {
        const char* caption;
        const char* code;
        const char* block;
        const char* vat;
        const char* countryCaption;
        const char* country;
    } partners[] = {
        {" Cumparator", "CMB_CodCumparator", "TXT_Cumparator", "TXT_VAT_Cumparator", "Tara Cumparator",
         "Combo_TaraCumparator"},
        {" Destinatar", "CMB_CodDestinatar", "TXT_Destinatar", "TXT_VAT_Destinatar", "Tara Destinatar",
         "Combo_TaraDestinatar"},
    };
    // The columns start at 120, 3420 and 6720; the last one ends at 9840, exactly the page width.
    int left = 120 + BlockWidth + 180;
    for (const auto& p : partners) {
        b.labelled(p.caption, p.code, left, 1200, 0, BlockWidth - 1260);
        b.place(p.block, left, row(1), BlockWidth, span(4));
        b.labelled("VAT ID", p.vat, left, 900, 5, BlockWidth - 960);
        b.labelled(p.countryCaption, p.country, left, 1500, 6, 900);
        left += BlockWidth + 180;
    }
    if (QWidget* w = b.control("Combo_TaraDestinatar"))
        w->setToolTip(QStringLiteral("Cod tara de unde sunt expediate marfurile"));
}

// Transport mode, delivery terms and documents on the left; the two free texts on the right.
void transport(Builder& b) {
    constexpr int Label = 1500, Box = 3000;
    b.labelled("Mod transport", "Combo_ModTransport", 120, Label, 0, Box);
    b.labelled("Incoterms", "CMB_CondLivrare", 120, Label, 1, 900);
    // Starts at 2640, 60 after the 900 wide delivery term box, and ends at 4680 like the
    // full-width boxes of this column.
    b.place("TXT_CondLivrareLoc", 120 + Label + 60 + 960, row(1), Box - 960);
    b.labelled("Nr Doc Transp", "TXT_DocTransport", 120, Label, 2, Box);
    b.labelled("AUTO:", "TXT_AutoNr", 120, Label, 3, Box);
    b.labelled("Nume delegat", "TXT_Delegat", 120, Label, 4, Box);
    b.labelled("Buletin / CI", "TXT_Buletin", 120, Label, 5, Box);

    constexpr int Right = 4920, RightWidth = 4800;
    b.caption("Alte informatii referitoare la transport", Right, row(0), RightWidth);
    b.place("TXT_InfoTransport", Right, row(1), RightWidth, span(3));
    b.caption("Mod de ambalare", Right, row(4), RightWidth);
    b.place("TXT_InfoAmbalare", Right, row(5), RightWidth, span(3));
}

// Payment term, VAT and accounting on the left; the added and subtracted sums on the right.
void financial(Builder& b) {
    constexpr int Label = 1500;
    b.labelled("Termen Plata Zile", "TXT_TermenPlataZile", 120, Label, 0, 600);
    b.place("TXT_InfoPlata", 2340, row(0), 2160);
    b.check("Scutit_TVA", "Scutit TVA", 120, row(1), Label);
    // Covers rows 1 and 2, which is why the VAT percent stands in row 3.
    b.place("TXT_Scutit_TVA_Explicatie", 1680, row(1), 2820, span(2));
    b.labelled("Procent TVA", "TXT_ProcTVA", 120, Label, 3, 780);
    b.check("Check_OpTriunghiulara", "Operatiune Triunghiulara", 120, row(4), 3000);
    b.labelled("Op Contabila", "Combo_OP_Conta", 120, Label, 5, 2820);
    b.highlight("TXT_ProcTVA");

    constexpr int Desc = 4680, DescWidth = 2940, Sum = 7680, SumWidth = 1140, Flag = 8880, FlagWidth = 840;
    constexpr int HeadingHeight = 480;
    b.heading("SUME care se adauga - MOTIV", Desc, row(0), DescWidth, HeadingHeight);
    b.heading("SUMA", Sum, row(0), SumWidth, HeadingHeight);
    b.heading("Scutit TVA", Flag, row(0), FlagWidth, HeadingHeight);
    // The sums leave the row() grid because the headings are taller than a box. The first sum
    // stands at 120 + 480 + 60 = 660, the next two at 1080 and 1500.
    const int sumsTop = row(0) + HeadingHeight + 60;
    for (int i = 1; i <= 3; ++i) {
        const int top = sumsTop + (i - 1) * RowStep;
        // The temporary byte array lives until the end of the whole statement, so the pointer
        // stays valid during place(). Do not keep it in a variable for later use.
        b.place(QStringLiteral("TXT_DescSuma_%1").arg(i).toLatin1().constData(), Desc, top, DescWidth);
        b.place(QStringLiteral("TXT_Suma_%1").arg(i).toLatin1().constData(), Sum, top, SumWidth);
        b.place(QStringLiteral("Scutit_TVA_%1").arg(i).toLatin1().constData(), Flag + 300, top, 300);
    }
    // Comes to 660 + 1260 + 60 = 1980, which puts the fourth sum at 2520.
    const int lessTop = sumsTop + 3 * RowStep + 60;
    b.heading("SUME care se scad - MOTIV", Desc, lessTop, DescWidth, HeadingHeight);
    b.heading("SUMA (cu minus)", Sum, lessTop, SumWidth, HeadingHeight);
    const int lessRow = lessTop + HeadingHeight + 60;
    b.place("TXT_DescSuma_4", Desc, lessRow, DescWidth);
    b.place("TXT_Suma_4", Sum, lessRow, SumWidth);
    b.place("Scutit_TVA_4", Flag + 300, lessRow, 300);
}

// Two free texts side by side.
void other(Builder& b) {
    constexpr int BoxWidth = 4740;
    b.caption("Alte comentarii / explicatii", 120, row(0), BoxWidth);
    b.place("TXT_AlteComentarii", 120, row(1), BoxWidth, span(7));
    b.caption("Text Standard Factura", 120 + BoxWidth + 120, row(0), BoxWidth);
    b.place("TXT_TextStandard", 120 + BoxWidth + 120, row(1), BoxWidth, span(7));
}

} // namespace

void layOutPage(int page, QWidget* frame) {
    if (!frame)
        return;
    Builder b(page, frame);
    switch (page) {
    case 0:
        general(b);
        break;
    case 1:
        parties(b);
        break;
    case 2:
        transport(b);
        break;
    case 3:
        financial(b);
        break;
    case 4:
        other(b);
        break;
    // Leaves before the size is set, so an unknown page number changes nothing on the frame.
    default:
        return;
    }
    frame->setMinimumSize(look::pixels(Width, Height));
}

QSize pageSizeTwips() {
    return {Width, Height};
}

} // namespace qo::exports::header_layout
