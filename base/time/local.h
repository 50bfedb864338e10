#pragma once
// The machine's local time zone. The time-zone database stays inside local.cpp.
#include <string>
#include <string_view>

#include "base/time/date_time.h"

namespace vantrell {

// The offset of the machine's time zone at instant `t`: the zone named by the TZ variable
// when it names a known zone, else the system's zone; UTC when neither can be read.
FixedOffset local_offset_at(DateTime t);
// The fields a local clock shows for `t`.
CivilFields to_local_fields(DateTime t);
// format_date_time at the local offset of `t`.
std::string format_local(DateTime t, std::string_view pattern);

}  // namespace vantrell
