#pragma once
// The update service's manifest ("/manifest.json"): the newest version and, per platform
// build, the file with its digest and signature.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/serde/codecs/date_time.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"

namespace vantrell::core::records {

struct TargetInfo {
  std::string file;
  std::string sha256;
  std::string signature_b64;
  friend bool operator==(const TargetInfo&, const TargetInfo&) = default;
};
BOOST_DESCRIBE_STRUCT(TargetInfo, (), (file, sha256, signature_b64))
inline void serde_record(serde::RecordBuilder<TargetInfo>& r) {
  r.name("TargetInfo");
}

struct Manifest {
  std::string version;
  DateTime released_at;
  std::unordered_map<std::string, TargetInfo> targets;
  std::optional<std::string> notes;
  friend bool operator==(const Manifest&, const Manifest&) = default;
};
BOOST_DESCRIBE_STRUCT(Manifest, (), (version, released_at, targets, notes))
inline void serde_record(serde::RecordBuilder<Manifest>& r) {
  r.name("Manifest");
  r.field(&Manifest::notes).defaulted();
}

// The target's file name, when it is a plain name that may become the last segment of a
// download address and a file in the download folder: not empty, no "/" or "\", no "..",
// no control characters. Otherwise the error text names the refused name (shortened).
std::expected<std::string, std::string> target_file_name(const TargetInfo& target);

}  // namespace vantrell::core::records
