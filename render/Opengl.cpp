#include "render/Opengl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <type_traits>

static_assert(std::is_same_v<GLuint, uint32_t>, "texture names are stored as uint32_t");

namespace {

constexpr Colour4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Some 20,000 triangles: a part of the frame the driver draws before it
// takes more; see COpenGL::HandOver. A longer run of faces goes in parts
// of whole triangles no longer than that.
constexpr uint32_t kCornersPerHandOver = 1u << 16;
constexpr uint32_t kCornersPerPart = kCornersPerHandOver / 3 * 3;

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

void ApplyTransformation(const CTransformation& t) { glMultMatrixf(PlacementMatrix(t).data()); }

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
  // A new context has none of the buffers and pictures a lost one held.
  geometry_.assign(kTextureSlots, CMeshBuffers(HasBufferObjects()));
  synced_ = {};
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
  gluPerspective(kFieldOfView, aspect, kNearestDepth, kFarthestDepth);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void COpenGL::Sync(const CLoadedSlot& slot) {
  SyncSlot(slot, std::chrono::steady_clock::time_point::max(), {});
}

bool COpenGL::SyncUntil(const CLoadedSlot& slot, std::chrono::steady_clock::time_point until) {
  return SyncSlot(slot, until, {});
}

void COpenGL::SyncReleasing(CLoadedSlot& slot) {
  SyncSlot(slot, std::chrono::steady_clock::time_point::max(),
           [&](size_t material) { slot.ReleasePixels(material); });
  slot.ReleaseFaces();
}

void COpenGL::TakePicture(int slot, size_t material, const CImage& picture) {
  RequireSlot(slot);
  if (material < kTexturesPerSlot && PictureUsable(picture))
    UploadPicture(slot, static_cast<int>(material), picture);
}

void COpenGL::TakenPictures(const CLoadedSlot& slot) {
  RequireSlot(slot.Index());
  Synced& synced = synced_[static_cast<size_t>(slot.Index())];
  synced.Pictures = std::max(synced.Pictures, slot.PicturesEmptied());
}

bool COpenGL::SyncSlot(const CLoadedSlot& slot, std::chrono::steady_clock::time_point until,
                       const std::function<void(size_t material)>& uploaded) {
  const int index = slot.Index();
  RequireSlot(index);
  Synced& synced = synced_[static_cast<size_t>(index)];
  if (synced.Model != slot.ModelGeneration()) {
    geometry_.at(static_cast<size_t>(index)).Upload(slot.Model);
    indexReported_[static_cast<size_t>(index)] = false;
    synced.Model = slot.ModelGeneration();
  }
  if (synced.Pictures == slot.Generation()) return true;
  // A picture the GL refuses leaves its entry as it was, so only the
  // pictures set since the last whole copy go, unless the slot was emptied.
  const bool emptied = slot.PicturesEmptied() > synced.Pictures;
  if (synced.Copying != slot.Generation()) {
    // The slot changed during a copy cut short: it starts again.
    synced.Copying = slot.Generation();
    synced.NextPicture = 0;
    if (emptied) RenewTextureNames(index);
  }
  const MaterialPictures& pictures = slot.Pictures();
  bool copied = false;
  for (; synced.NextPicture < pictures.size(); ++synced.NextPicture) {
    const size_t m = synced.NextPicture;
    // Pixels let go stay in the GL as they were.
    if (!pictures[m] || !PictureUsable(*pictures[m])) continue;
    if (!emptied && slot.PictureSet(m) <= synced.Pictures) continue;
    if (copied && std::chrono::steady_clock::now() >= until) return false;
    UploadPicture(index, static_cast<int>(m), *pictures[m]);
    if (uploaded) uploaded(m);
    copied = true;
  }
  synced.Pictures = slot.Generation();
  return true;
}

bool COpenGL::HasWhole(const CLoadedSlot& slot) const {
  const int index = slot.Index();
  RequireSlot(index);
  const Synced& synced = synced_[static_cast<size_t>(index)];
  return synced.Model == slot.ModelGeneration() && synced.Pictures == slot.Generation();
}

void COpenGL::UploadPicture(int slot, int index, const CImage& image) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (image.Width > static_cast<uint32_t>(maxSize) || image.Height > static_cast<uint32_t>(maxSize))
    return;
  glBindTexture(GL_TEXTURE_2D, Textures[static_cast<size_t>(slot)][static_cast<size_t>(index)]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.Width),
               static_cast<GLsizei>(image.Height), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.Pixels.data());
}

