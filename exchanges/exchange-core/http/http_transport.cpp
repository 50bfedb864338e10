#include "exchanges/exchange-core/http/http_transport.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <boost/asio/associated_cancellation_slot.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/bind_executor.hpp>
#include <boost/asio/execution/outstanding_work.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/prefer.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace vantrell::exchange_core {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// ---- small helpers ----

std::string_view http_method_name(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Put:
      return "PUT";
    case HttpMethod::Delete:
      return "DELETE";
    case HttpMethod::Patch:
      return "PATCH";
    case HttpMethod::Head:
      return "HEAD";
    case HttpMethod::Options:
      return "OPTIONS";
  }
  return "GET";
}

namespace {

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

std::string base64(std::string_view data) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  auto byte = [&](std::size_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(data[k])); };
  for (; i + 2 < data.size(); i += 3) {
    const uint32_t v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  if (i + 1 == data.size()) {
    const uint32_t v = byte(i) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == data.size()) {
    const uint32_t v = (byte(i) << 16) | (byte(i + 1) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Parsed parts of a request URL.
struct UrlParts {
  std::string scheme;    // lower case
  std::string display;   // scheme://host[:port]/path, without user info, query and fragment
  std::string host_key;  // scheme://host:port
};

struct UrlHandle {
  CURLU* h = curl_url();
  ~UrlHandle() { curl_url_cleanup(h); }
  std::string get(CURLUPart part, unsigned flags = 0) const {
    char* out = nullptr;
    if (curl_url_get(h, part, &out, flags) != CURLUE_OK || out == nullptr) return {};
    std::string s(out);
    curl_free(out);
    return s;
  }
};

std::expected<UrlParts, std::string> parse_url(const std::string& url) {
  UrlHandle u;
  if (const CURLUcode rc = curl_url_set(u.h, CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK) {
    return std::unexpected(std::string(curl_url_strerror(rc)));
  }
  UrlParts p;
  p.scheme = lower(u.get(CURLUPART_SCHEME));
  const std::string host = u.get(CURLUPART_HOST);
  if (host.empty()) return std::unexpected(std::string("No host part in the URL"));
  const std::string port = u.get(CURLUPART_PORT);
  const std::string path = u.get(CURLUPART_PATH);
  p.display = p.scheme + "://" + host + (port.empty() ? "" : ":" + port) + path;
  p.host_key = p.scheme + "://" + host + ":" + u.get(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  return p;
}

// The URL as error texts show it: without user info, query and fragment.
std::string display_url(const std::string& url) {
  if (auto p = parse_url(url)) return p->display;
  // Not a URL curl accepts: still never show what follows '?' or '#'.
  return url.substr(0, url.find_first_of("?#"));
}

std::expected<std::string, std::string> normalize_proxy_url(std::string_view text) {
  std::string url(trim(text));
  if (url.find("://") == std::string::npos) url = "http://" + url;
  const auto sep = url.find("://");
  const std::string scheme = lower(url.substr(0, sep));
  static const std::set<std::string> kSchemes = {"http",    "https",  "socks4",
                                                 "socks4a", "socks5", "socks5h"};
  if (!kSchemes.contains(scheme)) return std::unexpected("unsupported proxy scheme " + scheme);
  std::string authority = url.substr(sep + 3);
  authority = authority.substr(0, authority.find('/'));
  const auto at = authority.rfind('@');
  const std::string hostport = at == std::string::npos ? authority : authority.substr(at + 1);
  if (hostport.empty()) return std::unexpected(std::string("empty proxy host"));
  bool has_port;
  if (hostport.front() == '[') {
    const auto close = hostport.find(']');
    if (close == std::string::npos) return std::unexpected(std::string("invalid proxy host"));
    has_port = close + 1 < hostport.size() && hostport[close + 1] == ':';
  } else {
    has_port = hostport.find(':') != std::string::npos;
  }
  if (!has_port) {
    authority += scheme == "http" ? ":80" : scheme == "https" ? ":443" : ":1080";
  }
  return scheme + "://" + authority;
}

}  // namespace

std::optional<std::string_view> find_http_header(const HttpHeaders& headers,
                                                 std::string_view name) {
  for (const auto& [n, v] : headers) {
    if (iequals(n, name)) return std::string_view(v);
  }
  return std::nullopt;
}

// ---- errors ----

HttpTransportError::HttpTransportError(Kind kind, std::string url, std::string detail, bool connect,
                                       bool timeout)
    : kind_(kind),
      url_(std::move(url)),
      detail_{std::move(detail)},
      connect_(connect),
      timeout_(timeout) {}

std::string_view http_transport_error_kind_name(HttpTransportError::Kind kind) {
  switch (kind) {
    case HttpTransportError::Kind::Builder:
      return "Builder";
    case HttpTransportError::Kind::Request:
      return "Request";
    case HttpTransportError::Kind::Body:
      return "Body";
    case HttpTransportError::Kind::Redirect:
      return "Redirect";
    case HttpTransportError::Kind::Cancelled:
      return "Cancelled";
  }
  return "Request";
}

std::string HttpTransportError::to_string() const {
  std::string_view what;
  switch (kind_) {
    case Kind::Builder:
      what = "builder error";
      break;
    case Kind::Request:
      what = "error sending request";
      break;
    case Kind::Body:
      what = "error reading response body";
      break;
    case Kind::Redirect:
      what = "error following redirect";
      break;
    case Kind::Cancelled:
      what = "request cancelled";
      break;
  }
  if (url_.empty()) return std::string(what);
  return fmt::format("{} for url ({})", what, url_);
}

std::string HttpTransportError::debug_string() const {
  return fmt::format(
      "HttpTransportError {{ kind: {}, url: \"{}\", detail: \"{}\", connect: {}, timeout: {} }}",
      http_transport_error_kind_name(kind_), url_, detail_.message, connect_, timeout_);
}

// ---- settings ----

HttpClientSettings HttpClientSettings::shared_direct() {
  HttpClientSettings s;
  s.connect_timeout = std::chrono::seconds(5);
  s.request_timeout = std::chrono::seconds(30);
  s.max_idle_per_host = 16;
  s.idle_timeout = std::chrono::seconds(600);
  s.tcp_nodelay = true;
  s.https_only = true;
  s.use_system_proxy = true;
  return s;
}

HttpClientSettings HttpClientSettings::for_proxy(HttpProxy proxy) {
  HttpClientSettings s;
  s.proxy = std::move(proxy);
  s.request_timeout = std::chrono::seconds(30);
  return s;
}

// ---- the client ----

namespace {

struct SocketEntry {
  explicit SocketEntry(tcp::socket s) : socket(std::move(s)) {}
  tcp::socket socket;
  int what = 0;       // CURL_POLL_* that curl wants
  bool owned = true;  // opened through our open-socket callback (else curl's own descriptor)
  bool reading = false;
  bool writing = false;
  bool closed = false;
};

// The awaiting side's completion handler, type-erased. It completes on the handler's own
// executor and keeps that executor busy until then.
struct Completion {
  virtual ~Completion() = default;
  virtual void post(HttpClient::Result result) = 0;
};

template <typename Handler>
struct CompletionOf final : Completion {
  CompletionOf(Handler h, asio::any_io_executor w) : handler(std::move(h)), work(std::move(w)) {}
  void post(HttpClient::Result result) override {
    auto ex = work;
    asio::post(ex, [h = std::move(handler), r = std::move(result), w = std::move(work)]() mutable {
      asio::get_associated_cancellation_slot(h).clear();
      std::move(h)(std::move(r));
    });
  }
  Handler handler;
  asio::any_io_executor work;
};

struct Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  curl_slist* proxy_headers = nullptr;
  std::string url;  // as shown in error texts
  std::optional<std::string> body;
  HttpResponse response;
  bool head_received = false;
  std::array<char, CURL_ERROR_SIZE> error{};
  std::unique_ptr<Completion> completion;

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
    if (proxy_headers) curl_slist_free_all(proxy_headers);
  }
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  t->response.body.append(data, size * count);
  return size * count;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // A new response begins (an interim 1xx or a redirect came before it).
    t->response.headers.clear();
    t->head_received = false;
    const auto sp = line.find(' ');
    t->response.status =
        sp == std::string_view::npos ? 0 : static_cast<uint16_t>(std::atoi(line.data() + sp + 1));
    return line.size();
  }
  if (trim(line).empty()) {
    if (t->response.status >= 200) t->head_received = true;
    return line.size();
  }
  const auto colon = line.find(':');
  if (colon != std::string_view::npos) {
    t->response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                     std::string(trim(line.substr(colon + 1))));
  }
  return line.size();
}

bool is_connect_failure(CURLcode rc) {
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_PROXY:
      return true;
    default:
      return false;
  }
}

}  // namespace

