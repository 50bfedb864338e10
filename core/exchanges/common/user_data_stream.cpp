#include "core/exchanges/common/user_data_stream.h"

#include "core/account/account_views.h"

namespace vantrell::core::exchanges::common {

void append_account_fill(AccountSnapshot& state, account::AccountFill fill) {
  if (state.fills.size() >= kUserDataTradesLimit) {
    state.fills.erase(state.fills.begin(),
                      state.fills.end() - static_cast<std::ptrdiff_t>(kUserDataTradesKeep));
  }
  state.fills.push_back(std::move(fill));
}

UserDataDriver::UserDataDriver(UserDataControl control, account::RegistryHandle registry,
                               std::string account_key)
    : control_(std::move(control)),
      registry_(std::move(registry)),
      account_key_(std::move(account_key)) {}

bool UserDataDriver::publish_initial(AccountSnapshot complete) {
  if (stopped()) return false;
  complete.fingerprints.reset();
  complete.fills_changed = complete.orders_changed = true;
  complete.positions_changed = complete.balances_changed = true;
  merge_into_books(complete);
  {
    auto guard = control_.slot->lock();
    if (stopped()) return false;
    guard.value() = std::move(complete);
    guard.set_status(stream::StreamStatus::Live);
  }
  control_.raise_updated();
  control_.raise_status_changed();
  return true;
}

void UserDataDriver::merge_into_books(const AccountSnapshot& state) {
  if (!registry_.registry) return;
  account::apply_account_update(*registry_.registry, state, account_key_);
}

void UserDataDriver::on_disconnected() {
  if (registry_.registry) account::reset_account_view(*registry_.registry, account_key_);
  control_.cells().mark_stale_and_notify();
}

}  // namespace vantrell::core::exchanges::common
