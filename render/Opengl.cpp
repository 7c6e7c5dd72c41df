#include "render/Opengl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <type_traits>

static_assert(std::is_same_v<GLuint, uint32_t>, "texture names are stored as uint32_t");

namespace {

constexpr Colour4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Mesh i's flag, or `absent` when the list is missing or too short.
bool Flag(const MeshFlags* flags, int i, bool absent) {
  const auto at = static_cast<size_t>(i);
  return flags && at < flags->size() ? (*flags)[at] != 0 : absent;
}

// A slot outside the store ends the frame like any list index out of range.
void RequireSlot(int slot) {
  if (slot < 0 || slot >= kTextureSlots) throw ListIndexError(slot);
}

// Buffer objects came with OpenGL 1.5.
bool HasBufferObjects() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0;
  int minor = 0;
  if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  return major > 1 || (major == 1 && minor >= 5);
}

}  // namespace

void ApplyTransformation(const CTransformation& t) {
  glTranslatef(t.Translation[0], t.Translation[1], t.Translation[2]);
  switch (t.Axis) {
    case kAxisX:
      glRotatef(t.Angle, 1.0f, 0.0f, 0.0f);
      break;
    case kAxisY:
      glRotatef(t.Angle, 0.0f, 1.0f, 0.0f);
      break;
    case kAxisZ:
      glRotatef(t.Angle, 0.0f, 0.0f, 1.0f);
      break;
    default:
      break;  // no axis, no turn
  }
  glScalef(t.Scale, t.Scale, t.Scale);
  glScalef(t.HorizontalScale, 1.0f, t.HorizontalScale);
}

void COpenGL::InitGL() {
  glClearColor(0.0f, 0.3f, 0.0f, 0.5f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  for (auto& slot : Textures) glGenTextures(kTexturesPerSlot, slot.data());
  // A new context has none of the buffers a lost one held.
  geometry_.assign(kTextureSlots, CMeshBuffers(HasBufferObjects()));
  const GLfloat specular[] = {0.5f, 1.0f, 1.0f, 1.0f};
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT, GL_SHININESS, 10.0f);
  SetLight(false);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
}

void COpenGL::SetLight(bool dark) {
  const GLfloat dim[] = {0.3f, 0.3f, 0.3f, 1.0f};
  const GLfloat bright[] = {1.0f, 0.95f, 1.0f, 1.0f};
  const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat* colour = dark ? dim : bright;
  glLightfv(GL_LIGHT0, GL_AMBIENT, colour);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, colour);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
}

