#pragma once
// The drawing side of thumbnails: one process and one GL context that draw
// picture after picture, so that only the first pays for starting GL.

#include <string>

#include "cli/Commands.h"

// The hidden command that runs a worker; its arguments are render's options
// but the output and the archive.
inline constexpr const char* kRenderWorkerCommand = "render-worker";

// Reads requests from stdin until it ends: an archive path and then a
// picture path, each ended by a NUL byte. Draws each as render would with
// the arguments and "-o PICTURE -- ARCHIVE", writes render's messages on
// stderr and then the answer on stdout: a NUL byte, the exit status render
// would have ended with, a newline.
int RunRenderWorker(CommandArguments arguments);

// The request for one picture.
std::string RenderWorkerRequest(const std::string& archive, const std::string& picture);
