#pragma once
// The four shared cells of one running stream. The runner task, its connection, the adapter
// that started it and the GUI each hold clones; nothing here waits or needs a runtime.
//
//   status_changed  raised whenever the connection state changes (true at creation)
//   attempts        connections started; the runner adds one before each connection
//   updated         raised whenever the published state changes
//   slot            the published state: the StreamStatus, then the kind's own value
//
// The slot's mutex is held for one message, one status change or one symbol change at a
// time, never across a wait. Flags are raised after the lock is released, each followed by
// request_redraw() (raise_updated / raise_status_changed do both).
//
// Status changes go through a slot guard, so that the runner can hear when a connection
// brings the stream Live (the "reconnected" notice of account streams).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace vantrell::core::stream {

enum class StreamStatus : std::uint8_t {
  Empty = 0,  // nothing published yet
  Live = 1,   // connected and publishing
  Stale = 2,  // the data was live but the connection was lost (or went silent)
};

std::string_view to_string(StreamStatus status);

class StreamSlotBase {
 public:
  StreamSlotBase() = default;
  virtual ~StreamSlotBase();
  StreamSlotBase(const StreamSlotBase&) = delete;
  StreamSlotBase& operator=(const StreamSlotBase&) = delete;

  // Holds the slot's lock; status changes made through it take effect at once, and a change
  // into Live runs the slot's live listener once the lock is released.
  class BaseGuard {
   public:
    explicit BaseGuard(StreamSlotBase& slot);
    // Adopts a lock already taken on the slot's mutex.
    BaseGuard(StreamSlotBase& slot, std::unique_lock<std::mutex> held);
    BaseGuard(BaseGuard&& other) noexcept;
    BaseGuard& operator=(BaseGuard&&) = delete;
    BaseGuard(const BaseGuard&) = delete;
    BaseGuard& operator=(const BaseGuard&) = delete;
    ~BaseGuard();

    StreamStatus status() const { return slot_->status_; }
    void set_status(StreamStatus status);
    bool owns_lock() const { return lock_.owns_lock(); }
    // Releases the lock now (and runs the live listener when due).
    void unlock();

   protected:
    StreamSlotBase* slot_;
    std::unique_lock<std::mutex> lock_;
    bool became_live_ = false;
  };

  BaseGuard lock_base() { return BaseGuard(*this); }
  std::optional<BaseGuard> try_lock_base();

  // The status, read under the lock.
  StreamStatus status();

  // The runner's failure step: Live becomes Stale (the value stays); any other status is
  // left. Answers whether it changed.
  bool mark_stale();

  // Called (outside the lock, on the thread that made the change) whenever the status turns
  // Live from another status. One listener; a new one replaces the old, nullptr removes it.
  void set_live_listener(std::function<void()> listener);

 private:
  friend class BaseGuard;
  std::mutex mutex_;
  StreamStatus status_ = StreamStatus::Empty;
  std::shared_ptr<const std::function<void()>> live_listener_;  // guarded by mutex_
};

// The slot of a stream whose published value is a T (std::monostate for a status byte,
// std::optional<X> for a value that exists only once published).
template <class T>
class StreamSlot final : public StreamSlotBase {
 public:
  StreamSlot() = default;
  explicit StreamSlot(T value) : value_(std::move(value)) {}

  class Guard : public BaseGuard {
   public:
    explicit Guard(StreamSlot& slot) : BaseGuard(slot) {}
    Guard(BaseGuard&& locked, StreamSlot&) : BaseGuard(std::move(locked)) {}
    T& value() const { return static_cast<StreamSlot*>(slot_)->value_; }
    T* operator->() const { return &value(); }
    T& operator*() const { return value(); }
  };

  Guard lock() { return Guard(*this); }
  // The lock only if it is free now: the GUI never waits for a stream.
  std::optional<Guard> try_lock() {
    auto base = try_lock_base();
    if (!base) return std::nullopt;
    return std::optional<Guard>(std::in_place, std::move(*base), *this);
  }

 private:
  T value_{};
};

// The cells of any stream, whatever its slot holds: what the runner works on.
struct StreamCells {
  std::shared_ptr<std::atomic<bool>> status_changed;
  std::shared_ptr<std::atomic<std::uint64_t>> attempts;
  std::shared_ptr<std::atomic<bool>> updated;
  std::shared_ptr<StreamSlotBase> slot;

  // Sets `updated`, then raises the RedrawSignal.
  void raise_updated() const;
  // Sets `status_changed`, then raises the RedrawSignal.
  void raise_status_changed() const;
  // The runner's failure step in full: Live becomes Stale under the lock, then `updated` and
  // `status_changed` are raised, each followed by a redraw request.
  void mark_stale_and_notify() const;
};

template <class T>
struct StreamControl {
  std::shared_ptr<std::atomic<bool>> status_changed;
  std::shared_ptr<std::atomic<std::uint64_t>> attempts;
  std::shared_ptr<std::atomic<bool>> updated;
  std::shared_ptr<StreamSlot<T>> slot;

  StreamCells cells() const { return StreamCells{status_changed, attempts, updated, slot}; }
  void raise_updated() const { cells().raise_updated(); }
  void raise_status_changed() const { cells().raise_status_changed(); }
  StreamStatus status() const { return slot->status(); }

  // Reads and clears a flag in one atomic step.
  bool take_updated() const { return updated->exchange(false, std::memory_order_acq_rel); }
  bool take_status_changed() const {
    return status_changed->exchange(false, std::memory_order_acq_rel);
  }
};

// Fresh cells: status_changed true, attempts 0, updated false, slot Empty holding `initial`.
template <class T>
StreamControl<T> new_stream_control(T initial = T{}) {
  return StreamControl<T>{
      std::make_shared<std::atomic<bool>>(true),
      std::make_shared<std::atomic<std::uint64_t>>(0),
      std::make_shared<std::atomic<bool>>(false),
      std::make_shared<StreamSlot<T>>(std::move(initial)),
  };
}

// Sets the status under the slot's lock and, when it changed, raises `updated` and
// `status_changed` (each with a redraw request) after the unlock. Answers whether it changed.
bool set_stream_status(const StreamCells& cells, StreamStatus status);

}  // namespace vantrell::core::stream
