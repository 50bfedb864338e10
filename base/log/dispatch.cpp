// Spans, subscribers and the path of one event from the logging statement to the layers.
#include <algorithm>
#include <atomic>
#include <exception>

#include "base/log/log.h"

namespace vantrell::log {
namespace {

std::atomic<std::uint64_t> g_next_subscriber_id{1};
std::atomic<Subscriber*> g_global{nullptr};
std::atomic<bool> g_installed{false};
thread_local Subscriber* tl_scoped = nullptr;
thread_local std::vector<std::shared_ptr<SpanData>> tl_entered;

}  // namespace

std::uint64_t log_thread_id() {
  static std::atomic<std::uint64_t> next{1};
  thread_local const std::uint64_t id = next.fetch_add(1, std::memory_order_relaxed);
  return id;
}

// ---- clock ----

std::chrono::system_clock::time_point LogClock::wall_now() const {
  return wall ? wall() : std::chrono::system_clock::now();
}

std::chrono::steady_clock::time_point LogClock::steady_now() const {
  return steady ? steady() : std::chrono::steady_clock::now();
}

// ---- spans ----

SpanData::SpanData(const Callsite& callsite, std::shared_ptr<SpanData> parent,
                   std::vector<LogField> fields, std::shared_ptr<Subscriber> subscriber)
    : callsite_(callsite),
      parent_(std::move(parent)),
      subscriber_(std::move(subscriber)),
      fields_(std::move(fields)) {
  created_ = subscriber_->clock().steady_now();
}

SpanData::~SpanData() {
  try {
    auto now = subscriber_->clock().steady_now();
    std::chrono::nanoseconds busy;
    {
      std::lock_guard lock(mutex_);
      busy = busy_;
      if (entered_ > 0) busy += now - last_enter_;
    }
    auto total = std::chrono::duration_cast<std::chrono::nanoseconds>(now - created_);
    auto idle = std::max(std::chrono::nanoseconds{0}, total - busy);
    subscriber_->dispatch_span(SpanEvent{
        SpanEventKind::Close, *this, subscriber_->clock().wall_now(), log_thread_id(), busy, idle});
  } catch (...) {
    // A closing span must never throw out of a destructor.
  }
}

std::vector<LogField> SpanData::fields() const {
  std::lock_guard lock(mutex_);
  return fields_;
}

void SpanData::record(std::vector<LogField> fields) {
  std::lock_guard lock(mutex_);
  for (auto& f : fields) {
    auto it = std::find_if(fields_.begin(), fields_.end(),
                           [&](const LogField& g) { return g.name == f.name; });
    if (it != fields_.end()) {
      it->value = std::move(f.value);
    } else {
      fields_.push_back(std::move(f));
    }
  }
}

void SpanData::on_enter() {
  auto now = subscriber_->clock().steady_now();
  std::lock_guard lock(mutex_);
  if (entered_++ == 0) last_enter_ = now;
}

void SpanData::on_exit() {
  auto now = subscriber_->clock().steady_now();
  std::lock_guard lock(mutex_);
  if (entered_ > 0 && --entered_ == 0) busy_ += now - last_enter_;
}

std::vector<const SpanData*> span_chain(const SpanData* innermost) {
  std::vector<const SpanData*> chain;
  for (const SpanData* s = innermost; s != nullptr; s = s->parent()) chain.push_back(s);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

const SpanData* current_span_data() {
  return tl_entered.empty() ? nullptr : tl_entered.back().get();
}

namespace detail {

Span make_span_from(const Callsite& callsite, std::vector<LogField> fields) {
  Subscriber* s = current_subscriber();
  if (s == nullptr) return Span();
  std::shared_ptr<SpanData> parent = tl_entered.empty() ? nullptr : tl_entered.back();
  auto data = std::make_shared<SpanData>(callsite, std::move(parent), std::move(fields),
                                         s->shared_from_this());
  s->dispatch_span(SpanEvent{SpanEventKind::New, *data, s->clock().wall_now(), log_thread_id()});
  return Span(std::move(data));
}

std::string format_message(std::string_view format, fmt::format_args args) {
  try {
    return fmt::vformat(format, args);
  } catch (const std::exception& e) {
    return fmt::format("{} <format error: {}>", format, e.what());
  }
}

std::string unescape_braces(std::string_view format) {
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    out.push_back(format[i]);
    if ((format[i] == '{' || format[i] == '}') && i + 1 < format.size() &&
        format[i + 1] == format[i]) {
      ++i;
    }
  }
  return out;
}

}  // namespace detail

// ---- subscriber ----

Subscriber::Subscriber(EnvFilter filter, LogClock clock)
    : filter_(std::move(filter)),
      clock_(std::move(clock)),
      id_(g_next_subscriber_id.fetch_add(1, std::memory_order_relaxed)) {}

Subscriber& Subscriber::add_layer(std::unique_ptr<Layer> layer) {
  layers_.push_back(std::move(layer));
  return *this;
}

bool Subscriber::enabled(const Callsite& callsite) const {
  if (!admits(filter_.max_level(), callsite.level)) return false;
  std::uint64_t word = callsite.interest.load(std::memory_order_relaxed);
  LevelFilter level;
  if ((word >> 8) == id_) {
    level = static_cast<LevelFilter>(word & 0xff);
  } else {
    level = filter_.static_level(callsite.target);
    callsite.interest.store((id_ << 8) | static_cast<std::uint64_t>(level),
                            std::memory_order_relaxed);
  }
  if (admits(level, callsite.level)) return true;
  return filter_.has_dynamic() &&
         filter_.dynamic_admits(callsite.level, callsite.target, current_span_data());
}

bool Subscriber::enabled(LogLevel level, std::string_view target) const {
  if (!admits(filter_.max_level(), level)) return false;
  return filter_.admits(level, target, current_span_data());
}

void Subscriber::dispatch_event(const Event& event) const {
  for (const auto& layer : layers_) {
    try {
      layer->on_event(event);
    } catch (...) {
      // An output that fails loses this line only.
    }
  }
}

void Subscriber::dispatch_span(const SpanEvent& event) const {
  for (const auto& layer : layers_) {
    try {
      layer->on_span(event);
    } catch (...) {
    }
  }
}

void Subscriber::flush() const {
  for (const auto& layer : layers_) layer->flush();
}

Subscriber* current_subscriber() {
  return tl_scoped != nullptr ? tl_scoped : g_global.load(std::memory_order_acquire);
}

std::expected<void, std::string> install_global_subscriber(std::shared_ptr<Subscriber> subscriber) {
  if (!subscriber) return std::unexpected(std::string("no subscriber given"));
  if (g_installed.exchange(true)) {
    return std::unexpected(std::string("a global log subscriber is already installed"));
  }
  // Held for the life of the process: spans and other threads may use it up to the end.
  auto* keep = new std::shared_ptr<Subscriber>(std::move(subscriber));
  g_global.store(keep->get(), std::memory_order_release);
  return {};
}

void flush_logs() {
  if (Subscriber* s = current_subscriber()) s->flush();
}

ScopedSubscriber::ScopedSubscriber(std::shared_ptr<Subscriber> subscriber, Scope scope)
    : subscriber_(std::move(subscriber)), scope_(scope) {
  if (scope_ == Scope::ThisThread) {
    previous_ = tl_scoped;
    tl_scoped = subscriber_.get();
  } else {
    previous_ = g_global.exchange(subscriber_.get(), std::memory_order_acq_rel);
  }
}

ScopedSubscriber::~ScopedSubscriber() {
  if (scope_ == Scope::ThisThread) {
    tl_scoped = previous_;
  } else {
    g_global.store(previous_, std::memory_order_release);
  }
}

void dispatch(const Callsite& callsite, std::string_view message,
              std::span<const LogField> fields) {
  dispatch_dynamic(callsite.level, callsite.target, callsite.file, callsite.line, message, fields);
}

void dispatch_dynamic(LogLevel level, std::string_view target, std::string_view file,
                      std::uint32_t line, std::string_view message,
                      std::span<const LogField> fields) {
  const Subscriber* s = current_subscriber();
  if (s == nullptr) return;
  Event event{level,
              target,
              file,
              line,
              message,
              fields,
              s->clock().wall_now(),
              log_thread_id(),
              current_span_data()};
  s->dispatch_event(event);
}

}  // namespace vantrell::log

namespace vantrell {

Span Span::current() {
  return log::tl_entered.empty() ? Span() : Span(log::tl_entered.back());
}

EnteredSpan::EnteredSpan(std::shared_ptr<log::SpanData> data) : data_(std::move(data)) {
  if (!data_) return;
  log::tl_entered.push_back(data_);
  data_->on_enter();
}

EnteredSpan::~EnteredSpan() {
  exit();
}

EnteredSpan& EnteredSpan::operator=(EnteredSpan&& other) noexcept {
  if (this != &other) {
    exit();
    data_ = std::move(other.data_);
  }
  return *this;
}

void EnteredSpan::exit() {
  if (!data_) return;
  auto& stack = log::tl_entered;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (*it == data_) {
      stack.erase(std::next(it).base());
      break;
    }
  }
  data_->on_exit();
  data_.reset();
}

}  // namespace vantrell
