#include "base/time/local.h"

#include <date/tz.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "base/time/format.h"

namespace vantrell {
namespace {

const date::time_zone* find_zone() {
  try {
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
      std::string_view name(tz);
      if (name.front() == ':') name.remove_prefix(1);
      try {
        return date::locate_zone(name);
      } catch (const std::exception&) {
        // Not a zone name: fall back to the system's zone.
      }
    }
    return date::current_zone();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Looked up once: the zone object holds the rules, which are applied at every call.
const date::time_zone* local_zone() {
  static const date::time_zone* zone = find_zone();
  return zone;
}

}  // namespace

FixedOffset local_offset_at(DateTime t) {
  const date::time_zone* zone = local_zone();
  if (zone == nullptr) return FixedOffset::utc();
  // The database covers the years that clocks meet; far instants take the edge's rules.
  constexpr int64_t kLow = -62'135'596'800;   // 0001-01-01
  constexpr int64_t kHigh = 253'402'300'799;  // 9999-12-31T23:59:59
  const int64_t secs = std::clamp(t.timestamp(), kLow, kHigh);
  try {
    const auto info = zone->get_info(date::sys_seconds(std::chrono::seconds(secs)));
    return FixedOffset::east(static_cast<int32_t>(info.offset.count())).value_or(FixedOffset());
  } catch (const std::exception&) {
    return FixedOffset::utc();
  }
}

CivilFields to_local_fields(DateTime t) {
  return t.fields_at(local_offset_at(t));
}

std::string format_local(DateTime t, std::string_view pattern) {
  return format_date_time(t, pattern, local_offset_at(t));
}

}  // namespace vantrell
