// karvelo-cli thumbnails: one framed picture per archive, drawn by a few
// worker processes so that no archive can take the others down with it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "cli/Commands.h"
#include "cli/Diagnostics.h"
#include "cli/Options.h"
#include "cli/ProgressBar.h"
#include "cli/RenderWorker.h"
#include "cli/WorkerPool.h"
#include "cli/WorkerProcesses.h"
#include "core/Cores.h"
#include "core/Text.h"

namespace fs = std::filesystem;

namespace {

const OptionSpec kThumbnailOptions[] = {
    {"output", "OUTDIR", "the directory for the pictures, made when missing", 'o'},
    {"size", "N", "the pictures' width and height in pixels (default 128)"},
    {"jobs", "N", "archives drawn at once (default: one per usable core)"},
};

const CommandSpec kThumbnailsCommand{
    "karvelo-cli thumbnails DIR_OR_FILES... -o OUTDIR [options]",
    "Draws one PNG picture per archive, framed to fill it, named after the archive\n"
    "(van.ar gives van.png). A directory stands for its .ar files. Archives that\n"
    "cannot be loaded are reported and skipped; the exit status is then 1.",
    kThumbnailOptions};

struct Thumbnail {
  std::string Archive;
  std::string Picture;
};

// The extension is lower-cased before the comparison, so VAN.AR counts too.
bool IsArchiveName(const fs::path& path) { return AsciiLower(path.extension().string()) == ".ar"; }

// An input that is not a directory passes through whatever its extension, even when it does not
// exist, so that its own job fails and is reported instead of the name vanishing here.
std::vector<std::string> ArchivesIn(const std::vector<std::string>& inputs) {
  std::vector<std::string> archives;
  for (const std::string& input : inputs) {
    std::error_code error;
    if (!fs::is_directory(input, error)) {
      archives.push_back(input);
      continue;
    }
    std::vector<std::string> found;
    for (fs::directory_iterator it(input, error), end; !error && it != end; it.increment(error))
      if (it->is_regular_file(error) && IsArchiveName(it->path()))
        found.push_back(it->path().string());
    // Directory iteration has no set order; sorting makes the order of jobs, and so the winner of
    // a name clash within the directory, repeatable.
    std::sort(found.begin(), found.end());
    archives.insert(archives.end(), found.begin(), found.end());
  }
  return archives;
}

std::string DefaultJobs() { return std::to_string(UsableCores()); }

// Ends the text with a newline if it lacks one, so that the progress bar redrawn afterwards starts
// on its own line.
void PrintLines(const std::string& text) {
  if (text.empty()) return;
  std::fputs(text.c_str(), stderr);
  if (text.back() != '\n') std::fputc('\n', stderr);
}

// The worker's own report, or what became of it when it gave none.
std::string FailureText(const Thumbnail& thumbnail, const JobResult& result) {
  // Tested before the text, because what a worker wrote before a crash need not mention the crash;
  // that text follows the crash line.
  if (result.Signal != 0)
    return std::string(kToolName) + ": " + thumbnail.Archive + ": crashed (signal " +
           std::to_string(result.Signal) + ")\n" + result.Errors;
  if (!result.Errors.empty()) return result.Errors;
  return std::string(kToolName) + ": " + thumbnail.Archive + ": failed (exit status " +
         std::to_string(result.ExitStatus) + ")\n";
}

}  // namespace

int RunThumbnails(CommandArguments arguments) {
  const auto options = ParseCommandLine(arguments, kThumbnailsCommand);
  if (!options) return kSuccess;
  if (options->Positional.empty()) throw UsageError("no DIR_OR_FILES given");
  if (!options->Has("output")) throw UsageError("no -o OUTDIR given");
  const std::string side =
      std::to_string(ParseInteger("size", options->Value("size", "128"), 1, 4096));
  const int jobs = ParseInteger("jobs", options->Value("jobs", DefaultJobs()), 1, 1024);
  const fs::path outputDirectory = options->Value("output");
  fs::create_directories(outputDirectory);

  const std::string self = ThisProgramPath();
  std::vector<Thumbnail> thumbnails;
  std::vector<std::string> requests;
  // Picture path to the archive that claimed it. With a/van.ar and b/van.ar both map to
  // OUTDIR/van.png: the second emplace changes nothing and returns the first entry, so b/van.ar is
  // reported, counted as failed and never sent to a worker.
  std::map<std::string, std::string> pictureOwners;
  size_t failed = 0;
  for (const std::string& archive : ArchivesIn(options->Positional)) {
    const std::string picture = (outputDirectory / fs::path(archive).stem()).string() + ".png";
    const auto [owner, isNew] = pictureOwners.emplace(picture, archive);
    if (!isNew) {
      std::fprintf(stderr, "%s: %s: skipped, %s already takes %s\n", kToolName, archive.c_str(),
                   owner->second.c_str(), picture.c_str());
      ++failed;
      continue;
    }
    // Both lists grow together, so the index that RunWorkers hands back for a request also finds
    // its thumbnail.
    thumbnails.push_back({archive, picture});
    requests.push_back(RenderWorkerRequest(archive, picture));
  }

  ProgressBar progress(thumbnails.size());
  size_t finished = 0;
  size_t written = 0;
  progress.Show(0);
  // These arguments hold for every picture, so one worker can serve many; archive and picture path
  // arrive with each request. A size of 128 becomes "128x128".
  const std::vector<std::string> worker = {self, kRenderWorkerCommand, "--fit", "--size",
                                           side + "x" + side};
  // Jobs end in any order, hence the index. The callback runs on this thread, so the counters need
  // no lock.
  RunWorkers(worker, requests, jobs, [&](size_t index, const JobResult& result) {
    progress.Clear();
    const bool success = result.Signal == 0 && result.ExitStatus == 0;
    // A successful job can have written warnings, which are shown as well.
    PrintLines(success ? result.Errors : FailureText(thumbnails[index], result));
    ++(success ? written : failed);
    progress.Show(++finished);
  });
  progress.Clear();

  // The total includes skipped archives: three archives with one name clash and no other failure
  // give "3 archives: 2 thumbnails written, 1 failed".
  std::printf("%zu archives: %zu thumbnails written, %zu failed\n", written + failed, written,
              failed);
  return failed == 0 ? kSuccess : kFailed;
}
