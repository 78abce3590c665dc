// TDlgBlock ("3-D View"): the project as a solid model on the OpenGL control,
// turned, panned and zoomed with the mouse. The scene, the camera and the
// mouse rules live in views/; this window compiles the scene into two
// display lists and replays them. Without OpenGL it shows a notice instead.
#pragma once

#include "views/Scene3D.h"
#include "views/ViewControl.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QMouseEvent;

namespace truvex {

class TGraphPlot;
class TglWindow;

// The notice shown where no OpenGL context can be had.
inline constexpr const char* NeedsOpenGLMessage = "The 3-D View needs a display with OpenGL.";

class TDlgBlock : public QWidget {
    Q_OBJECT
public:
    // Reads `project` and the deflection graph `deflection` whenever it
    // rebuilds, and never changes them.
    TDlgBlock(const TProgramData& project, const TGraphPlot& deflection, QWidget* parent = nullptr);
    ~TDlgBlock() override;

    bool HasOpenGL() const { return gl_ != nullptr; }
    TglWindow* GlWindow() const { return gl_; }

    const TSceneOptions& Options() const { return options_; }
    // Sets the options and rebuilds the drawing.
    void SetOptions(const TSceneOptions& options);
    void ToggleElement(bool TSceneOptions::*flag);

    TViewControl& View() { return view_; }
    void SetMouseMode(MouseMode mode) { view_.SetMode(mode); }
    MouseMode MouseModeOf() const { return view_.Mode(); }
    void Zooming(double factor);
    void ZoomIn();
    void ZoomOut();
    void RestartViewButtonClick();
    // Rebuilds the display lists and repaints.
    void RedrawComplete();
    // The picture on the control (empty without OpenGL).
    QImage Picture();

private:
    void glSetupRC();
    void glRender();
    void DrawFigure();
    void DrawAxes(const TAxes& axes);
    void DrawOverlay(const TAxes& axes);
    void CompileList(unsigned list, const TSceneList& scene);
    void GLMouseDown(QMouseEvent* event);
    void GLMouseMove(QMouseEvent* event);
    void GLMouseUp(QMouseEvent* event);

    const TProgramData& project_;
    const TGraphPlot& deflection_;
    TglWindow* gl_ = nullptr;
    TModelDims dims_;
    TViewControl view_;
    TSceneOptions options_;
    bool rebuildDue_ = true;
    unsigned lists_ = 0;  // the wall list, then the soil list
};

}  // namespace truvex
