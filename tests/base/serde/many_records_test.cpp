// Fifty small records declared and round-tripped through both built-in engines: each adds
// only its accessor table to this file, so its build time stays small.
#include <gtest/gtest.h>

#include <boost/describe.hpp>

#include "base/serde/serde.h"

namespace many {

#define MANY_RECORD(N)                                                              \
  struct R##N {                                                                     \
    std::int32_t id = N;                                                            \
    std::string name = "r" #N;                                                      \
    std::optional<double> ratio;                                                    \
    std::vector<std::uint16_t> marks{N, N + 1};                                     \
    bool on = false;                                                                \
    friend bool operator==(const R##N&, const R##N&) = default;                     \
  };                                                                                \
  BOOST_DESCRIBE_STRUCT(R##N, (), (id, name, ratio, marks, on))                     \
  inline void serde_record(vantrell::serde::RecordBuilder<R##N>& r) {               \
    r.name("R" #N);                                                                 \
    r.field(&R##N::on).defaulted();                                                 \
  }

#define MANY_TEN(D) \
  MANY_RECORD(D##0) MANY_RECORD(D##1) MANY_RECORD(D##2) MANY_RECORD(D##3) MANY_RECORD(D##4) \
  MANY_RECORD(D##5) MANY_RECORD(D##6) MANY_RECORD(D##7) MANY_RECORD(D##8) MANY_RECORD(D##9)

MANY_TEN(1)
MANY_TEN(2)
MANY_TEN(3)
MANY_TEN(4)
MANY_TEN(5)

template <class T>
void round_trip() {
  T v;
  v.ratio = 0.25;
  auto j = vantrell::from_json<T>(vantrell::to_json(v));
  ASSERT_TRUE(j) << j.error().to_string();
  EXPECT_EQ(*j, v);
  auto m = vantrell::from_msgpack<T>(vantrell::to_msgpack(v));
  ASSERT_TRUE(m) << m.error().to_string();
  EXPECT_EQ(*m, v);
  EXPECT_EQ(vantrell::serde::type_desc<T>().expecting, "struct " + T{}.name.substr(0, 0) + "R" + std::to_string(T{}.id));
}

template <class... T>
void all() {
  (round_trip<T>(), ...);
}

#define MANY_LIST(D) R##D##0, R##D##1, R##D##2, R##D##3, R##D##4, R##D##5, R##D##6, R##D##7, R##D##8, R##D##9

TEST(SerdeManyRecords, FiftyRecordsRoundTrip) {
  all<MANY_LIST(1), MANY_LIST(2), MANY_LIST(3), MANY_LIST(4), MANY_LIST(5)>();
}

}  // namespace many
