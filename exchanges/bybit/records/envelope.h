#pragma once
// Bybit's v5 reply envelope {retCode, retMsg, result} and its list page {list, nextPageCursor}.
// `result` reads as the endpoint's record when it can, else as any JSON value kept whole
// (ResponseResult's second case), which the request core turns into the Bybit error with the
// envelope's code and message: one unreadable entry fails the page, no partial list leaves.
//
//   auto page = from_json<Response<ResponseList<Ticker>>>(text);
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/serde/codecs/json_value.h"
#include "base/serde/json_value.h"
#include "base/serde/record.h"

namespace vantrell::exchanges::bybit::records {

template <class T>
struct ResponseResult : std::variant<T, JsonValue> {
  using std::variant<T, JsonValue>::variant;
};
// Endpoints whose reply content is not used read any result as Data: only retCode decides.
template <>
struct ResponseResult<JsonValue> : std::variant<JsonValue> {
  using std::variant<JsonValue>::variant;
};
template <class T>
void serde_record(serde::VariantBuilder<ResponseResult<T>>& v) {
  v.name("ResponseResult").untagged();
}

template <class T>
struct Response {
  std::uint32_t ret_code = 0;
  std::string ret_msg;
  ResponseResult<T> result;
  friend bool operator==(const Response&, const Response&) = default;
  BOOST_DESCRIBE_CLASS(Response, (), (ret_code, ret_msg, result), (), ())
};
template <class T>
void serde_record(serde::RecordBuilder<Response<T>>& r) {
  r.name("Response").rename_all(serde::RenameRule::Camel);
}

template <class T>
struct ResponseList {
  std::vector<T> list;
  std::optional<std::string> next_page_cursor;
  friend bool operator==(const ResponseList&, const ResponseList&) = default;
  BOOST_DESCRIBE_CLASS(ResponseList, (), (list, next_page_cursor), (), ())
};
template <class T>
void serde_record(serde::RecordBuilder<ResponseList<T>>& r) {
  r.name("ResponseList").rename_all(serde::RenameRule::Camel);
}

}  // namespace vantrell::exchanges::bybit::records
