/*
 * Makes small vehicle archives and reads back what the main window's view shows of them. A test
 * writes an archive, shows the window, loads the file, aims the camera with LookAtQuad and then
 * checks pixels. Pictures come from two sources: ViewFrame has the window draw one, while OnScreen
 * copies the screen and may lag behind, which is why ScreenChangesFrom polls it.
 */
#include "ViewTesting.h"

#include <QCheckBox>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTest>

#include "VehicleFixtures.h"
#include "WindowTesting.h"
#include "app/Mainwindow.h"
#include "demo/ImageWriters.h"

std::vector<uint8_t> SolidTga(const QColor& colour) {
  CImage picture{4, 4, {}};
  // 16 pixels of four bytes each, red, green, blue and an opaque alpha.
  for (int i = 0; i < 16; ++i) {
    for (int channel : {colour.red(), colour.green(), colour.blue(), 255})
      picture.Pixels.push_back(static_cast<uint8_t>(channel));
  }
  return WriteTga(picture);
}

void WriteQuadVehicle(const QString& path, const std::vector<std::string>& meshes,
                      const std::vector<std::string>& shaders, int paintjobs,
                      const std::vector<ZipEntrySpec>& extra) {
  CPKG pkg;
  // The names are split evenly among the paintjobs: 4 names for 2 paintjobs make sets of 2.
  // `paintjobs` must not be 0, and the number of names should be a multiple of it.
  CPKGFileData_Shaders& materials =
      AddShaders(pkg, paintjobs, static_cast<int32_t>(shaders.size()) / paintjobs, shaders);
  // Opaque white: the faces show their textures unchanged with the light off.
  for (int i = 0; i < materials.Shaders.Count(); ++i) {
    for (size_t c = 0; c < 3; ++c) SetShaderColour(materials.Shaders[i], c, {1, 1, 1, 1});
  }
  // Two triangles, 0 1 2 and 0 2 3, share a diagonal and make up each quad.
  for (const std::string& name : meshes)
    AddStrip(AddSection(AddGeometry(pkg, name), 0), QuadVertices(), {0, 1, 2, 0, 2, 3});
  std::vector<ZipEntrySpec> entries = {{"geometry/van.pkg", PkgBytes(pkg)}};
  entries.insert(entries.end(), extra.begin(), extra.end());
  WriteZipFile(path.toStdString(), entries);
}

bool ShowAndWait(TFrmMain& window) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  return Find<QOpenGLWidget>(window, "pnlOpenGL")->isValid();
}

void LookAtQuad(TFrmMain& window) {
  window.Renderer.RotX = window.Renderer.RotY = 0.0f;
  // Moves the middle of the unit quad, (0.5, 0.5), to the view's centre.
  window.Renderer.CamX = window.Renderer.CamY = -0.5f;
  window.Renderer.CamZ = -2.0f;
  auto* light = Find<QCheckBox>(window, "cbLight");
  // A click toggles, so it is sent only when the light is on.
  if (light->isChecked()) light->click();
}

QImage ViewFrame(TFrmMain& window) {
  return window.GrabView();
}

QColor CentreColour(TFrmMain& window) {
  const QImage frame = ViewFrame(window);
  return frame.pixelColor(frame.rect().center());
}

bool Near(const QColor& actual, const QColor& expected, int tolerance) {
  return qAbs(actual.red() - expected.red()) <= tolerance &&
         qAbs(actual.green() - expected.green()) <= tolerance &&
         qAbs(actual.blue() - expected.blue()) <= tolerance;
}

int CountColour(const QImage& picture, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) count += Near(picture.pixelColor(x, y), colour);
  }
  return count;
}

QImage OnScreen(QOpenGLWidget& view) {
  // grabWindow takes the top-level window's id, so the view's place inside that window is needed.
  const QPoint at = view.mapTo(view.window(), QPoint(0, 0));
  return view.screen()
      ->grabWindow(view.window()->winId(), at.x(), at.y(), view.width(), view.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

QImage SettledOnScreen(QOpenGLWidget& view) {
  QCoreApplication::processEvents();
  return OnScreen(view);
}

bool ScreenChangesFrom(QOpenGLWidget& view, const QImage& before) {
  // Generous: a loaded machine may be slow to present the frame.
  return QTest::qWaitFor([&] { return OnScreen(view) != before; }, 5000);
}
