#pragma once
// Which order belongs to which spot OCO list, per account: learnt from the lists placed by this
// program and from the user-data stream's list-status events. Cancelling one leg of a list
// cancels the whole list.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchanges/binance_api/user_data.h"

namespace vantrell::core::exchanges::binance_api {

// One account's OCO lists: order id -> order list id. Thread-safe.
class OcoLists {
 public:
  void record(std::int64_t list_id, const std::vector<std::string>& order_ids);
  void forget_list(std::int64_t list_id);
  std::optional<std::int64_t> list_of(std::string_view order_id) const;
  // A list-status event: a list that is done ("ALL_DONE") is forgotten, any other status
  // records its legs.
  void apply(const user_data::OcoStatus& status);
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::int64_t, std::less<>> by_order_;
};

}  // namespace vantrell::core::exchanges::binance_api
