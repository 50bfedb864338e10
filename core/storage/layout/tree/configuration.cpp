#include "core/storage/layout/tree/configuration.h"

#include <bit>
#include <utility>

namespace vantrell::core::storage::layout::tree {

Split::Split() : a(std::make_unique<Configuration>()), b(std::make_unique<Configuration>()) {}

Split::Split(Axis axis_, float ratio_, Configuration a_, Configuration b_)
    : axis(axis_),
      ratio(ratio_),
      a(std::make_unique<Configuration>(std::move(a_))),
      b(std::make_unique<Configuration>(std::move(b_))) {}

Split::Split(const Split& other)
    : axis(other.axis),
      ratio(other.ratio),
      a(std::make_unique<Configuration>(other.a ? *other.a : Configuration())),
      b(std::make_unique<Configuration>(other.b ? *other.b : Configuration())) {}

Split::Split(Split&&) noexcept = default;

Split& Split::operator=(const Split& other) {
  if (this != &other) {
    Split copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Split& Split::operator=(Split&&) noexcept = default;
Split::~Split() = default;

bool operator==(const Split& x, const Split& y) {
  auto same = [](const std::unique_ptr<Configuration>& p, const std::unique_ptr<Configuration>& q) {
    if (!p || !q) return !p && !q;
    return *p == *q;
  };
  return x.axis == y.axis &&
         std::bit_cast<std::uint32_t>(x.ratio) == std::bit_cast<std::uint32_t>(y.ratio) &&
         same(x.a, y.a) && same(x.b, y.b);
}

Configuration Configuration::leaf(PaneContent content, std::optional<std::string> link) {
  return Configuration(PaneNode{Pane{std::move(content), std::move(link)}});
}

Configuration Configuration::split(Axis axis, float ratio, Configuration a, Configuration b) {
  return Configuration(Split(axis, ratio, std::move(a), std::move(b)));
}

const Pane* Configuration::pane() const {
  const auto* n = std::get_if<PaneNode>(this);
  return n ? &n->pane : nullptr;
}

const Split* Configuration::as_split() const {
  return std::get_if<Split>(this);
}

}  // namespace vantrell::core::storage::layout::tree
