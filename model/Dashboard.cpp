#include "model/Dashboard.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/Text.h"

namespace {

constexpr long double kDegreesPerRadian = 57.29577951308232L;

struct Key {
  const char* word;
  Vec3 CDashboardParams::*vector;
  float CDashboardParams::*angle;
};

// Looked for in this order; the first one found in a line decides.
const Key kKeys[] = {
    {"dashpos", &CDashboardParams::dashpos, nullptr},
    {"roofpos", &CDashboardParams::roofpos, nullptr},
    {"wheelpos", &CDashboardParams::wheelpos, nullptr},
    {"wheelpivotoffset", &CDashboardParams::wheelpivotoffset, nullptr},
    {"wheelfact", nullptr, &CDashboardParams::wheelfact},
    {"dmgoffset", &CDashboardParams::dmgoffset, nullptr},
    {"dmgpivotoffset", &CDashboardParams::dmgpivotoffset, nullptr},
    {"damagerotmin", nullptr, &CDashboardParams::damagerotmin},
    {"damagerotmax", nullptr, &CDashboardParams::damagerotmax},
    {"speedoffset", &CDashboardParams::speedoffset, nullptr},
    {"speedpivotoffset", &CDashboardParams::speedpivotoffset, nullptr},
    {"speedrotmin", nullptr, &CDashboardParams::speedrotmin},
    {"speedrotmax", nullptr, &CDashboardParams::speedrotmax},
    {"tachoffset", &CDashboardParams::tachoffset, nullptr},
    {"tachpivotoffset", &CDashboardParams::tachpivotoffset, nullptr},
    {"rpmrotmin", nullptr, &CDashboardParams::rpmrotmin},
    {"rpmrotmax", nullptr, &CDashboardParams::rpmrotmax},
    {"gearpivotoffset", &CDashboardParams::gearpivotoffset, nullptr},
};

// Hands each line to `take` with its number, from 1; CR, LF and CR LF end a
// line. One line at a time, so that a file of many short lines costs no more
// memory than its longest line.
template <class Take>
void ForEachLine(const std::vector<uint8_t>& bytes, size_t from, Take take) {
  std::string line;
  size_t number = 0;
  for (size_t i = from; i < bytes.size(); ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      take(line, ++number);
      line.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) take(line, ++number);
}

// "." is the decimal point whatever the locale: parameter files are written
// that way everywhere.
float ToFloat(const std::string& text, size_t lineNumber, const std::string& line) {
  const std::string trimmed = TrimControl(text);
  const char* begin = trimmed.data();
  const char* end = begin + trimmed.size();
  if (begin != end && *begin == '+') ++begin;
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (trimmed.empty() || error != std::errc() || stop != end)
    throw ConvertError("'" + trimmed + "' is not a valid number in dashboard parameter line " +
                       std::to_string(lineNumber) + ": " + line.substr(0, 200));
  return static_cast<float>(value);
}

std::string ReplaceTabs(std::string text) {
  for (char& c : text)
    if (c == '\t') c = ' ';
  return text;
}

Vec3 ToVector(const std::string& value, size_t lineNumber, const std::string& line) {
  std::string rest = ReplaceTabs(value);
  Vec3 result{};
  for (size_t i = 0; i < 2; ++i) {
    const size_t blank = rest.find(' ');
    // Without a blank there is no number before it: the conversion fails.
    const std::string number = blank == std::string::npos ? std::string() : rest.substr(0, blank);
    result[i] = ToFloat(number, lineNumber, line);
    rest = TrimControl(rest.substr(blank + 1));
  }
  result[2] = ToFloat(rest, lineNumber, line);
  return result;
}

float ToDegrees(const std::string& value, size_t lineNumber, const std::string& line) {
  const float radians = ToFloat(TrimControl(ReplaceTabs(value)), lineNumber, line);
  return static_cast<float>(radians * kDegreesPerRadian);
}

Vec3 Sum(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

CVertex Pivot(const Vec3& position) {
  CVertex pivot;
  pivot.Position = position;
  return pivot;
}

void PlaceGauge(CMesh& mesh, const Vec3& offset, const Vec3& dashpos, const Vec3& pivot,
                float minimumAngle) {
  mesh.Transformation.Translation = Sum(Sum(offset, dashpos), pivot);
  mesh.MoveOrigin(Pivot(pivot), true);
  mesh.Transformation.Axis = kAxisZ;
  mesh.Transformation.Angle = -minimumAngle;
}

void Place(CMesh& mesh, const CDashboardParams& p) {
  const std::string name = AsciiLower(mesh.Name);
  if (StartsWith(name, "roof")) {
    mesh.Transformation.Translation = p.roofpos;
  } else if (StartsWith(name, "gear")) {
    mesh.Transformation.Translation = Sum(p.gearpivotoffset, p.dashpos);
  } else if (StartsWith(name, "wheel")) {
    mesh.Transformation.Translation = Sum(Sum(p.wheelpos, p.dashpos), p.wheelpivotoffset);
    mesh.MoveOrigin(Pivot(p.wheelpivotoffset), true);
  } else if (StartsWith(name, "speed")) {
    PlaceGauge(mesh, p.speedoffset, p.dashpos, p.speedpivotoffset, p.speedrotmin);
  } else if (StartsWith(name, "tach")) {
    PlaceGauge(mesh, p.tachoffset, p.dashpos, p.tachpivotoffset, p.rpmrotmin);
  } else if (StartsWith(name, "damage")) {
    PlaceGauge(mesh, p.dmgoffset, p.dashpos, p.dmgpivotoffset, p.damagerotmin);
  } else if (StartsWith(name, "dash")) {
    mesh.Transformation.Translation = p.dashpos;
    mesh.Transformation.Scale = 1.0f;
  }
}

int FirstMeshContaining(const C3DModel& model, const std::string& word) {
  for (int i = 0; i < model.Meshes.Count(); ++i)
    if (Contains(AsciiLower(model.Meshes[i].Name), word)) return i;
  return -1;
}

// The first key found in the line sets its field from the rest of the line.
void ReadParameterLine(const std::string& line, size_t number, CDashboardParams& params) {
  const std::string lower = AsciiLower(line);
  for (const Key& key : kKeys) {
    const size_t at = lower.find(key.word);
    if (at == std::string::npos) continue;
    const size_t valueStart = at + std::string_view(key.word).size() + 1;
    const std::string value = TrimControl(valueStart < line.size() ? line.substr(valueStart) : "");
    if (key.vector)
      params.*key.vector = ToVector(value, number, line);
    else
      params.*key.angle = ToDegrees(value, number, line);
    return;
  }
}

}  // namespace

void ReadDashboardParams(CMemoryStream& stream, CDashboardParams& params) {
  const size_t from = stream.Position();
  stream.SetPosition(stream.Size());
  ForEachLine(stream.Bytes(), from, [&params](const std::string& text, size_t number) {
    ReadParameterLine(TrimControl(text), number, params);
  });
}

void AssembleDashboard(const CDashboardParams& params, C3DModel& model) {
  const int count = model.Meshes.Count();
  for (int i = 0; i < count; ++i) Place(model.Meshes[i], params);

  // Without depth testing, list order is drawing order: the dash body goes
  // beneath everything and the steering wheel over everything.
  const int dash = FirstMeshContaining(model, "dash");
  if (dash >= 0) model.Meshes.Move(dash, 0);
  const int wheel = FirstMeshContaining(model, "wheel");
  if (wheel >= 0) model.Meshes.Move(wheel, model.Meshes.Count() - 1);
}

bool IsDashboardName(const std::string& modelName) { return Contains(AsciiLower(modelName), "_dash"); }

// The assembly moves the first "dash" mesh to the front and then the first
// "wheel" mesh to the end. Put that wheel first and the first move finds
// the same dash mesh (or the wheel itself, already in front), the second
// the same wheel; without a wheel the dash mesh is in front already.
std::vector<size_t> DashboardImportOrder(const std::vector<std::string>& names) {
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (order.size() > 1 && Contains(AsciiLower(names.back()), "wheel"))
    std::rotate(order.begin(), order.end() - 1, order.end());
  return order;
}
