#pragma once
// Installs the book change alerts as the order book's after-change step, so that every applied
// message and account merge runs them under the book's lock. Called once at start-up.
namespace vantrell::core::alerts {

void install_book_change_alerts();

}  // namespace vantrell::core::alerts
