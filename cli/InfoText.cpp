/*
 * Turns the information JSON into aligned text in one string stream. InfoText writes the single
 * values first, one labelled line each, then hands the mesh and material arrays to their own table
 * writers. Values that may be absent or empty pass through OrNone or Joined, which put "none" in
 * their place. The JSON is read through const references, so each key looked up here must already
 * be present.
 */
#include "cli/InfoText.h"

#include <iomanip>
#include <sstream>

using Json = nlohmann::ordered_json;

namespace {

// Strings are added without their JSON quotes; other items appear as JSON text, so [1, 2] becomes
// "1, 2".
std::string Joined(const Json& list, const char* empty = "none") {
  if (list.empty()) return empty;
  std::string text;
  for (const Json& item : list) {
    if (!text.empty()) text += ", ";
    text += item.is_string() ? item.get<std::string>() : item.dump();
  }
  return text;
}

// Accepts null or a string; the JSON library throws a type error for anything else.
std::string OrNone(const Json& value) {
  return value.is_null() ? "none" : value.get<std::string>();
}

// The width pads but never cuts: "Archive:" has 8 characters and gets 10 spaces, and a label over
// 18 would push its value right.
void Field(std::ostringstream& out, const char* label, const std::string& value) {
  out << std::left << std::setw(18) << label << value << "\n";
}

void Meshes(std::ostringstream& out, const Json& meshes) {
  out << "\nMeshes (" << meshes.size() << "):\n";
  out << "  " << std::left << std::setw(24) << "name" << std::right << std::setw(9) << "vertices"
      << std::setw(8) << "faces"
      << "  drawn  materials\n";
  // A setw holds for the next item only, while left and right stay in force, so each row switches
  // alignment again before its name and its numbers. The widths must match those of the heading
  // above.
  for (const Json& mesh : meshes) {
    out << "  " << std::left << std::setw(24) << mesh["name"].get<std::string>() << std::right
        << std::setw(9) << mesh["vertices"].get<int>() << std::setw(8) << mesh["faces"].get<int>()
        << "  " << std::left << std::setw(5) << (mesh["checked"].get<bool>() ? "yes" : "no") << "  "
        << Joined(mesh["materials"]) << "\n";
  }
}

void Materials(std::ostringstream& out, const Json& materials) {
  out << "\nMaterials (" << materials.size() << "):\n";
  int index = 0;
  for (const Json& material : materials) {
    out << "  " << std::right << std::setw(3) << index++ << "  "
        << material["name"].get<std::string>() << "\n";
    out << "       texture " << material["texture_name"].get<std::string>() << ", from "
        << OrNone(material["texture_entry"]) << "\n";
    out << "       paintjobs " << Joined(material["paintjob_names"]) << "\n";
  }
}

}  // namespace

std::string InfoText(const std::string& archive, const Json& info) {
  std::ostringstream out;
  Field(out, "Archive:", archive);
  Field(out, "Models:", Joined(info["models"]));
  Field(out, "Model:", info["model"].get<std::string>());
  Field(out, "Polygons:", std::to_string(info["polygons"].get<int>()));
  Field(out, "Paintjobs:", std::to_string(info["paintjobs"].get<int>()));
  Field(out, "Trailer:", info["trailer"].get<bool>() ? "loaded" : "not loaded");
  Field(out, "Dashboard entry:", OrNone(info["dashboard_entry"]));
  Field(out, "Transforms used:", Joined(info["transform_entries"]));
  Meshes(out, info["meshes"]);
  Materials(out, info["materials"]);
  return out.str();
}
