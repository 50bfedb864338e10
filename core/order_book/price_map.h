#pragma once
// PriceMap: an ordered map from an exact decimal price to a value, laid out as a short list of
// sorted chunks (a two-level B-tree). The book sides and their grouped sums live in it.
//
// - Lookups are two binary searches (the chunk, then the slot inside it); a walk in price order
//   reads contiguous memory.
// - An insert or erase moves at most one chunk's tail, never the whole side, so a side of tens
//   of thousands of levels costs the same per change as a small one.
// - Chunks that empty out are kept for reuse and chunk storage keeps its capacity, so once a
//   book has reached its working size applying updates allocates nothing.
// - An exchange writes every price of a book with the same number of decimals, so the keys of
//   a map almost always share one scale and sign. While they do (and the key looked up has them
//   too), the searches compare the low 64 bits of the mantissas without branches; any other key
//   takes the exact decimal comparison.
// - locate() finds a key's place once; the value, an erase or an insert at that place reuse it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "base/decimal/decimal.h"

namespace vantrell::core::order_book {

template <class V>
class PriceMap {
 public:
  // Entries per chunk before it splits in two; adjacent chunks that together hold at most half
  // of it are merged back.
  static constexpr std::size_t kChunk = 96;

  PriceMap() = default;
  PriceMap(const PriceMap& other) { copy_from(other); }
  PriceMap& operator=(const PriceMap& other) {
    if (this != &other) {
      clear();
      copy_from(other);
    }
    return *this;
  }
  PriceMap(PriceMap&&) noexcept = default;
  PriceMap& operator=(PriceMap&&) noexcept = default;

  class const_iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = std::pair<Decimal, V>;
    using difference_type = std::ptrdiff_t;

    const_iterator() = default;
    const Decimal& key() const { return map_->chunks_[chunk_]->keys[index_]; }
    const V& value() const { return map_->chunks_[chunk_]->values[index_]; }

    const_iterator& operator++() {
      if (++index_ == map_->chunks_[chunk_]->keys.size()) {
        ++chunk_;
        index_ = 0;
      }
      return *this;
    }
    const_iterator& operator--() {
      if (index_ == 0) {
        --chunk_;
        index_ = map_->chunks_[chunk_]->keys.size() - 1;
      } else {
        --index_;
      }
      return *this;
    }
    const_iterator operator++(int) {
      auto copy = *this;
      ++*this;
      return copy;
    }
    const_iterator operator--(int) {
      auto copy = *this;
      --*this;
      return copy;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.chunk_ == b.chunk_ && a.index_ == b.index_;
    }

   private:
    friend class PriceMap;
    const_iterator(const PriceMap* map, std::size_t chunk, std::size_t index)
        : map_(map), chunk_(chunk), index_(index) {}
    const PriceMap* map_ = nullptr;
    std::size_t chunk_ = 0;
    std::size_t index_ = 0;
  };

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  const_iterator begin() const { return {this, 0, 0}; }
  const_iterator end() const { return {this, chunks_.size(), 0}; }

  // The lowest and highest keys; the map must not be empty.
  const Decimal& min_key() const { return chunks_.front()->keys.front(); }
  const Decimal& max_key() const { return chunks_.back()->keys.back(); }
  const V& min_value() const { return chunks_.front()->values.front(); }
  const V& max_value() const { return chunks_.back()->values.back(); }

  // Where a key is, or would be inserted: its chunk and slot, and whether it is there.
  struct Place {
    std::size_t chunk = 0;
    std::size_t index = 0;
    bool found = false;
  };
  Place locate(const Decimal& key) const {
    if (chunks_.empty()) return {};
    const bool fast = fast_for(key);
    const std::size_t c = fast ? chunk_for_fast(low(key)) : chunk_for(key);
    const auto& keys = chunks_[c]->keys;
    const std::size_t i = fast ? slot_lower_fast(keys, low(key)) : slot_lower(keys, key);
    return {c, i, i < keys.size() && (fast ? low(keys[i]) == low(key) : keys[i] == key)};
  }
  // The value at a found place.
  V& at(const Place& place) { return chunks_[place.chunk]->values[place.index]; }
  const V& at(const Place& place) const { return chunks_[place.chunk]->values[place.index]; }

  // The first entry whose key is not below / is above `key`.
  const_iterator lower_bound(const Decimal& key) const {
    if (chunks_.empty()) return end();
    const Place p = locate(key);
    if (p.index == chunks_[p.chunk]->keys.size()) return {this, p.chunk + 1, 0};
    return {this, p.chunk, p.index};
  }
  const_iterator upper_bound(const Decimal& key) const {
    auto it = lower_bound(key);
    if (it != end() && it.key() == key) ++it;
    return it;
  }

