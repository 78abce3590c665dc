/*
 * Turns window size and mouse drags into the camera state and the two matrices the GL window
 * applies. SetWindowSize and the model dimensions feed BaseScale, which both matrices and the
 * screen-to-model conversion use; TViewState holds the angles, zoom and pan. Press must come
 * before Move and Release. It stores the state and model-view matrix at the press, and each drag
 * step is computed from those stored values rather than added to the last step.
 */
#include "ViewControl.h"

#include <algorithm>
#include <cmath>

namespace truvex {

void TViewControl::SetWindowSize(int width, int height)
{
    // Kept at least one pixel so that the divisions by width_ and height_ in Move and Release
    // never divide by zero.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

double TViewControl::BaseScale() const
{
    // Fits the model with a 25-pixel border on each side, and the smaller scale wins. For a
    // 1050x650 window, HalfSpan 50 and Largest 200: sx = 1000/100 = 10, sy = 600/200 = 3, so 3
    // pixels per model unit. A zero dimension gives a factor of 1.
    const double across = 2 * dims_.HalfSpan;
    const double sx = across != 0 ? (width_ - 50) / across : 1;
    const double sy = dims_.Largest != 0 ? (height_ - 50) / dims_.Largest : 1;
    return std::min(sx, sy);
}

void TViewControl::Restart()
{
    state_ = TViewState{};
}

QMatrix4x4 TViewControl::Projection() const
{
    const double narrow = std::min(2 * dims_.HalfSpan, 10 * dims_.ModuleWidth);
    // The depth range grows with how slender the model is against its narrower width, so that a
    // rotated model stays within the near and far planes.
    const double depth = (narrow != 0 ? dims_.Largest / narrow : 1) * (std::min(width_, height_) / 2.0) * 640;
    QMatrix4x4 m;
    m.ortho(-width_ / 2.0f, width_ / 2.0f, -height_ / 2.0f, height_ / 2.0f, float(-depth), float(depth));
    return m;
}

QMatrix4x4 TViewControl::ModelView() const
{
    // Applied to the model from the right: pan, centring, scale, the
    // user's rotations, and finally z turned up the screen.
    QMatrix4x4 m;
    // Each call multiplies on the right, so the last call acts first on the model; this turn is
    // applied last.
    m.rotate(-90, 1, 0, 0);
    m.rotate(float(state_.Alpha), 1, 0, 0);
    m.rotate(float(state_.Beta), 0, 1, 0);
    m.rotate(float(state_.Gamma), 0, 0, 1);
    const float scale = float(BaseScale() * state_.Zoom);
    m.scale(scale);
    m.translate(0, 0, float(dims_.ModelDepth / 2));
    m.translate(float(state_.Pan.x), float(state_.Pan.y), float(state_.Pan.z));
    return m;
}

QPointF TViewControl::ToWindow(Vec3 point) const
{
    const QVector3D ndc = (Projection() * ModelView()).map(QVector3D(float(point.x), float(point.y), float(point.z)));
    // Maps normalised device coordinates (-1..1, y up) to pixels with y down: (0,0) lands at the
    // window centre and (-1,1) at the top-left corner.
    return {(ndc.x() + 1) / 2 * width_, (1 - ndc.y()) / 2 * height_};
}

// Inverts the total scale: at BaseScale 3 and Zoom 2, 80/6 is about 13.3 model units.
double TViewControl::AxisLength() const { return 80 / (BaseScale() * state_.Zoom); }

Vec3 TViewControl::ScreenToModel(double dx, double dy) const
{
    // The transpose of the kept matrix turns a screen vector into model
    // axes; it carries the scale once, so dividing by its square leaves
    // model units.
    const QMatrix4x4& m = pressMatrix_;
    const double s = BaseScale() * pressState_.Zoom;
    // A zero scale yields a zero vector instead of a division by zero.
    const double f = s != 0 ? 1 / (s * s) : 0;
    return {(m(0, 0) * dx + m(1, 0) * dy) * f, (m(0, 1) * dx + m(1, 1) * dy) * f, (m(0, 2) * dx + m(1, 2) * dy) * f};
}

void TViewControl::Press(QPoint at)
{
    pressed_ = at;
    current_ = at;
    pressState_ = state_;
    pressMatrix_ = ModelView();
}

bool TViewControl::Move(QPoint at, bool shift)
{
    // Without a press there is no reference state, so the move is ignored.
    if (!pressed_)
        return false;
    current_ = at;
    double dx = at.x() - pressed_->x();
    double dy = at.y() - pressed_->y();
    // Keeps only the larger component, with ties going to the horizontal one. Zooming reads only
    // dy, and the zoom window keeps its free box.
    if (shift && (mode_ == MouseMode::Panning || mode_ == MouseMode::Rotating)) {
        if (std::abs(dx) >= std::abs(dy))
            dy = 0;
        else
            dx = 0;
    }
    switch (mode_) {
    case MouseMode::Panning: {
        // Screen y grows downward, hence -dy. The offset is added to the pan at the press, so the
        // model follows the cursor from where the drag began.
        state_.Pan = pressState_.Pan + ScreenToModel(dx, -dy);
        return true;
    }
    case MouseMode::Zooming:
        // Dragging up zooms in: a drag up by half the height multiplies the press zoom by 1.5, and
        // a drag down by the full height gives zero.
        state_.Zoom = pressState_.Zoom * (1 - dy / height_);
        return true;
    case MouseMode::Rotating: {
        // A drag across the full height turns 90 degrees about the screen's horizontal axis; a
        // drag across the full width turns 90 degrees about its vertical axis.
        const double a = dy * 90 / height_;
        const double b = dx * 90 / width_;
        const QMatrix4x4& m = pressMatrix_;
        // The screen axis (a, b, 0) is carried into model axes through the transposed press
        // matrix. The matrix also carries the scale, so k restores the axis length to the screen
        // angle.
        const double rx = m(0, 0) * a + m(1, 0) * b;
        const double ry = m(0, 1) * a + m(1, 1) * b;
        const double rz = m(0, 2) * a + m(1, 2) * b;
        const double length = std::sqrt(rx * rx + ry * ry + rz * rz);
        const double wanted = std::sqrt(a * a + b * b);
        const double k = length > 0 ? wanted / length : 0;
        state_.Alpha = pressState_.Alpha + rx * k;
        state_.Beta = pressState_.Beta + ry * k;
        state_.Gamma = pressState_.Gamma + rz * k;
        return true;
    }
    case MouseMode::ZoomWindow: return true;  // the selection box follows
    }
    return false;
}

bool TViewControl::Release(QPoint at)
{
    if (!pressed_)
        return false;
    current_ = at;
    // Read before pressed_ is cleared, because SelectionBox needs it.
    const std::optional<QRect> box = SelectionBox();
    pressed_.reset();
    // Outside zoom-window mode, or after a click without a drag, the view stays as it is.
    if (!box || box->width() <= 0 || box->height() <= 0)
        return false;
    // The box's centre comes to the window centre, then the box fills it.
    const QPointF centre = QRectF(*box).center();
    const Vec3 move = ScreenToModel(width_ / 2.0 - centre.x(), -(height_ / 2.0 - centre.y()));
    state_.Pan = pressState_.Pan + move;
    // The smaller ratio fits the whole box: a 200x100 box in an 800x600 window multiplies the zoom
    // by min(3, 4) = 3.
    state_.Zoom = pressState_.Zoom * std::min(double(height_) / box->height(), double(width_) / box->width());
    return true;
}

std::optional<QRect> TViewControl::SelectionBox() const
{
    if (!pressed_ || mode_ != MouseMode::ZoomWindow)
        return std::nullopt;
    // QRect from two corners includes both of them. The adjustment makes a press and release at
    // the same pixel give width 0, which Release rejects.
    return QRect(*pressed_, current_).normalized().adjusted(0, 0, -1, -1);
}

}  // namespace truvex
