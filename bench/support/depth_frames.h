#pragma once
// The shared depth frames: the deterministic Binance-style depthUpdate frames that
// ../shared/bench/depth_frames.py writes (25 bids and 25 asks each around a book of about
// 10,000 levels), so a figure compares with other implementations on the same input.
//
// The script is the one CMake's VANTRELL_DEPTH_FRAMES_SCRIPT names (beside the checkout by
// default), or the one the environment variable of that name gives. The file lives in the
// benchmark's build folder. It is written by the script when missing
// and checked before use: a fresh short run of the script must match its first frames, and it
// must hold every frame whole; a file that fails is written again. The script writes to a
// temporary name that is renamed into place, so an interrupted run leaves nothing half
// written behind.
#include <simdjson.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#if !defined(VANTRELL_BENCH_BINARY_DIR) || !defined(VANTRELL_DEPTH_FRAMES_SCRIPT)
#error "vantrell_bench_uses_depth_frames() names the build folder and the frames' script"
#endif
// An exchange's own generator (vantrell_bench_uses_depth_frames(target SCRIPT ... NAME ...
// NESTED ...)) writes its wire form: its file name, the environment variable that may name
// another copy of it, and the object the levels sit in ("" for the top level).
#ifndef VANTRELL_DEPTH_FRAMES_NAME
#define VANTRELL_DEPTH_FRAMES_NAME "depth-frames"
#endif
#ifndef VANTRELL_DEPTH_FRAMES_SCRIPT_ENV
#define VANTRELL_DEPTH_FRAMES_SCRIPT_ENV "VANTRELL_DEPTH_FRAMES_SCRIPT"
#endif
#ifndef VANTRELL_DEPTH_FRAMES_NESTED
#define VANTRELL_DEPTH_FRAMES_NESTED ""
#endif

namespace vantrell::bench {

inline constexpr std::size_t kDepthFrameCount = 100000;

struct DepthFrames {
  // Every frame one after the other, each ended by '\n', with simdjson's padding after the
  // last, so any frame can be parsed in place.
  std::string text;
  std::vector<std::size_t> offsets;  // frame i is text[offsets[i], offsets[i + 1] - 1)
  std::vector<std::uint32_t> levels;  // bids + asks of frame i
  std::string error;                  // why the frames are not available

  std::size_t size() const { return levels.size(); }
  std::string_view frame(std::size_t i) const {
    return std::string_view(text).substr(offsets[i], offsets[i + 1] - offsets[i] - 1);
  }
  // The bytes from the frame's start to the end of the buffer (parsing in place needs them).
  std::size_t capacity(std::size_t i) const { return text.size() - offsets[i]; }
};

namespace detail {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return std::move(out).str();
}

inline bool run_script(std::size_t n, const std::filesystem::path& out) {
  // The environment can name the script for a checkout that is not beside the shared folder.
  const char* env = std::getenv(VANTRELL_DEPTH_FRAMES_SCRIPT_ENV);
  const std::string script = env && *env ? env : VANTRELL_DEPTH_FRAMES_SCRIPT;
  const std::filesystem::path tmp = out.string() + ".tmp";
  const std::string cmd = "python3 '" + script + "' " + std::to_string(n) + " '" + tmp.string() +
                          "' > /dev/null";
  if (std::system(cmd.c_str()) != 0) return false;
  std::error_code ec;
  std::filesystem::rename(tmp, out, ec);
  return !ec;
}

// True when `text` holds `n` whole lines and starts with `prefix`.
inline bool frames_check(const std::string& text, const std::string& prefix, std::size_t n) {
  if (prefix.empty() || text.compare(0, prefix.size(), prefix) != 0) return false;
  if (text.empty() || text.back() != '\n') return false;
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines == n;
}

}  // namespace detail

inline const DepthFrames& depth_frames() {
  static const DepthFrames frames = [] {
    DepthFrames out;
    const std::filesystem::path dir(VANTRELL_BENCH_BINARY_DIR);
    const std::string name = VANTRELL_DEPTH_FRAMES_NAME;
    const auto path = dir / (name + "-" + std::to_string(kDepthFrameCount) + ".jsonl");
    const auto probe = dir / (name + "-probe.jsonl");
    if (!detail::run_script(50, probe)) {
      out.error = "depth frames not available (python3 and the script " VANTRELL_DEPTH_FRAMES_SCRIPT ", or VANTRELL_DEPTH_FRAMES_SCRIPT)";
      return out;
    }
    const std::string prefix = detail::read_file(probe);
    std::string text = detail::read_file(path);
    if (!detail::frames_check(text, prefix, kDepthFrameCount)) {
      if (!detail::run_script(kDepthFrameCount, path)) {
        out.error = "depth frames could not be written";
        return out;
      }
      text = detail::read_file(path);
      if (!detail::frames_check(text, prefix, kDepthFrameCount)) {
        out.error = "depth frames written do not check";
        return out;
      }
    }
    out.text = std::move(text);
    out.offsets.reserve(kDepthFrameCount + 1);
    out.offsets.push_back(0);
    for (std::size_t i = 0; i < out.text.size(); ++i) {
      if (out.text[i] == '\n') out.offsets.push_back(i + 1);
    }
    out.text.append(simdjson::SIMDJSON_PADDING, ' ');
    // Levels counted from the frames themselves.
    simdjson::ondemand::parser parser;
    out.levels.reserve(kDepthFrameCount);
    for (std::size_t i = 0; i + 1 < out.offsets.size(); ++i) {
      auto doc = parser.iterate(out.text.data() + out.offsets[i], out.frame(i).size(),
                                out.capacity(i));
      std::size_t b = 0, a = 0;
      simdjson::ondemand::array bids, asks;
      simdjson::ondemand::object levels_in;
      constexpr std::string_view nested = VANTRELL_DEPTH_FRAMES_NESTED;
      bool failed = false;
      if (nested.empty()) {
        failed = doc.get_object().get(levels_in) != simdjson::SUCCESS;
      } else {
        failed = doc[nested].get_object().get(levels_in) != simdjson::SUCCESS;
      }
      if (failed || levels_in["b"].get_array().get(bids) || bids.count_elements().get(b) ||
          levels_in["a"].get_array().get(asks) || asks.count_elements().get(a)) {
        out.error = "frame " + std::to_string(i) + " does not read";
        return out;
      }
      out.levels.push_back(static_cast<std::uint32_t>(a + b));
    }
    return out;
  }();
  return frames;
}

}  // namespace vantrell::bench
