#pragma once
// The options that choose how a load is answered, shared by info and render.

#include <initializer_list>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "cli/VehicleLoad.h"

// --model, --trailer and --paintjob, then `others`.
std::vector<OptionSpec> WithVehicleOptions(std::initializer_list<OptionSpec> others);

VehicleChoice VehicleChoiceOf(const ParsedOptions& options);

// The one positional argument; UsageError when there is none or more.
std::string TheArchive(const ParsedOptions& options);
