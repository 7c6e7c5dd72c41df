/*
 * Gathers what an export needs from a model: its checks, the load's moves and hitches, and one
 * picture list per paintjob. The chosen paintjob takes the pictures already on view, while the
 * others are decoded from the archive, except for textures they share with the chosen one, whose
 * pictures are copied over at the end. Paintjobs hold raw pointers, into the slot or caller's
 * pictures and into images owned here, so those owners must outlive their use.
 */
#include "export/ExportSource.h"

#include <algorithm>

#include "load/TextureStage.h"

ExportSource::ExportSource(const C3DModel& model, MeshFlags exported,
                           const MaterialPictures& pictures, std::string name)
    : Model(model), Exported(std::move(exported)), Name(std::move(name)) {
  // Chosen is still 0 here, so the texture names are those of paintjob 0.
  Paintjobs.push_back(Shown(pictures, nullptr));
}

ExportSource::ExportSource(const CLoadedSlot& slot, MeshFlags exported, const TMyZIP& archive,
                           int chosen)
    : Model(slot.Model), Exported(std::move(exported)) {
  const LoadResult& load = slot.Result;
  Name = load.Report.ModelName;
  Moves = load.Report.MeshMoves;
  TrailerShift = load.Report.TrailerShift;
  Hitch = load.Report.VehicleHitch;
  if (load.Report.TrailerLoaded) TrailerHitch = load.Report.TrailerHitch;
  DashboardParameters = load.Report.DashboardParameters;
  // Only the vehicle offers paintjobs, and a dashboard none.
  const int count = slot.Index() == 0 && !load.Dashboard ? std::max(1, Model.PaintjobCount()) : 1;
  // Set before any paintjob is built, because Shown and Decoded both read it. With three paintjobs
  // a request for 5 becomes 2, and a negative one becomes 0.
  Chosen = std::clamp(chosen, 0, count - 1);
  for (int paintjob = 0; paintjob < count; ++paintjob)
    Paintjobs.push_back(paintjob == Chosen ? ExportPaintjob{} : Decoded(paintjob, archive));
  // Fills the empty place the loop left, so that each paintjob sits at its own index.
  Paintjobs[static_cast<size_t>(Chosen)] = Shown(slot.Pictures(), &slot);
  // A material whose texture is the same in another paintjob shows there
  // what it shows now.
  for (ExportPaintjob& other : Paintjobs)
    for (size_t m = 0; m < other.TextureNames.size(); ++m)
      if (other.TextureNames[m] == Paintjobs[static_cast<size_t>(Chosen)].TextureNames[m])
        other.Pictures[m] = Paintjobs[static_cast<size_t>(Chosen)].Pictures[m];
}

const MeshMove& ExportSource::MoveOf(int mesh) const {
  static const MeshMove kUnmoved;
  const auto at = static_cast<size_t>(mesh);
  // A negative index turns into a huge size_t and so also gets the unmoved entry.
  return at < Moves.size() ? Moves[at] : kUnmoved;
}

ExportPaintjob ExportSource::Shown(const MaterialPictures& pictures,
                                   const CLoadedSlot* slot) const {
  ExportPaintjob shown;
  for (int m = 0; m < Model.Materials.Count(); ++m) {
    shown.TextureNames.push_back(PaintjobTextureName(Model.Materials[m], Chosen));
    ExportPicture& picture = shown.Pictures.emplace_back();
    picture.Picture = ResolveMaterial(Model, m, pictures).Picture;
    // The source is recorded only for a material that has a picture and whose slot source names an
    // entry; otherwise it stays null.
    if (slot && picture.Picture && !slot->Source(static_cast<size_t>(m)).Entry.empty())
      picture.Source = &slot->Source(static_cast<size_t>(m));
  }
  return shown;
}

ExportPaintjob ExportSource::Decoded(int paintjob, const TMyZIP& archive) {
  ExportPaintjob decoded;
  for (const CMaterial& material : Model.Materials)
    decoded.TextureNames.push_back(PaintjobTextureName(material, paintjob));
  // Sized up front so the callback can fill by material index; a material it skips keeps null
  // pointers.
  decoded.Pictures.resize(decoded.TextureNames.size());
  // Textures the chosen paintjob shares show what the view shows: not decoded.
  std::vector<std::string> wanted = decoded.TextureNames;
  for (int m = 0; m < Model.Materials.Count(); ++m)
    if (wanted[static_cast<size_t>(m)] == PaintjobTextureName(Model.Materials[m], Chosen))
      wanted[static_cast<size_t>(m)].clear();
  DecodeNamedTextures(archive, wanted, {}, [&](size_t m, DecodedTexture& texture) {
    if (!texture.Image || !PictureUsable(*texture.Image)) return;
    // Each image has its own heap allocation, so the pointers handed out stay valid when the
    // vector grows.
    decoded_.push_back(std::make_unique<CImage>(std::move(*texture.Image)));
    decodedSources_.push_back(
        std::make_unique<PictureSource>(PictureSource{texture.Entry, std::move(texture.Jpeg), texture.TexType}));
    decoded.Pictures[m] = {decoded_.back().get(), decodedSources_.back().get()};
  });
  return decoded;
}
