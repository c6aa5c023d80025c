#include "ui/titles/sheet_handles.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/document/placard_edits.h"
#include "ui/controls/canvas.h"
#include "ui/views/placard_editor.h"

namespace marevisk {
namespace {

constexpr double kHandleRadius = 6.0;
constexpr double kGrabRadius = 10.0;  // a press this near a corner takes its handle

class SheetHandles : public QWidget {
  public:
    explicit SheetHandles(Canvas& canvas) : QWidget(&canvas), canvas_(canvas) {
        setObjectName(QStringLiteral("sheetHandles"));
        const int w = canvas.image().width, h = canvas.image().height;
        if (!sheet())
            setSheet(Quad{PointF{w / 3.0, h / 3.0}, PointF{2 * w / 3.0, h / 3.0},
                          PointF{2 * w / 3.0, 2 * h / 3.0}, PointF{w / 3.0, 2 * h / 3.0}});
        // The placard may change under the handles (a new picture finds its own sheet).
        connect(&ThePlacard(), &PlacardEditor::changed, this, [this] { update(); });
        // Over the whole canvas at its zoom; the corners are canvas pixels.
        connect(&canvas, &Canvas::zoomChanged, this, [this] { setGeometry(canvas_.rect()); });
        setGeometry(canvas.rect());
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(false);
        raise();
        show();
        setFocus(Qt::OtherFocusReason);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!sheet()) return;
        const Quad& q = *sheet();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double z = canvas_.zoom();
        QPainterPath outline;
        outline.moveTo(q[0].x * z, q[0].y * z);
        for (int i = 1; i <= 4; ++i) outline.lineTo(q[i % 4].x * z, q[i % 4].y * z);
        p.setPen(QPen(QColor(0, 120, 215), 1.5, Qt::DashLine));
        p.drawPath(outline);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(0, 120, 215));
        // Handles keep their size on the screen at every zoom.
        for (const PointF& c : q)
            p.drawEllipse(QPointF(c.x * z, c.y * z), kHandleRadius, kHandleRadius);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (!sheet()) return finish();
        const QPointF at = canvas_.clientPoint(event->position());
        const Quad& q = *sheet();
        dragged_ = -1;
        burst_ = ThePlacard().newBurst();
        double best = kGrabRadius / canvas_.zoom();
        for (int i = 0; i < 4; ++i) {
            const double d = std::hypot(q[i].x - at.x(), q[i].y - at.y());
            if (d <= best) best = d, dragged_ = i;
        }
        if (dragged_ < 0 && !Contains(q, {at.x(), at.y()})) finish();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (dragged_ < 0 || !sheet()) return;
        Quad q = *sheet();
        const double w = canvas_.image().width, h = canvas_.image().height;
        const QPointF at = canvas_.clientPoint(event->position());
        q[dragged_] = {std::clamp(at.x(), 0.0, w), std::clamp(at.y(), 0.0, h)};
        // A corner pulled across the sheet would fold it over: such places are refused.
        if (!IsConvexClockwise(q)) return;
        setSheet(q);
        update();
    }

    void mouseReleaseEvent(QMouseEvent*) override { dragged_ = -1; }

    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
                return finish();  // kept here: Esc ends the adjusting, not the program
            default:
                event->accept();
        }
    }

    // Working elsewhere in the window ends the adjusting, so that Esc there closes the window
    // again.
    void focusOutEvent(QFocusEvent* event) override {
        if (event->reason() != Qt::ActiveWindowFocusReason &&
            event->reason() != Qt::PopupFocusReason)
            finish();
    }

  private:
    static const std::optional<Quad>& sheet() { return ThePlacard().placard().sheet; }
    // One drag of a corner, from press to release, is one step.
    void setSheet(const Quad& q) {
        PlacardEditor& placard = ThePlacard();
        placard.apply(
            [&](Placard p) {
                return SetSheet(std::move(p), q, SheetSource::kHandles, placard.layout());
            },
            {StepKind::kSheetCorners, 0, burst_});
    }

    void finish() {
        hide();
        deleteLater();
    }

    Canvas& canvas_;
    int dragged_ = -1;
    std::uint64_t burst_ = 0;
};

}  // namespace

QWidget* AdjustSheet(Canvas& canvas) {
    // Asked again while adjusting: the handles already there stay.
    auto* open = canvas.findChild<QWidget*>(QStringLiteral("sheetHandles"));
    if (open && open->isVisible()) return open;
    return new SheetHandles(canvas);
}

}  // namespace marevisk