// Fresh names hold no picture, so nothing of the slot's earlier pictures stays.
void COpenGL::RenewTextureNames(int slot) {
  auto& names = Textures[static_cast<size_t>(slot)];
  glDeleteTextures(kTexturesPerSlot, names.data());
  glGenTextures(kTexturesPerSlot, names.data());
}

void COpenGL::BeginFrame(bool showAxis) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  unflushedCorners_ = 0;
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

void COpenGL::DrawModel(const CLoadedSlot& slot, const Colour4& colour, const MeshFlags* visible,
                        const MeshFlags* selected, bool textured) {
  Sync(slot);
  if (textured) glEnable(GL_TEXTURE_2D);
  const C3DModel& model = slot.Model;
  for (int i = 0; i < model.Meshes.Count(); ++i) {
    if (!IsMeshShown(visible, i)) continue;
    glPushMatrix();
    ApplyTransformation(model.Meshes.Unchecked(i).Transformation);
    DrawMesh(slot, i, colour, selected, textured);
    glPopMatrix();
  }
  if (textured) glDisable(GL_TEXTURE_2D);
}

void COpenGL::DrawMesh(const CLoadedSlot& slot, int meshIndex, const Colour4& colour,
                       const MeshFlags* selected, bool textured) {
  Sync(slot);
  const CMesh& mesh = slot.Model.Meshes[meshIndex];
  CMeshBuffers& geometry = geometry_[static_cast<size_t>(slot.Index())];
  // A mesh added without telling the slot has nothing uploaded to draw.
  if (meshIndex >= geometry.MeshCount()) return;
  const CMeshFaces& faces = geometry.Faces(meshIndex);
  if (faces.OutsideIndex) ReportOutsideIndex(mesh, *faces.OutsideIndex, slot.Index());
  const bool isSelected = IsMeshSelected(selected, meshIndex);
  if (isSelected) glColor4fv(colour.data());

  geometry.Bind(meshIndex);
  for (const CFaceRun& run : faces.Runs) {
    ApplyMaterial(slot, run.Material, isSelected, textured);
    for (uint32_t done = 0; done < run.CornerCount; done += kCornersPerPart) {
      const uint32_t corners = std::min(kCornersPerPart, run.CornerCount - done);
      geometry.DrawRun({run.Material, run.FirstCorner + done, corners});
      HandOver(corners);
    }
  }
  geometry.Unbind();
}

// A software rasteriser keeps every triangle of a frame in its bins until
// the frame is flushed; flushing after every part keeps the bins at a
// part's size (some 24 MB fewer at 250,000 triangles) and starts its
// drawing threads sooner. The picture stays the same.
void COpenGL::HandOver(uint32_t corners) {
  unflushedCorners_ += corners;
  if (unflushedCorners_ < kCornersPerHandOver) return;
  glFlush();
  unflushedCorners_ = 0;
}

void COpenGL::ApplyMaterial(const CLoadedSlot& slot, int material, bool selected, bool textured) {
  const int m = material;
  // A face without material keeps whatever the previous face bound. Other
  // indices bind their place in the store, which holds a picture exactly
  // where the slot has one the GL could take; past the store, none.
  if (textured && m != -1) {
    const auto& names = Textures[static_cast<size_t>(slot.Index())];
    glBindTexture(GL_TEXTURE_2D, m >= 0 && m < kTexturesPerSlot ? names[static_cast<size_t>(m)] : 0);
  }
  if (!selected) {
    const Colour4 colour =
        textured ? ResolveMaterial(slot.Model, m, slot.Pictures()).Colour : kWhite;
    glColor4fv(colour.data());
  }
}

void COpenGL::ReportOutsideIndex(const CMesh& mesh, int index, int slot) {
  bool& reported = indexReported_[static_cast<size_t>(slot)];
  if (reported) return;
  reported = true;
  if (ui_) ui_->ShowMessage(mesh.Vertices.BoundsMessage(index));
}
