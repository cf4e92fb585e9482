/*
 * Places the header's controls by fixed coordinates in twips and adds the captions, frames,
 * colours and tips around them. layOut drives it: one Builder passes through the three column
 * functions, then the remarks box, the looks, the button area and the frames. The controls must
 * already be children of the area under their expected names, because the Builder only finds them
 * and never makes them. Column positions come from the constants, and row positions from row(), so
 * shifting a column or changing the row step carries through to what is computed from them.
 */
#include "purchases/purchase_header_layout.h"

#include "platform/forms/control_look.h"
#include "platform/ui/colors.h"
#include "platform/ui/fonts.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <tuple>
#include <utility>

namespace qo::purchases::header_layout {

namespace look = platform::forms::look;
namespace ui = platform::ui;

namespace {

// Places in twips. The left column holds the document keys and codes, the middle one the supplier,
// currency and transport, the right one the additional sums, the flags and the buttons; the remarks
// take the bottom row under the first two columns.
constexpr int RowStep = 360;
constexpr int BoxHeight = 330;
constexpr int FirstRow = 120;
constexpr int Width = 11940, Height = 4560;

// The left frame spans 60 to 3600 and its boxes end at 1560 + 1980 = 3540, which leaves 60 twips
// inside the border. The other two columns keep the same margin, and 60 twips separate the frames.
constexpr int LeftFrame = 60, LeftFrameWidth = 3540;
constexpr int LeftLabel = 120, LeftLabelWidth = 1380, LeftBox = 1560, LeftBoxWidth = 1980;

constexpr int MiddleFrame = 3660, MiddleFrameWidth = 4260;
constexpr int MiddleLabel = 3720, MiddleLabelWidth = 1680, MiddleBox = 5460, MiddleBoxWidth = 2400;
constexpr int ColumnsBottom = 3720;

// The description boxes end at 8040 + 2640 = 10680, exactly where the sum boxes begin, so changing
// DescWidth means moving SumBox too.
constexpr int RightFrame = 7980, RightFrameWidth = 3900;
constexpr int DescBox = 8040, DescWidth = 2640, SumBox = 10680, SumWidth = 1140;
constexpr int HeadingHeight = 600;
constexpr int SumsTop = FirstRow + HeadingHeight + 60;
// Works out to 780 + 3 * 360 = 1860, below the three sum rows. ButtonsTop follows as 1860 + 1080 +
// 60 = 3000, so a taller heading pushes checks and buttons down together.
constexpr int ChecksTop = SumsTop + 3 * RowStep;
constexpr int ButtonsTop = ChecksTop + 3 * RowStep + 60;

constexpr int BottomTop = 3780, BottomHeight = 720;

constexpr quint32 MandatoryBack = qo::platform::ui::ole::Aqua;
constexpr quint32 HeadingBack = qo::platform::ui::ole::PaleGreen;

const QString Customs = QStringLiteral("Declaratie vamala - Doar daca este o operatiune vamala");

// Rows count from 0: row(0) is 120 and row(9), the last in the middle column, is 3360. With a box
// height of 330 that one ends at 3690, just above ColumnsBottom at 3720.
int row(int index) {
    return FirstRow + index * RowStep;
}

QFont captionFont() {
    return ui::makeFont(ui::fontnames::Arial, 8.25, true);
}

class Builder {
public:
    explicit Builder(QWidget* area) : area_(area) {}

    // Searches the area's children at any depth and gives null for an unknown name. place() and
    // tip() then skip it silently, so a misspelt name shows up only as a control left unplaced.
    QWidget* control(const char* name) const { return area_->findChild<QWidget*>(QLatin1String(name)); }

    void place(const char* name, int left, int top, int width, int height = BoxHeight) const {
        if (QWidget* w = control(name))
            look::place(w, left, top, width, height);
    }

    // A caption of the header's label array, bold Arial, its text vertically centred on the row.
    QLabel* caption(const QString& text, int left, int top, int width, int height = BoxHeight) {
        auto* l = new QLabel(text, area_);
        // The number follows the order of creation: the left column takes 0 to 7 and the middle
        // one starts at 8. Inserting a caption renumbers those after it.
        l->setObjectName(QStringLiteral("Lbl_Txt_IntrariAntet_%1").arg(captions_++));
        l->setFont(captionFont());
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        look::place(l, left, top, width, height);
        return l;
    }

    void frame(const char* name, int left, int top, int width, int height) const {
        auto* f = new QFrame(area_);
        f->setObjectName(QLatin1String(name));
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(QFrame::Sunken);
        look::place(f, left, top, width, height);
        // The frame is made after the controls, so Qt would stack it above them; lowering it keeps
        // them visible and clickable.
        f->lower();
    }

