/*
 * Builds the OpenGL widget of the 3D view with one surface format, tests whether a context can be
 * made, and passes painting and mouse presses, moves and releases to the owner's callbacks.
 * initializeGL and resizeGL both set setupDue_, which the owner reads and clears with TakeSetupDue
 * while it paints, so its set-up runs again after a new context or a resize.
 */
#include "GlWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <GL/gl.h>

namespace truvex {

namespace {

// The probe and the widget ask for this same format, so the probe tests what the widget will
// request.
QSurfaceFormat GlFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    return format;
}

}  // namespace

bool OpenGLAvailable()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal")
        return false;
    QOpenGLContext probe;
    probe.setFormat(GlFormat());
    return probe.create() && probe.isValid();
}

TglWindow::TglWindow(QWidget* parent) : QOpenGLWidget(parent)
{
    setFormat(GlFormat());
    setMouseTracking(false);
}

TglWindow::~TglWindow() = default;

bool TglWindow::TakeSetupDue()
{
    const bool due = setupDue_;
    setupDue_ = false;
    return due;
}

void TglWindow::initializeGL() { setupDue_ = true; }

void TglWindow::resizeGL(int width, int height)
{
    // The viewport follows the new size, and the flag makes the owner redo its size-dependent
    // set-up at its next paint.
    glViewport(0, 0, width, height);
    setupDue_ = true;
}

void TglWindow::paintGL()
{
    if (OnPaint)
        OnPaint();
}

void TglWindow::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event);
}

void TglWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event);
}

void TglWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(event);
}

}  // namespace truvex
