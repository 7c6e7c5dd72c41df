#pragma once
// The human-readable form of the information JSON.

#include <nlohmann/json.hpp>
#include <string>

// `archive` heads the text as given on the command line.
std::string InfoText(const std::string& archive, const nlohmann::ordered_json& info);
