// The 3D view's camera and mouse rules without a window: rotation angles,
// zoom, pan, the fit of the model into the window, the projection and
// model-view matrices, and the mouse modes (panning, zoom window, zooming,
// rotating). The GL window feeds it events and applies its matrices.
#pragma once

#include "Scene3D.h"

#include <QMatrix4x4>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <optional>

namespace truvex {

enum class MouseMode { Panning, ZoomWindow, Zooming, Rotating };

inline constexpr double ZoomInFactor = 1.4142;
inline constexpr double ZoomOutFactor = 0.7071135624381275633;

struct TViewState {
    double Alpha = 0;  // degrees about the model x axis
    double Beta = 0;   // about y
    double Gamma = 0;  // about z
    double Zoom = 1;
    Vec3 Pan;
};

class TViewControl {
public:
    explicit TViewControl(const TModelDims& dims) : dims_(dims) {}

    // The window's client size; the base scale fits the model into it.
    void SetWindowSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    double BaseScale() const;

    const TViewState& State() const { return state_; }
    void SetState(const TViewState& state) { state_ = state; }

    MouseMode Mode() const { return mode_; }
    void SetMode(MouseMode mode) { mode_ = mode; }

    void ZoomIn() { state_.Zoom *= ZoomInFactor; }
    void ZoomOut() { state_.Zoom *= ZoomOutFactor; }
    // Angles, zoom and pan back to their start.
    void Restart();

    // Orthographic in pixels, centred on the window.
    QMatrix4x4 Projection() const;
    QMatrix4x4 ModelView() const;
    // Where a model point lands in the window (pixels, origin top left).
    QPointF ToWindow(Vec3 point) const;
    // The axes' length in model units: 80 pixels on screen.
    double AxisLength() const;

    // Left-button mouse events; Shift restricts a pan or a rotation to the
    // larger of the horizontal and vertical movement. Move returns whether
    // the view changed.
    void Press(QPoint at);
    bool Move(QPoint at, bool shift);
    bool Release(QPoint at);
    // The zoom-window rectangle while it is dragged.
    std::optional<QRect> SelectionBox() const;

private:
    Vec3 ScreenToModel(double dx, double dy) const;

    TModelDims dims_;
    int width_ = 1;
    int height_ = 1;
    TViewState state_;
    MouseMode mode_ = MouseMode::Panning;
    // Kept at the press.
    std::optional<QPoint> pressed_;
    QPoint current_;
    TViewState pressState_;
    QMatrix4x4 pressMatrix_;
};

}  // namespace truvex
