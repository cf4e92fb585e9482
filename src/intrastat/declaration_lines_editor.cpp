// The declaration editor as the context of its lines grid.
#include "intrastat/declaration_lines_grid.h"
#include "intrastat/frm_intrastat.h"

#include <QLabel>

namespace qo::intrastat {

namespace {

// Passes each request of the lines grid on to the editor window and holds no state of its own, so
// the month and the message label are looked up afresh at every call.
class EditorLinesContext : public DeclarationLinesContext {
public:
    explicit EditorLinesContext(Frm_INTRASTAT& editor) : editor_(editor) {}

    DeclarationMonth month() const override { return editor_.month(); }
    void afterLinesChange() override { editor_.Show_Column_Totals(); }
    void reopenLines(const QString& order) override { editor_.Reopen_Lines(false, order); }
    void reloadWindow() override { editor_.Reload_Window(); }
    QLabel* messageLabel() const override { return editor_.control<QLabel>(QStringLiteral("Lbl_Mesaj")); }
    platform::forms::Form* ownerForm() const override { return &editor_; }

private:
    // Not owned: the editor must outlive this context and the grid behaviour that keeps it.
    Frm_INTRASTAT& editor_;
};

} // namespace

// The behaviour takes ownership of the context, so the caller has just the one returned object to
// keep.
std::unique_ptr<DeclarationLinesGrid> Attach_Declaration_Lines_Grid(Frm_INTRASTAT& editor) {
    return std::make_unique<DeclarationLinesGrid>(editor.linesGrid(),
                                                  std::make_unique<EditorLinesContext>(editor));
}

} // namespace qo::intrastat
