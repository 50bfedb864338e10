#include "core/stream/control.h"

#include "base/async/redraw_signal.h"

namespace vantrell::core::stream {

std::string_view to_string(StreamStatus status) {
  switch (status) {
    case StreamStatus::Empty:
      return "Empty";
    case StreamStatus::Live:
      return "Live";
    case StreamStatus::Stale:
      return "Stale";
  }
  return "Unknown";
}

StreamSlotBase::~StreamSlotBase() = default;

StreamSlotBase::BaseGuard::BaseGuard(StreamSlotBase& slot) : slot_(&slot), lock_(slot.mutex_) {}

StreamSlotBase::BaseGuard::BaseGuard(StreamSlotBase& slot, std::unique_lock<std::mutex> held)
    : slot_(&slot), lock_(std::move(held)) {}

StreamSlotBase::BaseGuard::BaseGuard(BaseGuard&& other) noexcept
    : slot_(other.slot_),
      lock_(std::move(other.lock_)),
      became_live_(std::exchange(other.became_live_, false)) {}

StreamSlotBase::BaseGuard::~BaseGuard() {
  unlock();
}

void StreamSlotBase::BaseGuard::set_status(StreamStatus status) {
  if (status == StreamStatus::Live && slot_->status_ != StreamStatus::Live) became_live_ = true;
  if (status != StreamStatus::Live) became_live_ = false;
  slot_->status_ = status;
}

void StreamSlotBase::BaseGuard::unlock() {
  if (!lock_.owns_lock()) return;
  std::shared_ptr<const std::function<void()>> listener;
  if (became_live_) {
    became_live_ = false;
    listener = slot_->live_listener_;
  }
  lock_.unlock();
  if (listener && *listener) (*listener)();
}

std::optional<StreamSlotBase::BaseGuard> StreamSlotBase::try_lock_base() {
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return std::nullopt;
  return std::optional<BaseGuard>(std::in_place, *this, std::move(lock));
}

StreamStatus StreamSlotBase::status() {
  std::lock_guard lock(mutex_);
  return status_;
}

bool StreamSlotBase::mark_stale() {
  std::lock_guard lock(mutex_);
  if (status_ != StreamStatus::Live) return false;
  status_ = StreamStatus::Stale;
  return true;
}

void StreamSlotBase::set_live_listener(std::function<void()> listener) {
  auto shared =
      listener ? std::make_shared<const std::function<void()>>(std::move(listener)) : nullptr;
  std::lock_guard lock(mutex_);
  live_listener_ = std::move(shared);
}

void StreamCells::raise_updated() const {
  updated->store(true, std::memory_order_release);
  request_redraw();
}

void StreamCells::raise_status_changed() const {
  status_changed->store(true, std::memory_order_release);
  request_redraw();
}

void StreamCells::mark_stale_and_notify() const {
  slot->mark_stale();
  raise_updated();
  raise_status_changed();
}

bool set_stream_status(const StreamCells& cells, StreamStatus status) {
  bool changed = false;
  {
    auto guard = cells.slot->lock_base();
    if (guard.status() != status) {
      guard.set_status(status);
      changed = true;
    }
  }
  if (changed) {
    cells.raise_updated();
    cells.raise_status_changed();
  }
  return changed;
}

}  // namespace vantrell::core::stream
