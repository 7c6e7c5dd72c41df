/*
 * Keep queues pictures under the mutex, and CopyUntilEnd takes them out in the order kept.
 */
#include "cli/PictureHandOver.h"

void PictureHandOver::Keep(int slot, size_t material, CImage& picture) {
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(
        {slot, material, {picture.Width, picture.Height, std::move(picture.Pixels)}});
  }
  changed_.notify_all();
}

void PictureHandOver::End() {
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
  }
  changed_.notify_all();
}

void PictureHandOver::CopyUntilEnd(COpenGL& renderer) {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return ended_ || !waiting_.empty(); });
    // Empty here means ended too; pictures queued before End are still copied first.
    if (waiting_.empty()) return;
    const Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    // The copy runs unlocked, so Keep can queue more meanwhile.
    lock.unlock();
    renderer.TakePicture(next.Slot, next.Material, next.Picture);
    lock.lock();
  }
}