  const V* find(const Decimal& key) const {
    const Place p = locate(key);
    return p.found ? &at(p) : nullptr;
  }
  V* find(const Decimal& key) {
    return const_cast<V*>(static_cast<const PriceMap&>(*this).find(key));
  }
  bool contains(const Decimal& key) const { return find(key) != nullptr; }

  // Inserts `key` with a default value at the place locate() gave for it (not found, and no
  // change since). The pointer stays valid until the next insert or erase.
  V* insert_at(const Place& place, const Decimal& key) {
    if (chunks_.empty()) {
      chunks_.push_back(take_chunk());
      firsts_.push_back(key);
    }
    std::size_t c = place.chunk;
    std::size_t i = place.index;
    Chunk* ch = chunks_[c].get();
    ch->keys.insert(ch->keys.begin() + static_cast<std::ptrdiff_t>(i), key);
    ch->values.insert(ch->values.begin() + static_cast<std::ptrdiff_t>(i), V{});
    if (i == 0) firsts_[c] = key;
    note_insert(key);
    ++size_;
    if (ch->keys.size() > kChunk) {
      split(c);
      if (i >= ch->keys.size()) {
        i -= ch->keys.size();
        ++c;
        ch = chunks_[c].get();
      }
    }
    return &ch->values[i];
  }

  // The value at `key`, default-constructed and inserted when absent; `second` tells whether
  // it was inserted. The pointer stays valid until the next insert or erase.
  std::pair<V*, bool> try_emplace(const Decimal& key) {
    const Place p = locate(key);
    if (p.found) return {&at(p), false};
    return {insert_at(p, key), true};
  }

  // Inserts or replaces.
  void insert_or_assign(const Decimal& key, V value) { *try_emplace(key).first = std::move(value); }

  // Removes the entry at a found place.
  void erase_at(const Place& place) { erase_at(place.chunk, place.index); }

  // Removes the entry at `key`; false when there was none.
  bool erase(const Decimal& key) {
    const Place p = locate(key);
    if (!p.found) return false;
    erase_at(p.chunk, p.index);
    return true;
  }

  // Removes the lowest / highest entry; the map must not be empty.
  void erase_min() { erase_at(0, 0); }
  void erase_max() { erase_at(chunks_.size() - 1, chunks_.back()->keys.size() - 1); }

  void clear() {
    for (auto& ch : chunks_) {
      ch->keys.clear();
      ch->values.clear();
      spare_.push_back(std::move(ch));
    }
    chunks_.clear();
    firsts_.clear();
    size_ = 0;
    odd_keys_ = 0;
  }

