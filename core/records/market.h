#pragma once
// The market identifiers declare their serial forms beside their types; this header stays for
// the records that name them.
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/market/time_frame.h"