    void tip(const char* name, const QString& text) const {
        if (QWidget* w = control(name))
            w->setToolTip(text);
    }

private:
    QWidget* area_;
    int captions_ = 0;
};

void leftColumn(Builder& b) {
    struct Row {
        const char* control;
        const char* caption;
    };
    const Row rows[] = {
        {"TXT_DocumentNumar", "Document Numar"},   {"TXT_DocumentData", "Document Data"},
        {"TXT_ReceptieNumar", "Receptie Numar"},   {"TXT_ReceptieData", "Receptie Data"},
        {"Combo_TipDocument", "Fel Document"},     {"Combo_TipOperatiune", "Tip Operatiune"},
        {"Combo_TipTranzactie", "Tip Tranzactie"},
    };
    int r = 0;
    for (const Row& x : rows) {
        b.caption(QLatin1String(x.caption), LeftLabel, row(r), LeftLabelWidth);
        b.place(x.control, LeftBox, row(r), LeftBoxWidth);
        ++r;
    }
    // The place of delivery stands right of the delivery terms.
    b.caption(QStringLiteral("Cond Livr."), LeftLabel, row(r), LeftLabelWidth);
    // The 1980 twips of the box column are shared out as 900 for the terms, a gap of 60 and 1020
    // for the place.
    b.place("Combo_CondLivrare", LeftBox, row(r), 900);
    b.place("TXT_CondLivrareLoc", LeftBox + 960, row(r), LeftBoxWidth - 960);
}

void middleColumn(Builder& b) {
    auto full = [&b](int r, const char* caption, const char* control) {
        b.caption(QLatin1String(caption), MiddleLabel, row(r), MiddleLabelWidth);
        b.place(control, MiddleBox, row(r), MiddleBoxWidth);
    };
    full(0, "Furnizor", "Combo_Furnizor");
    full(1, "VAT ID Furnizor", "TXT_VAT_ID");
    // Two short codes on a row: the supplier's country and the dispatch country; currency and rate.
    b.caption(QStringLiteral("Tara Furn"), MiddleLabel, row(2), MiddleLabelWidth);
    // Each split row ends at the same right edge as the full boxes, 7860. Here that is 780 for the
    // first country, a gap of 60, a 780 caption and 780 for the second, starting at 5460 + 1620 =
    // 7080.
    b.place("Combo_TaraFurnizor", MiddleBox, row(2), 780);
    b.caption(QStringLiteral("Tara Exp"), MiddleBox + 840, row(2), 780);
    b.place("Combo_TaraExp", MiddleBox + 1620, row(2), 780);
    b.caption(QStringLiteral("Moneda"), MiddleLabel, row(3), MiddleLabelWidth);
    b.place("Combo_Moneda", MiddleBox, row(3), 900);
    b.caption(QStringLiteral("Curs"), MiddleBox + 960, row(3), 480);
    b.place("TXT_Curs", MiddleBox + 1500, row(3), 900);
    full(4, "Mod transport", "Combo_ModTransport");
    full(5, "Doc. Transport Nr.", "TXT_DocTransport");
    full(6, "Transportator", "TXT_Transportator");
    full(7, "Auto Nr.", "TXT_AutoNr");
    b.caption(QStringLiteral("D.V. Numar / Data"), MiddleLabel, row(8), MiddleLabelWidth);
    b.place("TXT_DVNumar", MiddleBox, row(8), 1170);
    b.place("TXT_DVData", MiddleBox + 1230, row(8), 1170);
    full(9, "Op Contabila", "Combo_OP_Conta");
}

void rightColumn(Builder& b) {
    for (const auto& [text, left, width] :
         {std::tuple{"Sume adtionale facturate de furnizor", DescBox, DescWidth},
          std::tuple{"SUMA", SumBox, SumWidth}}) {
        QLabel* heading = b.caption(QLatin1String(text), left, FirstRow, width, HeadingHeight);
        heading->setAlignment(Qt::AlignCenter);
        heading->setWordWrap(true);
        heading->setFrameShape(QFrame::Box);
        look::setColors(heading, HeadingBack);
    }
    for (int i = 0; i < 3; ++i) {
        const int top = SumsTop + i * RowStep;
        // The temporary byte array behind constData() lives until the end of the whole call, and
        // place() uses the name only during it. Storing the pointer first would leave it dangling.
        b.place(QStringLiteral("TXT_DescSuma_%1").arg(i + 1).toLatin1().constData(), DescBox, top, DescWidth);
        b.place(QStringLiteral("TXT_Suma_%1").arg(i + 1).toLatin1().constData(), SumBox, top, SumWidth);
    }
    b.place("Check_Proprietate", DescBox, ChecksTop, DescWidth);
    b.place("Check_OpTriunghiulara", DescBox, ChecksTop + RowStep, DescWidth);
    b.place("Check_TVA_Furnizor", DescBox, ChecksTop + 2 * RowStep, DescWidth);
    b.place("TXT_ProcTVA", SumBox, ChecksTop + 2 * RowStep, 780);
    QLabel* percent = b.caption(QStringLiteral("%"), SumBox + 840, ChecksTop + 2 * RowStep, 300);
    // Replaces the numbered name that caption() gave, so this label can be found by a name of its
    // own.
    percent->setObjectName(QStringLiteral("Lbl_ProcTVA"));
}

// Colours only the three mandatory text boxes; the mandatory combos get no colour here. The check
// boxes receive their text here too, since they have no separate caption.
void looks(Builder& b) {
    for (const char* name : {"TXT_DocumentNumar", "TXT_DocumentData", "TXT_ReceptieData"})
        if (QWidget* w = b.control(name))
            look::setColors(w, MandatoryBack);
    if (QWidget* w = b.control("TXT_Curs"))
        look::setColors(w, ui::ole::White);
    for (const auto& [name, text] : {std::pair{"Check_Proprietate", "Devine proprietate"},
                                     std::pair{"Check_OpTriunghiulara", "Operatiune Triunghiulara"},
                                     std::pair{"Check_TVA_Furnizor", "TVA facturat de furnizor"}})
        if (auto* box = qobject_cast<QCheckBox*>(b.control(name))) {
            box->setText(QLatin1String(text));
            box->setFont(captionFont());
        }
    if (QWidget* w = b.control("Check_TVA_Furnizor"))
        look::setTextColor(w, ui::ole::Red);

    b.tip("TXT_DocumentNumar", QStringLiteral("Furnizor Document Numar "));
    b.tip("TXT_DocumentData", QStringLiteral("Furnizor Document Data"));
    b.tip("TXT_ReceptieNumar", QStringLiteral("Numar receptie sau alt numar intern "));
    b.tip("Combo_CondLivrare", QStringLiteral("Conditie de livrare conf. INCOTERMS"));
    b.tip("Combo_TaraExp", QStringLiteral("Cod tara de unde sunt expediate marfurile"));
    b.tip("TXT_DVNumar", Customs);
    b.tip("TXT_DVData", Customs);
    b.tip("TXT_Observatii", QStringLiteral("Alte observatii sau comentarii"));
}

} // namespace

// The columns can be laid out in any sequence as far as position goes, but captions are numbered
// across them, so changing the order changes the labels' names.
QWidget* layOut(QWidget* area) {
    Builder b(area);
    leftColumn(b);
    middleColumn(b);
    rightColumn(b);
    b.place("TXT_Observatii", LeftLabel, BottomTop + 60, MiddleFrame + MiddleFrameWidth - 2 * LeftLabel,
            BottomHeight - 120);
    looks(b);

    auto* buttons = new QWidget(area);
    buttons->setObjectName(QStringLiteral("Header_Buttons"));
    // Gives 3780 by 3780 + 720 - 60 - 3000 = 1440 twips, the room the window's two rows of buttons
    // count on. The area stays empty here; the window fills it.
    look::place(buttons, DescBox, ButtonsTop, RightFrameWidth - 120,
                BottomTop + BottomHeight - 60 - ButtonsTop);

    // Frames last, each lowered behind the controls it surrounds.
    b.frame("Frame_Document", LeftFrame, 60, LeftFrameWidth, ColumnsBottom - 60);
    b.frame("Frame_Furnizor", MiddleFrame, 60, MiddleFrameWidth, ColumnsBottom - 60);
    b.frame("Frame_Sume", RightFrame, 60, RightFrameWidth, BottomTop + BottomHeight - 60);
    b.frame("Frame_Observatii", LeftFrame, BottomTop, MiddleFrame + MiddleFrameWidth - LeftFrame,
            BottomHeight);

    // The twips become pixels only here, and the minimum size keeps a layout around the area from
    // squeezing the fixed positions.
    const QSize size = look::pixels(Width, Height);
    area->setMinimumSize(size);
    area->resize(size);
    return buttons;
}

QSize sizeTwips() {
    return {Width, Height};
}

} // namespace qo::purchases::header_layout
