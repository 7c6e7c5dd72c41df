#include "load/TextureDecoding.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "core/Cores.h"
#include "core/UserInteraction.h"
#include "textures/ImageLoader.h"
#include "textures/Texwriter.h"

namespace {

// Decoded pictures waiting for the calling thread, per worker: enough to keep
// every worker busy while one picture is uploaded, few enough to bound memory.
constexpr size_t kAheadPerWorker = 2;

// Where a decoder's messages go on a worker thread. Decoders only inform.
class MessageLog : public UserInteraction {
 public:
  std::vector<std::string> Messages;
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  bool AskYesNo(const std::string&) override { return false; }
  int ChooseModel(const std::vector<std::string>&) override { return 0; }
  int ChoosePaintjob(int current, int) override { return current; }
};

// One job per material, run by the workers in material order at most a
// window ahead of the job the calling thread waits for.
class DecodeQueue {
 public:
  DecodeQueue(size_t count, size_t workers, const LoadLimits& limits, PictureWork work,
              const std::function<FoundTexture(size_t)>& find)
      : find_(find),
        limits_(limits),
        work_(work),
        window_(kAheadPerWorker * workers),
        jobs_(count) {
    try {
      for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
    } catch (...) {
      StopAndJoin();
      throw;
    }
  }

  ~DecodeQueue() { StopAndJoin(); }

  // Waits for job `index`, the next one in order, and hands it over.
  DecodedTexture Take(size_t index) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return jobs_[index].Done; });
    Job& job = jobs_[index];
    nextTaken_ = index + 1;
    changed_.notify_all();
    if (job.Error) std::rethrow_exception(job.Error);
    return std::move(job.Texture);
  }

 private:
  struct Job {
    bool Done = false;
    DecodedTexture Texture;
    uint64_t Bytes = 0;  // of its picture, kept after the picture is taken
    std::exception_ptr Error;
  };

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] {
        return stopped_ || nextJob_ == jobs_.size() || nextJob_ < nextTaken_ + window_;
      });
      if (stopped_ || nextJob_ == jobs_.size()) return;
      const size_t index = nextJob_++;
      lock.unlock();
      Job job = Run(index);
      lock.lock();
      jobs_[index] = std::move(job);
      jobs_[index].Done = true;
      changed_.notify_all();
    }
  }

  void StopAndJoin() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  Job Run(size_t index) {
    Job job;
    try {
      FoundTexture found = find_(index);
      job.Texture.Entry = std::move(found.Entry);
      if (found.Stream && Useful(index)) {
        MessageLog log;
        if (work_ == PictureWork::Decode) {
          if (Result<CImage> image = LoadImageStream(*found.Stream, found.Kind, &log, limits_)) {
            job.Texture.Bytes = image->Pixels.size();
            job.Texture.Image = std::move(*image);
          }
          if (found.Kind == kImageJpeg) job.Texture.Jpeg = found.Stream->TakeBytes();
          if (found.Kind == kImageTex) job.Texture.TexType = TexTypeOf(found.Stream->Bytes());
        } else if (const auto size = CheckImageStream(*found.Stream, found.Kind, &log, limits_)) {
          job.Texture.Bytes = size->DecodedBytes();
        }
        job.Texture.Messages = std::move(log.Messages);
        job.Bytes = job.Texture.Bytes;
      }
    } catch (...) {
      job.Error = std::current_exception();
    }
    return job;
  }

  // Every picture decoded before `index` is taken before it, unless the
  // stage stops first; once they hold the total, the stage stops there.
  bool Useful(size_t index) {
    const std::lock_guard lock(mutex_);
    uint64_t before = 0;
    for (size_t i = 0; i < index; ++i) before += jobs_[i].Bytes;
    return before < limits_.MaxTextureBytesPerModel;
  }

  const std::function<FoundTexture(size_t)>& find_;
  const LoadLimits limits_;
  const PictureWork work_;
  const size_t window_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Job> jobs_;
  size_t nextJob_ = 0;
  size_t nextTaken_ = 0;
  bool stopped_ = false;
  std::vector<std::thread> threads_;  // last: started once everything else exists
};

}  // namespace

void DecodeInOrder(size_t count, int workers, const LoadLimits& limits, PictureWork work,
                   const std::function<FoundTexture(size_t)>& find,
                   const std::function<bool(size_t, DecodedTexture&)>& take) {
  if (count == 0) return;
  const size_t cores = UsableCores();
  const size_t threads = std::min(count, workers > 0 ? static_cast<size_t>(workers) : cores);
  DecodeQueue queue(count, threads, limits, work, find);
  for (size_t i = 0; i < count; ++i) {
    DecodedTexture texture = queue.Take(i);
    if (!take(i, texture)) return;
  }
}
