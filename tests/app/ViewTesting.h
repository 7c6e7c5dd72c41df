#pragma once
// Pictures in the window's view: small vehicle archives made here, a camera
// that looks straight at them, and pixel checks with a stated tolerance.

#include <QColor>
#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "demo/ZipWriter.h"

class QOpenGLWidget;
class TFrmMain;

// Channels may differ by this much: float to byte conversion rounds either way.
inline constexpr int kColourTolerance = 2;

// A solid 4 x 4 TGA picture.
std::vector<uint8_t> SolidTga(const QColor& colour);

// A vehicle archive "geometry/van.pkg" of unit quads in the z = 0 plane
// facing +z, one per mesh, all with the first material; `shaders` are the
// texture names, set after set, one set per paintjob, all in opaque white.
// `extra` entries (textures) are added as given.
void WriteQuadVehicle(const QString& path, const std::vector<std::string>& meshes,
                      const std::vector<std::string>& shaders, int paintjobs,
                      const std::vector<ZipEntrySpec>& extra);

// Shows the window and waits until its view has drawn.
bool ShowAndWait(TFrmMain& window);

// Looks straight at the unit quad of the vehicle archives above, whose
// middle then lies at the view's centre, and switches the light off so that
// textures show their own colours.
void LookAtQuad(TFrmMain& window);

// The view's picture, drawn anew.
QImage ViewFrame(TFrmMain& window);
QColor CentreColour(TFrmMain& window);
// Pixels of the picture within the tolerance of `colour`.
int CountColour(const QImage& picture, const QColor& colour);
bool Near(const QColor& actual, const QColor& expected, int tolerance = kColourTolerance);

// The view's picture as the screen shows it, not drawn anew: it changes
// only when the window repaints the view.
QImage OnScreen(QOpenGLWidget& view);
// The picture on screen once the repaints asked for so far are done.
QImage SettledOnScreen(QOpenGLWidget& view);
// Waits until the screen shows the view otherwise than `before`.
bool ScreenChangesFrom(QOpenGLWidget& view, const QImage& before);
