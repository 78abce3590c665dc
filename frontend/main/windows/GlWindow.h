// TglWindow: the OpenGL control of the 3D view. It owns a compatibility-
// profile context (fixed-function drawing, display lists) and lets its owner
// set up and draw from the paint cycle; mouse events are forwarded.
// Never create it on the offscreen or minimal platforms: OpenGLAvailable()
// says whether it may be created.
#pragma once

#include <QOpenGLWidget>

#include <functional>

class QMouseEvent;

namespace truvex {

// False on platforms without a usable OpenGL context (Qt's offscreen and
// minimal platforms, or a context that cannot be created).
bool OpenGLAvailable();

class TglWindow : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit TglWindow(QWidget* parent = nullptr);
    ~TglWindow() override;

    // The owner's drawing, called with the context current.
    std::function<void()> OnPaint;
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseMove;
    std::function<void(QMouseEvent*)> OnMouseUp;

    // Whether the owner's set-up has been done; marks it done.
    bool TakeSetupDue();
    // The owner's next paint runs its set-up again.
    void MarkSetupDue() { setupDue_ = true; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool setupDue_ = true;
};

}  // namespace truvex