struct HttpClient::Impl : std::enable_shared_from_this<HttpClient::Impl> {
  HttpClientSettings settings;
  std::string proxy_url;  // normalised explicit proxy, or empty
  asio::strand<asio::any_io_executor> strand;
  asio::steady_timer timer;
  CURLM* multi = nullptr;
  std::map<curl_socket_t, std::shared_ptr<SocketEntry>> sockets;
  std::map<uint64_t, std::unique_ptr<Transfer>> transfers;
  std::atomic<uint64_t> next_id{1};
  std::set<std::string> hosts;
  std::atomic<std::size_t> opened{0};

  Impl(asio::any_io_executor ex, HttpClientSettings s)
      : settings(std::move(s)), strand(asio::make_strand(ex)), timer(strand) {
    multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::socket_callback);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::timer_callback);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    if (settings.http2) curl_multi_setopt(multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
  }

  ~Impl() {
    // Only reached with no request awaiting (each one holds the client), except when the
    // runtime itself is torn down: drop what is left without completing it.
    for (auto& [id, t] : transfers) curl_multi_remove_handle(multi, t->easy);
    transfers.clear();
    curl_multi_cleanup(multi);  // closes pooled connections through close_socket
    for (auto& [fd, e] : sockets) {
      boost::system::error_code ec;
      e->closed = true;
      if (e->owned) {
        e->socket.close(ec);
      } else {
        e->socket.release(ec);
      }
    }
  }

  // -- curl callbacks (called only from inside curl calls made on the strand) --

  static int socket_callback(CURL*, curl_socket_t fd, int what, void* user, void*) {
    static_cast<Impl*>(user)->on_socket(fd, what);
    return 0;
  }

  static int timer_callback(CURLM*, long timeout_ms, void* user) {
    static_cast<Impl*>(user)->on_timer(timeout_ms);
    return 0;
  }

  static curl_socket_t open_socket(void* user, curlsocktype purpose, curl_sockaddr* addr) {
    auto* self = static_cast<Impl*>(user);
    if (purpose != CURLSOCKTYPE_IPCXN || (addr->family != AF_INET && addr->family != AF_INET6)) {
      return CURL_SOCKET_BAD;
    }
    auto entry = std::make_shared<SocketEntry>(tcp::socket(self->strand));
    boost::system::error_code ec;
    entry->socket.open(addr->family == AF_INET ? tcp::v4() : tcp::v6(), ec);
    if (ec) return CURL_SOCKET_BAD;
    const curl_socket_t fd = entry->socket.native_handle();
    self->sockets[fd] = std::move(entry);
    ++self->opened;
    return fd;
  }

  static int close_socket(void* user, curl_socket_t fd) {
    auto* self = static_cast<Impl*>(user);
    auto it = self->sockets.find(fd);
    if (it == self->sockets.end()) return ::close(fd);
    auto entry = it->second;
    self->sockets.erase(it);
    entry->closed = true;
    entry->what = 0;
    boost::system::error_code ec;
    entry->socket.close(ec);
    return 0;
  }

  void on_socket(curl_socket_t fd, int what) {
    auto it = sockets.find(fd);
    std::shared_ptr<SocketEntry> entry;
    if (it == sockets.end()) {
      if (what == CURL_POLL_REMOVE) return;
      // A descriptor curl opened itself (its resolver's wake-up pipe): watch it, never own it.
      entry = std::make_shared<SocketEntry>(tcp::socket(strand));
      entry->owned = false;
      boost::system::error_code ec;
      entry->socket.assign(tcp::v4(), fd, ec);
      if (ec) return;
      sockets[fd] = entry;
    } else {
      entry = it->second;
    }
    if (what == CURL_POLL_REMOVE) {
      entry->what = 0;
      boost::system::error_code ec;
      entry->socket.cancel(ec);
      if (!entry->owned) {
        entry->closed = true;
        entry->socket.release(ec);
        sockets.erase(fd);
      }
      return;
    }
    entry->what = what;
    arm(entry, fd);
  }

  void arm(const std::shared_ptr<SocketEntry>& entry, curl_socket_t fd) {
    if (entry->closed) return;
    std::weak_ptr<Impl> weak = shared_from_this();
    if ((entry->what & CURL_POLL_IN) && !entry->reading) {
      entry->reading = true;
      entry->socket.async_wait(
          tcp::socket::wait_read,
          asio::bind_executor(strand, [weak, entry, fd](boost::system::error_code ec) {
            if (auto self = weak.lock()) self->on_ready(entry, fd, CURL_POLL_IN, ec);
          }));
    }
    if ((entry->what & CURL_POLL_OUT) && !entry->writing) {
      entry->writing = true;
      entry->socket.async_wait(
          tcp::socket::wait_write,
          asio::bind_executor(strand, [weak, entry, fd](boost::system::error_code ec) {
            if (auto self = weak.lock()) self->on_ready(entry, fd, CURL_POLL_OUT, ec);
          }));
    }
  }

  void on_ready(const std::shared_ptr<SocketEntry>& entry, curl_socket_t fd, int direction,
                boost::system::error_code ec) {
    (direction == CURL_POLL_IN ? entry->reading : entry->writing) = false;
    if (entry->closed) return;
    if (ec == asio::error::operation_aborted || !(entry->what & direction)) {
      arm(entry, fd);
      return;
    }
    const int flags =
        ec ? CURL_CSELECT_ERR : (direction == CURL_POLL_IN ? CURL_CSELECT_IN : CURL_CSELECT_OUT);
    int running = 0;
    curl_multi_socket_action(multi, fd, flags, &running);
    drain_finished();
    if (!ec) arm(entry, fd);
  }

  void on_timer(long timeout_ms) {
    if (timeout_ms < 0) {
      timer.cancel();
      return;
    }
    timer.expires_after(std::chrono::milliseconds(timeout_ms));
    std::weak_ptr<Impl> weak = shared_from_this();
    timer.async_wait(asio::bind_executor(strand, [weak](boost::system::error_code ec) {
      if (ec) return;
      auto self = weak.lock();
      if (!self) return;
      int running = 0;
      curl_multi_socket_action(self->multi, CURL_SOCKET_TIMEOUT, 0, &running);
      self->drain_finished();
    }));
  }

  // -- transfers --

  void drain_finished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      const CURLcode rc = msg->data.result;
      if (!raw) continue;
      auto it = transfers.find(raw->id);
      if (it == transfers.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      transfers.erase(it);
      curl_multi_remove_handle(multi, t->easy);
      Result result = outcome(*t, rc);
      complete(std::move(t), std::move(result));
    }
  }

  Result outcome(Transfer& t, CURLcode rc) {
    if (rc == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      t.response.status = static_cast<uint16_t>(status);
      return std::move(t.response);
    }
    std::string detail =
        t.error[0] != '\0' ? std::string(t.error.data()) : std::string(curl_easy_strerror(rc));
    const bool timeout = rc == CURLE_OPERATION_TIMEDOUT;
    curl_off_t pretransfer = 0;
    curl_easy_getinfo(t.easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    long tunnel_status = 0;  // a proxy's answer to CONNECT
    curl_easy_getinfo(t.easy, CURLINFO_HTTP_CONNECTCODE, &tunnel_status);
    const bool connect = is_connect_failure(rc) || (timeout && pretransfer == 0) ||
                         (tunnel_status != 0 && tunnel_status / 100 != 2);
    HttpTransportError::Kind kind = HttpTransportError::Kind::Request;
    if (rc == CURLE_TOO_MANY_REDIRECTS) {
      kind = HttpTransportError::Kind::Redirect;
    } else if (rc == CURLE_URL_MALFORMAT || rc == CURLE_UNSUPPORTED_PROTOCOL) {
      kind = HttpTransportError::Kind::Builder;
    } else if (t.head_received) {
      kind = HttpTransportError::Kind::Body;
    }
    return std::unexpected(HttpTransportError(kind, t.url, std::move(detail), connect, timeout));
  }

  void complete(std::unique_ptr<Transfer> t, Result result) {
    auto completion = std::move(t->completion);
    t.reset();
    completion->post(std::move(result));
  }

  template <typename Handler>
  void initiate(Handler&& handler, HttpRequest request) {
    auto t = std::make_unique<Transfer>();
    asio::any_io_executor work = asio::prefer(asio::get_associated_executor(handler, strand),
                                              asio::execution::outstanding_work.tracked);
    auto slot = asio::get_associated_cancellation_slot(handler);
    using H = std::decay_t<Handler>;
    t->completion =
        std::make_unique<CompletionOf<H>>(std::forward<Handler>(handler), std::move(work));
    t->url = display_url(request.url);
    t->id = next_id.fetch_add(1);
    const uint64_t id = t->id;
    asio::post(strand, [self = shared_from_this(), t = std::move(t),
                        request = std::move(request)]() mutable {
      self->start(std::move(t), std::move(request));
    });
    // The slot is connected here, in the awaiting side's context, as Asio requires; the
    // cancellation itself runs on the strand, after the start posted above.
    if (slot.is_connected()) {
      std::weak_ptr<Impl> weak = shared_from_this();
      slot.assign([weak, strand_copy = strand, id](asio::cancellation_type) {
        asio::post(strand_copy, [weak, id] {
          if (auto self = weak.lock()) self->cancel(id);
        });
      });
    }
  }

  void start(std::unique_ptr<Transfer> t, HttpRequest request) {
    auto fail = [&](std::string detail) {
      Result result = std::unexpected(
          HttpTransportError(HttpTransportError::Kind::Builder, t->url, std::move(detail)));
      complete(std::move(t), std::move(result));
    };
    auto parts = parse_url(request.url);
    if (!parts) return fail(parts.error());
    if (parts->scheme != "http" && parts->scheme != "https") {
      return fail("URL scheme is not allowed");
    }
    if (settings.https_only && parts->scheme != "https") return fail("URL scheme is not allowed");
    if (hosts.insert(parts->host_key).second && settings.max_idle_per_host > 0) {
      curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS,
                        static_cast<long>(settings.max_idle_per_host * hosts.size()));
    }

    t->easy = curl_easy_init();
    if (!t->easy) return fail("could not create a transfer");
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error.data());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &Impl::open_socket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &Impl::close_socket);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION,
                     settings.http2 ? CURL_HTTP_VERSION_2TLS : CURL_HTTP_VERSION_1_1);
    if (settings.http2) curl_easy_setopt(e, CURLOPT_PIPEWAIT, 1L);
    if (settings.connect_timeout) {
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                       static_cast<long>(settings.connect_timeout->count()));
    }
    if (settings.request_timeout) {
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.request_timeout->count()));
    }
    curl_easy_setopt(e, CURLOPT_TCP_NODELAY, settings.tcp_nodelay ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXAGE_CONN, static_cast<long>(settings.idle_timeout.count()));
    const char* protocols = settings.https_only ? "https" : "http,https";
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, settings.follow_redirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, settings.max_redirects);
    if (!settings.ca_file.empty()) {
      curl_easy_setopt(e, CURLOPT_CAINFO, settings.ca_file.c_str());
      curl_easy_setopt(e, CURLOPT_PROXY_CAINFO, settings.ca_file.c_str());
    }

    if (settings.proxy) {
      curl_easy_setopt(e, CURLOPT_PROXY, proxy_url.c_str());
      const bool http_proxy = proxy_url.starts_with("http");
      if (http_proxy) curl_easy_setopt(e, CURLOPT_HTTPPROXYTUNNEL, 1L);
      if (const auto& creds = settings.proxy->credentials) {
        if (http_proxy) {
          const std::string line =
              "Proxy-Authorization: Basic " + base64(creds->first + ":" + creds->second);
          t->proxy_headers = curl_slist_append(nullptr, line.c_str());
          curl_easy_setopt(e, CURLOPT_PROXYHEADER, t->proxy_headers);
          curl_easy_setopt(e, CURLOPT_HEADEROPT, CURLHEADER_SEPARATE);
        } else if (!creds->first.empty()) {
          curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, creds->first.c_str());
          curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, creds->second.c_str());
        }
      }
    } else if (!settings.use_system_proxy) {
      curl_easy_setopt(e, CURLOPT_PROXY, "");  // ignore the environment too
    }

    // Method and body.
    const HttpMethod m = request.method;
    if (m == HttpMethod::Head) {
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (m == HttpMethod::Post || request.body) {
      t->body = request.body.value_or(std::string());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body->size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body->data());
      if (m != HttpMethod::Post) {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, std::string(http_method_name(m)).c_str());
      }
    } else if (m != HttpMethod::Get) {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, std::string(http_method_name(m)).c_str());
    }

    // Headers: the caller's, in order; curl's own Content-Type and Expect are suppressed.
    bool has_content_type = false;
    bool has_expect = false;
    for (const auto& [name, value] : request.headers) {
      if (iequals(name, "Content-Type")) has_content_type = true;
      if (iequals(name, "Expect")) has_expect = true;
      // "Name;" sends a header with an empty value; "Name:" would remove it.
      const std::string line = value.empty() ? name + ";" : name + ": " + value;
      t->headers = curl_slist_append(t->headers, line.c_str());
    }
    if (t->body && !has_content_type) t->headers = curl_slist_append(t->headers, "Content-Type:");
    if (!has_expect) t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    const uint64_t id = t->id;
    CURL* easy = t->easy;
    transfers.emplace(id, std::move(t));
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      auto node = transfers.extract(id);
      auto& failed = node.mapped();
      const std::string url = failed->url;
      complete(std::move(failed),
               std::unexpected(HttpTransportError(HttpTransportError::Kind::Builder, url,
                                                  "could not start the transfer")));
    }
  }

  void cancel(uint64_t id) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers.erase(it);
    curl_multi_remove_handle(multi, t->easy);
    const std::string url = t->url;
    complete(std::move(t),
             std::unexpected(HttpTransportError(HttpTransportError::Kind::Cancelled, url, "")));
    drain_finished();
  }
};