  friend bool operator==(const PriceMap& a, const PriceMap& b) {
    if (a.size_ != b.size_) return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
      if (x.key() != y.key() || !(x.value() == y.value())) return false;
    }
    return true;
  }

 private:
  struct Chunk {
    std::vector<Decimal> keys;
    std::vector<V> values;
  };

  using u128 = Decimal::u128;

  static std::uint64_t low(const Decimal& d) {
    return static_cast<std::uint64_t>(d.unsigned_mantissa());
  }
  // The scale and sign of a key and its mantissa bits above 64.
  struct Shape {
    std::uint32_t scale = 0;
    std::uint32_t high = 0;
    bool negative = false;
    friend bool operator==(const Shape&, const Shape&) = default;
  };
  static Shape shape(const Decimal& d) {
    return {d.scale(), static_cast<std::uint32_t>(d.unsigned_mantissa() >> 64),
            d.is_sign_negative()};
  }
  // Whether every key, and `key`, compare by their low mantissa bits alone: one shared scale,
  // no sign, nothing above 64 bits.
  bool fast_for(const Decimal& key) const {
    return odd_keys_ == 0 && shape(key) == common_ && !common_.negative && common_.high == 0;
  }
  void note_insert(const Decimal& key) {
    if (size_ == 0) {
      common_ = shape(key);
      odd_keys_ = 0;
    } else if (!(shape(key) == common_)) {
      ++odd_keys_;
    }
  }
  void note_erase(const Decimal& key) {
    if (odd_keys_ > 0 && !(shape(key) == common_)) --odd_keys_;
  }

  // Branch-free searches over the low mantissa bits.
  static std::size_t slot_lower_fast(const std::vector<Decimal>& keys, std::uint64_t key) {
    std::size_t n = keys.size();
    if (n == 0) return 0;
    const Decimal* base = keys.data();
    while (n > 1) {
      const std::size_t half = n / 2;
      base = low(base[half - 1]) < key ? base + half : base;
      n -= half;
    }
    return static_cast<std::size_t>(base - keys.data()) + (low(*base) < key ? 1 : 0);
  }
  std::size_t chunk_for_fast(std::uint64_t key) const {
    // The number of chunks whose first key is not above `key`, less one.
    std::size_t n = firsts_.size();
    const Decimal* base = firsts_.data();
    while (n > 1) {
      const std::size_t half = n / 2;
      base = low(base[half - 1]) <= key ? base + half : base;
      n -= half;
    }
    const std::size_t upper =
        static_cast<std::size_t>(base - firsts_.data()) + (low(*base) <= key ? 1 : 0);
    return upper == 0 ? 0 : upper - 1;
  }

  static std::size_t slot_lower(const std::vector<Decimal>& keys, const Decimal& key) {
    std::size_t lo = 0, n = keys.size();
    while (n > 0) {
      const std::size_t half = n / 2;
      if (Decimal::compare(keys[lo + half], key) < 0) {
        lo += half + 1;
        n -= half + 1;
      } else {
        n = half;
      }
    }
    return lo;
  }

  // The chunk that holds, or would hold, `key`: the last one whose first key is not above it.
  std::size_t chunk_for(const Decimal& key) const {
    std::size_t lo = 0, n = firsts_.size();
    while (n > 0) {
      const std::size_t half = n / 2;
      if (Decimal::compare(firsts_[lo + half], key) <= 0) {
        lo += half + 1;
        n -= half + 1;
      } else {
        n = half;
      }
    }
    return lo == 0 ? 0 : lo - 1;
  }

  std::unique_ptr<Chunk> take_chunk() {
    if (!spare_.empty()) {
      auto ch = std::move(spare_.back());
      spare_.pop_back();
      return ch;
    }
    auto ch = std::make_unique<Chunk>();
    ch->keys.reserve(kChunk + 1);
    ch->values.reserve(kChunk + 1);
    return ch;
  }

  void split(std::size_t c) {
    auto fresh = take_chunk();
    Chunk& ch = *chunks_[c];
    const std::size_t keep = ch.keys.size() / 2;
    fresh->keys.assign(ch.keys.begin() + static_cast<std::ptrdiff_t>(keep), ch.keys.end());
    fresh->values.assign(
        std::make_move_iterator(ch.values.begin() + static_cast<std::ptrdiff_t>(keep)),
        std::make_move_iterator(ch.values.end()));
    ch.keys.resize(keep);
    ch.values.erase(ch.values.begin() + static_cast<std::ptrdiff_t>(keep), ch.values.end());
    firsts_.insert(firsts_.begin() + static_cast<std::ptrdiff_t>(c + 1), fresh->keys.front());
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c + 1), std::move(fresh));
  }

  void erase_at(std::size_t c, std::size_t i) {
    Chunk& ch = *chunks_[c];
    note_erase(ch.keys[i]);
    ch.keys.erase(ch.keys.begin() + static_cast<std::ptrdiff_t>(i));
    ch.values.erase(ch.values.begin() + static_cast<std::ptrdiff_t>(i));
    --size_;
    if (ch.keys.empty()) {
      spare_.push_back(std::move(chunks_[c]));
      chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
      firsts_.erase(firsts_.begin() + static_cast<std::ptrdiff_t>(c));
      return;
    }
    if (i == 0) firsts_[c] = ch.keys.front();
    // Fold a thin chunk into its next neighbour so lookups stay short.
    if (c + 1 < chunks_.size() && ch.keys.size() + chunks_[c + 1]->keys.size() <= kChunk / 2) {
      Chunk& next = *chunks_[c + 1];
      ch.keys.insert(ch.keys.end(), next.keys.begin(), next.keys.end());
      ch.values.insert(ch.values.end(), std::make_move_iterator(next.values.begin()),
                       std::make_move_iterator(next.values.end()));
      next.keys.clear();
      next.values.clear();
      spare_.push_back(std::move(chunks_[c + 1]));
      chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c + 1));
      firsts_.erase(firsts_.begin() + static_cast<std::ptrdiff_t>(c + 1));
    }
  }

  void copy_from(const PriceMap& other) {
    for (const auto& src : other.chunks_) {
      auto ch = take_chunk();
      ch->keys = src->keys;
      ch->values = src->values;
      ch->keys.reserve(kChunk + 1);
      ch->values.reserve(kChunk + 1);
      chunks_.push_back(std::move(ch));
    }
    firsts_ = other.firsts_;
    size_ = other.size_;
    common_ = other.common_;
    odd_keys_ = other.odd_keys_;
  }

  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<Decimal> firsts_;  // first key of each chunk
  std::vector<std::unique_ptr<Chunk>> spare_;
  std::size_t size_ = 0;
  Shape common_;               // the shape of the first key the empty map took
  std::size_t odd_keys_ = 0;   // keys of another shape
};

}  // namespace vantrell::core::order_book