void COpenGL::Resize(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A panel squeezed to nothing still gets a finite projection.
  const double aspect = static_cast<double>(std::max(width, 1)) / std::max(height, 1);
  gluPerspective(45.0, aspect, 0.1, 300.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void COpenGL::Upload(int slot, int index, const CImage& image) {
  if (slot < 0 || slot >= kTextureSlots || index < 0 || index >= kTexturesPerSlot) return;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (image.Width > static_cast<uint32_t>(maxSize) || image.Height > static_cast<uint32_t>(maxSize))
    return;
  if (image.Pixels.size() < static_cast<uint64_t>(image.Width) * image.Height * 4) return;
  glBindTexture(GL_TEXTURE_2D, Textures[static_cast<size_t>(slot)][static_cast<size_t>(index)]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.Width),
               static_cast<GLsizei>(image.Height), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.Pixels.data());
}

void COpenGL::ClearSlot(int slot) {
  if (slot < 0 || slot >= kTextureSlots) return;
  auto& names = Textures[static_cast<size_t>(slot)];
  glDeleteTextures(kTexturesPerSlot, names.data());
  glGenTextures(kTexturesPerSlot, names.data());
}

std::optional<CImage> COpenGL::ReadTexture(int slot, int index) {
  if (slot < 0 || slot >= kTextureSlots || index < 0 || index >= kTexturesPerSlot)
    return std::nullopt;
  const GLuint name = Textures[static_cast<size_t>(slot)][static_cast<size_t>(index)];
  // A name that was never bound has no texture object behind it.
  if (!glIsTexture(name)) return std::nullopt;
  glBindTexture(GL_TEXTURE_2D, name);
  GLint width = 0;
  GLint height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  std::optional<CImage> picture;
  if (width > 0 && height > 0) {
    picture = CImage{static_cast<uint32_t>(width), static_cast<uint32_t>(height), {}};
    picture->Pixels.resize(size_t{picture->Width} * picture->Height * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture->Pixels.data());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return picture;
}

void COpenGL::BeginFrame(bool showAxis) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Set under the identity, the light stays fixed relative to the viewer.
  const GLfloat lightPosition[] = {20.0f, 20.0f, 20.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
  glTranslatef(CamX, CamY, CamZ);
  glRotatef(RotX, 1.0f, 0.0f, 0.0f);
  glRotatef(RotY, 0.0f, 1.0f, 0.0f);
  glRotatef(RotZ, 0.0f, 0.0f, 1.0f);
  glScalef(CamScale, CamScale, CamScale);
  if (showAxis) DrawAxis(0.0f, 0.0f, 0.0f);
  glTranslatef(AxisX, AxisY, AxisZ);
}

void COpenGL::DrawAxis(float x, float y, float z) {
  // Cube corners in x and y: the square's edges run around in this order,
  // the edges along z stand at the corners in the second.
  static constexpr float kSquare[4][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
  static constexpr float kUprights[4][2] = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}};

  glLineWidth(1.0f);
  glBegin(GL_LINES);
  glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
  glVertex3f(x, y, z);
  glVertex3f(x + 3.0f, y, z);
  glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
  glVertex3f(x, y, z);
  glVertex3f(x, y + 3.0f, z);
  glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
  glVertex3f(x, y, z);
  glVertex3f(x, y, z + 3.0f);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  for (const float dz : {-2.0f, 2.0f}) {
    for (int k = 0; k < 4; ++k) {
      const float* from = kSquare[k];
      const float* to = kSquare[(k + 1) % 4];
      glVertex3f(x + from[0], y + from[1], z + dz);
      glVertex3f(x + to[0], y + to[1], z + dz);
    }
  }
  for (const auto& corner : kUprights) {
    glVertex3f(x + corner[0], y + corner[1], z - 2.0f);
    glVertex3f(x + corner[0], y + corner[1], z + 2.0f);
  }
  glEnd();
}

void COpenGL::DrawModel(const C3DModel& model, int slot, const Colour4& colour,
                        const MeshFlags* visible, const MeshFlags* selected, bool textured) {
  RequireSlot(slot);
  if (textured) glEnable(GL_TEXTURE_2D);
  for (int i = 0; i < model.Meshes.Count(); ++i) {
    if (!Flag(visible, i, true)) continue;
    glPushMatrix();
    ApplyTransformation(model.Meshes.Unchecked(i).Transformation);
    DrawMesh(model, i, slot, colour, selected, textured);
    glPopMatrix();
  }
  if (textured) glDisable(GL_TEXTURE_2D);
}

void COpenGL::DrawMesh(const C3DModel& model, int meshIndex, int slot, const Colour4& colour,
                       const MeshFlags* selected, bool textured) {
  RequireSlot(slot);
  const CMesh& mesh = model.Meshes[meshIndex];
  const CMeshBuffers& geometry = Geometry(model, slot);
  const CMeshFaces& faces = geometry.Faces(meshIndex);
  if (faces.OutsideIndex) ReportOutsideIndex(mesh, *faces.OutsideIndex, slot);
  const bool isSelected = Flag(selected, meshIndex, false);
  if (isSelected) glColor4fv(colour.data());

  geometry.Bind(meshIndex);
  for (const CFaceRun& run : faces.Runs) {
    ApplyMaterial(model, slot, run.Material, isSelected, textured);
    geometry.DrawRun(run);
  }
  geometry.Unbind();
}

void COpenGL::ApplyMaterial(const C3DModel& model, int slot, int material, bool selected,
                            bool textured) {
  const int m = material;
  const bool hasMaterial = m != -1;
  // The store has no place for other indices: such faces draw untextured.
  // A face without material keeps whatever the previous face bound.
  if (textured && hasMaterial) {
    const auto& names = Textures[static_cast<size_t>(slot)];
    glBindTexture(GL_TEXTURE_2D, m >= 0 && m < kTexturesPerSlot ? names[static_cast<size_t>(m)] : 0);
  }
  if (!selected) {
    const bool coloured = textured && hasMaterial && m >= 0 && m < model.Materials.Count();
    glColor4fv(coloured ? model.Materials.Unchecked(m).Colour1.data() : kWhite.data());
  }
}

const CMeshBuffers& COpenGL::Geometry(const C3DModel& model, int slot) {
  CMeshBuffers& geometry = geometry_.at(static_cast<size_t>(slot));
  if (!geometry.Holds(model)) geometry.Upload(model);
  return geometry;
}

void COpenGL::ModelLoaded(int slot) {
  RequireSlot(slot);
  indexReported_[static_cast<size_t>(slot)] = false;
  if (!geometry_.empty()) geometry_[static_cast<size_t>(slot)].Forget();
}

void COpenGL::ReportOutsideIndex(const CMesh& mesh, int index, int slot) {
  bool& reported = indexReported_[static_cast<size_t>(slot)];
  if (reported) return;
  reported = true;
  if (ui_) ui_->ShowMessage(mesh.Vertices.BoundsMessage(index));
}
