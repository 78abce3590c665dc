/*
 * Shows the project as a 3-D model through OpenGL display lists, or a text notice when there is no
 * OpenGL. The GL window's paint and mouse callbacks lead into this widget. Option changes only
 * mark the lists stale and ask for a repaint. The next paint sets up the context when it is due,
 * recompiles the wall and soil lists from a new scene, and replays them. Camera changes go to
 * view_ and repaint without recompiling.
 */
#include "View3DWindow.h"

#include "GlWindow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <GL/gl.h>

namespace truvex {

namespace {

void Colour(const Rgba& c) { glColor4f(c.r, c.g, c.b, c.a); }
void Vertex(const Vec3& v) { glVertex3d(v.x, v.y, v.z); }

// Draws the opaque triangles when translucent is false and those with alpha below 1 when it is
// true, so the two passes together draw each triangle once.
void Triangles(const TMesh& mesh, bool translucent)
{
    glBegin(GL_TRIANGLES);
    for (const TMesh::Triangle& t : mesh.triangles) {
        if ((t.colour.a < 1) != translucent)
            continue;
        Colour(t.colour);
        for (const Vec3& p : t.points)
            Vertex(p);
    }
    glEnd();
}

QColor ToQColor(const Rgba& c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }

}  // namespace

// view_ is built from dims_, which works because dims_ is declared before view_ in the class.
TDlgBlock::TDlgBlock(const TProgramData& project, const TGraphPlot& deflection, QWidget* parent)
    : QWidget(parent), project_(project), deflection_(deflection), dims_(ModelDimsOf(project)), view_(dims_)
{
    setWindowTitle("3-D View");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // gl_ stays null here, so the repaint, zoom, picture and cleanup paths test it before use.
    if (!OpenGLAvailable()) {
        auto* notice = new QLabel(NeedsOpenGLMessage, this);
        notice->setAlignment(Qt::AlignCenter);
        layout->addWidget(notice);
    } else {
        gl_ = new TglWindow(this);
        gl_->OnPaint = [this] { glRender(); };
        gl_->OnMouseDown = [this](QMouseEvent* e) { GLMouseDown(e); };
        gl_->OnMouseMove = [this](QMouseEvent* e) { GLMouseMove(e); };
        gl_->OnMouseUp = [this](QMouseEvent* e) { GLMouseUp(e); };
        layout->addWidget(gl_);
    }
    resize(640, 520);
}

TDlgBlock::~TDlgBlock()
{
    // The lists exist only after a setup has run, and glDeleteLists needs the GL context made
    // current.
    if (gl_ && lists_ != 0) {
        gl_->makeCurrent();
        glDeleteLists(lists_, 2);
        gl_->doneCurrent();
    }
}

void TDlgBlock::SetOptions(const TSceneOptions& options)
{
    options_ = options;
    RedrawComplete();
}

void TDlgBlock::ToggleElement(bool TSceneOptions::*flag)
{
    // Flipping an option changes the scene, so the lists are rebuilt rather than just repainted.
    options_.*flag = !(options_.*flag);
    RedrawComplete();
}

void TDlgBlock::Zooming(double factor)
{
    // Zoom multiplies: two ZoomIn calls scale it by ZoomInFactor squared.
    TViewState state = view_.State();
    state.Zoom *= factor;
    view_.SetState(state);
    if (gl_)
        gl_->update();
}

void TDlgBlock::ZoomIn() { Zooming(ZoomInFactor); }
void TDlgBlock::ZoomOut() { Zooming(ZoomOutFactor); }

void TDlgBlock::RestartViewButtonClick()
{
    view_.Restart();
    if (gl_)
        gl_->update();
}

void TDlgBlock::RedrawComplete()
{
    rebuildDue_ = true;
    if (gl_)
        gl_->update();
}

QImage TDlgBlock::Picture() { return gl_ ? gl_->grabFramebuffer() : QImage(); }

void TDlgBlock::glSetupRC()
{
    view_.SetWindowSize(gl_->width(), gl_->height());
    // These are two consecutive names, the wall list and then the soil list. glGenLists returns 0
    // on failure, which leaves lists_ at 0 so the next setup tries again.
    if (lists_ == 0)
        lists_ = glGenLists(2);
    rebuildDue_ = true;
}

void TDlgBlock::CompileList(unsigned list, const TSceneList& scene)
{
    const TMesh mesh = MeshOf(scene);
    glNewList(list, GL_COMPILE);
    // Faces sit a little behind their outlines so that both show.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
    Triangles(mesh, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBegin(GL_LINES);
    for (const TMesh::Segment& s : mesh.segments) {
        Colour(s.colour);
        Vertex(s.from);
        Vertex(s.to);
    }
    glEnd();
    // Translucent faces last, blended, without hiding what lies behind.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With depth writes off, translucent faces still hide behind opaque ones but never hide one
    // another.
    glDepthMask(GL_FALSE);
    Triangles(mesh, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEndList();
}

void TDlgBlock::glRender()
{
    if (gl_->TakeSetupDue())
        glSetupRC();
    // Setup runs first because compiling needs lists_. While lists_ is 0 the rebuild waits and
    // rebuildDue_ stays set.
    if (rebuildDue_ && lists_ != 0) {
        const TScene scene = BuildScene(project_, deflection_, dims_, options_);
        CompileList(lists_, scene.wall);
        CompileList(lists_ + 1, scene.soil);
        rebuildDue_ = false;
    }
    DrawFigure();
}

void TDlgBlock::DrawFigure()
{
    // The framebuffer keeps alpha 1: blended faces would otherwise leave it
    // below 1 and the window would compose them as see-through.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Alpha writes stay off from here to the overlay, which keeps the alpha of 1 that the clear
    // just set.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(view_.Projection().constData());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view_.ModelView().constData());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCallList(lists_);
    glCallList(lists_ + 1);
    // The axes are drawn with the depth test on, so the model can hide them; the labels come after
    // the test is off.
    const TAxes axes = AxesOf(view_.AxisLength());
    DrawAxes(axes);
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    DrawOverlay(axes);
}

void TDlgBlock::DrawAxes(const TAxes& axes)
{
    glBegin(GL_LINES);
    for (const TPolyline& line : axes.lines) {
        Colour(line.colour);
        // Each axis uses only its polyline's first and last points.
        Vertex(line.points.front());
        Vertex(line.points.back());
    }
    glEnd();
}

void TDlgBlock::DrawOverlay(const TAxes& axes)
{
    // Axis labels at their projected points and the zoom-window rectangle,
    // drawn by Qt over the finished GL picture.
    QPainter painter(gl_);
    for (const TLabel& label : axes.labels) {
        painter.setPen(ToQColor(label.colour));
        // Each label sits 3 pixels right of and above its projected point.
        painter.drawText(view_.ToWindow(label.at) + QPointF(3, -3), QString::fromStdString(label.text));
    }
    if (const std::optional<QRect> box = view_.SelectionBox()) {
        painter.setPen(Qt::green);
        painter.drawRect(*box);
    }
}

void TDlgBlock::GLMouseDown(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        view_.Press(event->position().toPoint());
}

void TDlgBlock::GLMouseMove(QMouseEvent* event)
{
    // Only a drag with the left button moves the view. Shift is passed on, and a repaint follows
    // only when Move reports a change.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (view_.Move(event->position().toPoint(), event->modifiers() & Qt::ShiftModifier))
        gl_->update();
}

void TDlgBlock::GLMouseUp(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        view_.Release(event->position().toPoint());
        gl_->update();
    }
}

}  // namespace truvex
