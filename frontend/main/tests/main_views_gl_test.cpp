// The 3D view drawn with OpenGL (run under xvfb-run on the xcb platform):
// an anchored wall undeformed, deformed and turned, probed at points the
// camera rules project. With TRUVEX_VIEW_PICTURES naming a folder, the
// pictures are saved there as well.
#include "main/windows/GlWindow.h"
#include "main/windows/SideViewWindow.h"
#include "main/windows/View3DWindow.h"
#include "views_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace truvex;

namespace {

struct Probe {
    double r = 0, g = 0, b = 0;
    bool White() const { return r > 0.95 && g > 0.95 && b > 0.95; }
    // The wall's dark grey strips with their yellow outlines: red and green
    // alike, little blue (the soil's browns have more red than green).
    bool Wall() const { return !White() && std::abs(r - g) < 0.08 && b < 0.5; }
    // The translucent browns of the soil layers over white.
    bool Soil() const { return !White() && r > b + 0.08; }
};

// The average colour of the 3 x 3 pixels around `at`.
Probe At(const QImage& image, QPointF at)
{
    Probe p;
    const QPoint centre = at.toPoint();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor c = image.pixelColor(centre + QPoint(dx, dy));
            p.r += c.redF() / 9;
            p.g += c.greenF() / 9;
            p.b += c.blueF() / 9;
        }
    return p;
}

QString Describe(const Probe& p) { return QString("rgb %1 %2 %3").arg(p.r).arg(p.g).arg(p.b); }

void Save(const QImage& image, const char* name)
{
    const QByteArray folder = qgetenv("TRUVEX_VIEW_PICTURES");
    if (!folder.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
}

}  // namespace

class ViewsGlTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void undeformedSection();
    void deformedWallDisplaced();
    void rotatedShowsWallFace();
    void sideView();

private:
    QImage Render();

    QTemporaryDir dir_;
    ProjectSession session_;
    TDlgBlock* view_ = nullptr;
};

void ViewsGlTest::initTestCase()
{
    QVERIFY2(OpenGLAvailable(), "no OpenGL context on this display");
    QVERIFY(test::OpenAnalysed(session_, dir_));
    QVERIFY(session_.Graphs().pltDef.Curves.PointCount() > 1);
}

void ViewsGlTest::init()
{
    view_ = new TDlgBlock(session_.Project(), session_.Graphs().pltDef);
    view_->resize(800, 600);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_));
    QVERIFY(view_->HasOpenGL());
}

void ViewsGlTest::cleanup()
{
    delete view_;
    view_ = nullptr;
}

QImage ViewsGlTest::Render()
{
    view_->RedrawComplete();
    QImage picture = view_->Picture();
    return picture.convertToFormat(QImage::Format_RGB32);
}

void ViewsGlTest::undeformedSection()
{
    const QImage picture = Render();
    Save(picture, "view3d-undeformed.png");
    QCOMPARE(picture.size(), view_->GlWindow()->size() * view_->GlWindow()->devicePixelRatio());
    TViewControl& camera = view_->View();
    // Soil on both sides below the cut (4 m) and behind the wall above it;
    // nothing on the excavation side above the cut.
    for (const Vec3 point : {Vec3{-5, 0, -2}, Vec3{-5, 0, -8}, Vec3{5, 0, -8}}) {
        const Probe probe = At(picture, camera.ToWindow(point));
        QVERIFY2(probe.Soil(), qPrintable(Describe(probe)));
    }
    QVERIFY(At(picture, camera.ToWindow({5, 0, -1})).White());
    // Zoomed in until the wall is several pixels thick, it shows its colour.
    camera.SetState({0, 0, 0, 6, {}});
    const QImage zoomed = Render();
    const Probe wall = At(zoomed, camera.ToWindow({0, 0, -7}));
    QVERIFY2(wall.Wall(), qPrintable(Describe(wall)));
}

void ViewsGlTest::deformedWallDisplaced()
{
    const TLine& curve = session_.Graphs().pltDef.Curves.Line(0);
    // The node of the largest deflection, magnified to a few metres.
    int node = 0;
    for (int n = 0; n < curve.PointCount(); ++n)
        if (std::abs(curve.Point(n).X) > std::abs(curve.Point(node).X))
            node = n;
    const double deflection = double(curve.Point(node).X);
    QVERIFY(deflection != 0);
    const double factor = 2.0 / std::abs(deflection);
    TSceneOptions options = view_->Options();
    options.DeformedShape = true;
    options.DeformedFactor = factor;
    view_->SetOptions(options);
    TViewControl& camera = view_->View();
    camera.SetState({0, 0, 0, 3, {0, 0, 0}});
    const double z = -node * ModelDimsOf(session_.Project()).Increment;
    // Look at the node of the largest deflection.
    camera.SetState({0, 0, 0, 3, {0, 0, -z - ModelDimsOf(session_.Project()).ModelDepth / 2}});
    const QImage picture = Render();
    Save(picture, "view3d-deformed.png");
    const Probe moved = At(picture, camera.ToWindow({deflection * factor, 0, z}));
    QVERIFY2(moved.Wall(), qPrintable(Describe(moved)));
    const Probe empty = At(picture, camera.ToWindow({0, 0, z}));
    QVERIFY2(!empty.Wall(), qPrintable(Describe(empty)));

    // Factor 0 draws it straight again.
    options.DeformedFactor = 0;
    view_->SetOptions(options);
    const Probe straight = At(Render(), camera.ToWindow({0, 0, z - 1}));
    QVERIFY2(straight.Wall(), qPrintable(Describe(straight)));
}

void ViewsGlTest::rotatedShowsWallFace()
{
    TViewControl& camera = view_->View();
    camera.SetState({20, 0, -35, 1.5, {}});
    const QImage picture = Render();
    Save(picture, "view3d-rotated.png");
    // The wall's face above the cut, seen from the excavation side.
    const Probe face = At(picture, camera.ToWindow({0.05, -2, -2}));
    QVERIFY2(face.Wall(), qPrintable(Describe(face)));
    const Probe retained = At(picture, camera.ToWindow({-8, 0, -8}));
    QVERIFY2(retained.Soil(), qPrintable(Describe(retained)));
}

void ViewsGlTest::sideView()
{
    TDlgSideView side(session_.Project());
    side.resize(700, 560);
    side.show();
    QVERIFY(QTest::qWaitForWindowExposed(&side));
    const QImage picture = side.Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Save(picture, "side-view.png");
    const TWorldRect shown = side.ShownExtents();
    const auto row = [&](double depth) {
        return int(std::lround(picture.height() * (depth + 1.0 - shown.YMin) / (shown.YMax - shown.YMin)));
    };
    QVERIFY(qGray(picture.pixel(picture.width() / 2, row(5))) < 100);  // the wall
    QVERIFY(qGray(picture.pixel(picture.width() - 20, row(4))) < 100);  // the excavation level
}

QTEST_MAIN(ViewsGlTest)
#include "main_views_gl_test.moc"
