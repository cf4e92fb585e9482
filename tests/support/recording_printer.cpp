/*
 * Acts as a printer that keeps the text drawn on each page as one string and puts nothing on
 * paper. A single Engine serves as both print engine, storing properties and answering metrics
 * from them, and paint engine, receiving the drawing. begin() starts the list with a first page,
 * newPage() adds the next and drawTextItem() writes to the last one. The pages stay readable after
 * end(), until another begin() replaces them.
 */
#include "recording_printer.h"

#include <QHash>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPrintEngine>
#include <climits>

namespace qo::test {

class RecordingPrinter::Engine : public QPrintEngine, public QPaintEngine {
public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {
        // metric() reads these three properties, so they need values before anyone sets them.
        properties_[PPK_Resolution] = 300;
        properties_[PPK_FullPage] = false;
        properties_[PPK_QPageLayout] = QVariant::fromValue(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    }

    QStringList pages;

    // QPrintEngine
    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override { properties_[key] = value; }
    QVariant property(PrintEnginePropertyKey key) const override { return properties_.value(key); }
    bool newPage() override {
        // A page without text stays as an empty string, so list positions keep matching page
        // order.
        pages << QString();
        return true;
    }
    bool abort() override { return true; }
    QPrinter::PrinterState printerState() const override { return state_; }
    int metric(QPaintDevice::PaintDeviceMetric metric) const override {
        const int dpi = properties_.value(PPK_Resolution).toInt();
        const QPageLayout layout = properties_.value(PPK_QPageLayout).value<QPageLayout>();
        const bool full = properties_.value(PPK_FullPage).toBool();
        // Pixels and millimetres come from the same rectangle, the whole sheet or the part inside
        // the margins. A4 is 595 points wide, so 300 dpi gives about 595 * 300 / 72 = 2479 pixels;
        // another resolution changes the pixels but not the millimetres.
        const QRect pixels = full ? layout.fullRectPixels(dpi) : layout.paintRectPixels(dpi);
        const QRectF mm =
            full ? layout.fullRect(QPageLayout::Millimeter) : layout.paintRect(QPageLayout::Millimeter);
        switch (metric) {
        case QPaintDevice::PdmWidth:
            return pixels.width();
        case QPaintDevice::PdmHeight:
            return pixels.height();
        case QPaintDevice::PdmWidthMM:
            return qRound(mm.width());
        case QPaintDevice::PdmHeightMM:
            return qRound(mm.height());
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY:
            return dpi;
        case QPaintDevice::PdmNumColors:
            return INT_MAX;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            // This metric is the ratio times Qt's fixed scale, so a ratio of 1 is the scale
            // itself.
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

    // QPaintEngine
    bool begin(QPaintDevice*) override {
        pages = QStringList{QString()};
        state_ = QPrinter::Active;
        return true;
    }
    bool end() override {
        state_ = QPrinter::Idle;
        return true;
    }
    // Text the painter's clip hides is not on the paper, and is not kept: the clip is followed as the
    // painter sets it (in the same coordinates as the text, the engine drawing untransformed).
    void updateState(const QPaintEngineState& state) override {
        // Only the parts flagged as dirty are read; the rest of the clip stays as last set.
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & QPaintEngine::DirtyClipRegion) {
            clip_ = state.clipRegion().boundingRect();
            clipOn_ = state.clipOperation() != Qt::NoClip;
        }
        if (dirty & QPaintEngine::DirtyClipPath) {
            clip_ = state.clipPath().boundingRect();
            clipOn_ = state.clipOperation() != Qt::NoClip;
        }
        // Switching clipping off leaves clip_ in place, so switching it on again brings the same
        // rectangle back.
        if (dirty & QPaintEngine::DirtyClipEnabled)
            clipOn_ = state.isClipEnabled();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        // The test uses the height of the text's position, edges included: with a clip from 100 to
        // 200, text at 150 or 200 is kept and text at 210 is dropped.
        if (clipOn_ && (at.y() < clip_.top() || at.y() > clip_.bottom()))
            return;
        QString& page = pages.last();
        // Pieces are joined in drawing order, not by position: "Total" and then "12" give "Total
        // 12".
        if (!page.isEmpty())
            page += QLatin1Char(' ');
        page += item.text();
    }
    Type type() const override { return QPaintEngine::User; }

private:
    QHash<int, QVariant> properties_;
    QPrinter::PrinterState state_ = QPrinter::Idle;
    QRectF clip_;
    bool clipOn_ = false;
};

RecordingPrinter::RecordingPrinter() : engine_(std::make_unique<Engine>()) {
    // One object fills both roles. QPrinter does not delete engines set this way, so engine_ stays
    // the owner.
    setEngines(engine_.get(), engine_.get());
}

// Defined here, where Engine is a complete type, as the unique_ptr needs to delete it.
RecordingPrinter::~RecordingPrinter() = default;

QStringList RecordingPrinter::pages() const {
    return engine_->pages;
}

} // namespace qo::test
