// The declaration lines grid while lines are stored, deleted and sorted; the code look-ups and the
// cell buttons are in declaration_line_lookups.cpp.
#include "intrastat/declaration_lines_grid.h"

#include "core/shared_state.h"
#include "intrastat/declaration_grid_format.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/grid/grid.h"
#include "platform/numbers/number_text.h"

#include <QLocale>
#include <QRegularExpression>

#include <limits>

namespace qo::intrastat {

namespace dialogs = platform::dialogs;
namespace col = declaration_column;

namespace {

// The columns a stored line must hold, in the order they are tested.
constexpr int MandatoryColumns[] = {col::TIP,      col::Cod_Fiscal, col::Anul,        col::Luna,
                                    col::Pozitia,  col::Cod_NC,     col::Descriere,   col::Tara_Orig,
                                    col::Tara_Exp, col::Tara_Dest,  col::Val_Fiscala, col::Val_Stat,
                                    col::Net,      col::Nat_Tranz,  col::Incoterms,   col::Mod_Transp};

const QString PositionField = QStringLiteral("Pozitia");

} // namespace

// The context stays the caller's and must outlive this object; ownContext_ remains empty.
DeclarationLinesGrid::DeclarationLinesGrid(platform::grid::Grid& grid, DeclarationLinesContext& context)
    : LinesGridBehaviour(grid, context, documents::StatusLine::LookUpsOnly), context_(context) {
    attach();
}

// The base class is built first and binds to *context while the parameter still holds it; the
// pointer is moved only afterwards. ownContext_ must stay declared before context_ in the class,
// since context_ is bound through it.
DeclarationLinesGrid::DeclarationLinesGrid(platform::grid::Grid& grid,
                                           std::unique_ptr<DeclarationLinesContext> context)
    : LinesGridBehaviour(grid, *context, documents::StatusLine::LookUpsOnly), ownContext_(std::move(context)),
      context_(*ownContext_) {
    attach();
}

// The handlers capture this, so the object must not be destroyed while the grid can still raise
// these events.
void DeclarationLinesGrid::attach() {
    auto& e = grid_.events();
    e.gotFocus = [this] { GotFocus(); };
    e.beforeColUpdate = [this](int c, const QVariant& old, bool& cancel) { BeforeColUpdate(c, old, cancel); };
    e.buttonClick = [this](int c) { ButtonClick(c); };
    e.beforeUpdate = [this](bool& cancel) { BeforeUpdate(cancel); };
    e.headClick = [this](int c) { HeadClick(c); };
}

void DeclarationLinesGrid::Refresh_Tariff_Query() {
    // The year as a 16-bit whole number; a box that holds none keeps the year read before.
    const auto year = platform::numbers::parseLocaleNumber(context_.month().anul, QLocale());
    if (year) {
        const qint64 whole = platform::numbers::vbRoundInt(year->toDouble());
        // The range is tested before the cast: 40000 would otherwise wrap to -25536, whereas here
        // the earlier year stays.
        if (whole >= std::numeric_limits<qint16>::min() && whole <= std::numeric_limits<qint16>::max())
            year_ = qint16(whole);
    }
    // Read again even when the year could not be, so a query may pair a new template with the year
    // kept from before.
    tariffQuery_ = reference::Tariff_Query_Template();
}

reference::BoundQuery DeclarationLinesGrid::tariffQuery(const std::optional<QString>& code) const {
    return reference::Tariff_Code_Query(tariffQuery_, year_, code);
}

void DeclarationLinesGrid::GotFocus() {
    goOn([this] { Refresh_Tariff_Query(); });
}

// Storing ----------------------------------------------------------------------------------

void DeclarationLinesGrid::BeforeUpdate(bool& cancel) {
    // Read once, so that the key and the country rule work from the same flow.
    const DeclarationMonth m = context_.month();
    goOn([&] {
        // The key comes from the editor and overwrites what the line held. These columns are
        // hidden from the user and are also mandatory, so they must be filled before
        // checkMandatory runs.
        grid_.setCellValueOrRaise(col::TIP, m.tip);
        grid_.setCellValueOrRaise(col::Cod_Fiscal, m.codFiscal);
        grid_.setCellValueOrRaise(col::Anul, m.anul);
        grid_.setCellValueOrRaise(col::Luna, m.luna);
    });
    // The fixed country's column is locked in the grid, so its value has to be put in here; left
    // blank, it would fail the mandatory test. A flow other than "O" or "I" changes neither
    // column.
    goOn([&] {
        if (m.tip == QLatin1String("O"))
            grid_.setCellValueOrRaise(col::Tara_Exp, QStringLiteral("RO"));
        else if (m.tip == QLatin1String("I"))
            grid_.setCellValueOrRaise(col::Tara_Dest, QStringLiteral("RO"));
    });
    checkMandatory(cancel);
}

// The first blank mandatory column is named in the message and keeps the line in edit.
bool DeclarationLinesGrid::checkMandatory(bool& cancel) {
    // The scan stops at the first missing value, so the user gets one message per attempt. A
    // column the grid does not have is tested with an empty caption.
    for (int c : MandatoryColumns) {
        if (missingMandatory(c, c < grid_.gridColumnCount() ? grid_.gridColumn(c).caption : QString())) {
            cancel = true;
            return false;
        }
    }
    return true;
}

// The heading sort ---------------------------------------------------------------------------------------

std::optional<QString> DeclarationLinesGrid::Sort_Order(const QString& field) {
    // The name ends up inside ORDER BY text, where it cannot be bound as a value, so only letters,
    // digits and underscores pass, with no digit in front.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QString name = field.trimmed();
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    if (!plainName.match(name).hasMatch())
        return std::nullopt;
    // The position is not added to itself: "[pozitia]" gives "Pozitia", while "[Net]" gives
    // "Net,POZITIA", which puts lines of equal weight in position order.
    if (name.compare(PositionField, Qt::CaseInsensitive) == 0)
        return PositionField;
    return name + QStringLiteral(",POZITIA");
}

void DeclarationLinesGrid::HeadClick(int c) {
    try {
        const auto order =
            c >= 0 && c < grid_.gridColumnCount() ? Sort_Order(grid_.gridColumn(c).dataField) : std::nullopt;
        // A column number out of range or a field that is no plain name is treated as a failed
        // sort, not ignored.
        if (!order)
            throw Error::standard(err::UnknownField, QStringLiteral("GridIntrastat"));
        // Stored before the lines are reopened, so the shared order already holds the new value if
        // reopening raises.
        core::shared().Register_Order = *order;
        context_.reopenLines(*order);
    } catch (const std::exception&) {
        dialogs::msgBox(QStringLiteral("Eroare sortare"), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        QStringLiteral("Mesaj"));
        // reopenLines closes the lines before it opens them again, so a failure may leave the grid
        // without any; reloading the window brings them back.
        goOn([this] { context_.reloadWindow(); });
    }
}

} // namespace qo::intrastat