std::expected<HttpClient, HttpTransportError> HttpClient::create(asio::any_io_executor executor,
                                                                 HttpClientSettings settings) {
  global_init();
  std::string proxy_url;
  if (settings.proxy) {
    auto normalized = normalize_proxy_url(settings.proxy->url);
    if (!normalized) {
      return std::unexpected(
          HttpTransportError(HttpTransportError::Kind::Builder, "", std::move(normalized.error())));
    }
    proxy_url = std::move(*normalized);
  }
  auto impl = std::make_shared<Impl>(std::move(executor), std::move(settings));
  if (!impl->multi) {
    return std::unexpected(HttpTransportError(HttpTransportError::Kind::Builder, "",
                                              "could not create the connection pool"));
  }
  impl->proxy_url = std::move(proxy_url);
  return HttpClient(std::move(impl));
}

asio::awaitable<HttpClient::Result> HttpClient::send(HttpRequest request) const {
  return send_with(impl_, std::move(request));
}

// Starts a request for `async_initiate`. It holds only pointers into the awaiting frame:
// GCC 12 loses track of non-trivial initiation objects and arguments that Asio's awaitable
// initiation copies into its own coroutine, so nothing with a destructor is handed over.
struct HttpClient::StartRequest {
  Impl* impl;
  HttpRequest* request;
  template <typename Handler>
  void operator()(Handler&& handler) const {
    impl->initiate(std::forward<Handler>(handler), std::move(*request));
  }
};

asio::awaitable<HttpClient::Result> HttpClient::send_with(std::shared_ptr<Impl> impl,
                                                          HttpRequest request) {
  std::string url = display_url(request.url);
  std::optional<Result> result;
  try {
    result.emplace(co_await asio::async_initiate<const asio::use_awaitable_t<>&, void(Result)>(
        StartRequest{impl.get(), &request}, asio::use_awaitable));
  } catch (const boost::system::system_error& e) {
    // The awaiting coroutine was cancelled before the request could start.
    result.emplace(std::unexpected(HttpTransportError(HttpTransportError::Kind::Cancelled,
                                                      std::move(url), e.code().message())));
  }
  co_return std::move(*result);
}

const HttpClientSettings& HttpClient::settings() const {
  return impl_->settings;
}

std::size_t HttpClient::connections_opened() const {
  return impl_->opened.load();
}

}  // namespace vantrell::exchange_core
