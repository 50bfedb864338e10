#pragma once
// The whole date-time layer in one include.
#include "base/time/clock.h"
#include "base/time/date.h"
#include "base/time/date_time.h"
#include "base/time/format.h"
#include "base/time/local.h"
#include "base/time/parse.h"
#include "base/time/time_delta.h"
