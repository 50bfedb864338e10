#pragma once
// Readable, stable names for value-parameterised test cases: a case is named after a text of
// its own (an expected error, a format), never after the bytes of its parameter, so the test
// list is the same on every run.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vantrell::test {

// The letters and digits of `text` (every other run of characters one '_'), at most 48 of
// them, then '_' and the case's index, which keeps two cases with the same text apart.
inline std::string readable_param_name(std::string_view text, std::size_t index) {
  std::string out;
  for (char c : text) {
    if (out.size() >= 48) break;
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out += c;
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  if (!out.empty()) out += '_';
  return out + std::to_string(index);
}

// A quoted text with its line breaks escaped, for a parameter's printed form.
inline void print_quoted(std::string_view text, std::ostream* os) {
  *os << '"';
  for (char c : text) {
    if (c == '\n') {
      *os << "\\n";
    } else if (c == '"' || c == '\\') {
      *os << '\\' << c;
    } else {
      *os << c;
    }
  }
  *os << '"';
}

// The cases of this test program whose parameter prints as raw bytes ("8-byte object <...>"),
// which may hold addresses and so change from run to run.
inline std::vector<std::string> params_printed_as_bytes() {
  std::vector<std::string> out;
  const auto* unit = ::testing::UnitTest::GetInstance();
  for (int i = 0; i < unit->total_test_suite_count(); ++i) {
    const auto* suite = unit->GetTestSuite(i);
    for (int j = 0; j < suite->total_test_count(); ++j) {
      const auto* info = suite->GetTestInfo(j);
      const char* param = info->value_param();
      if (param != nullptr && std::string_view(param).find("-byte object <") != std::string::npos) {
        out.push_back(std::string(suite->name()) + "." + info->name());
      }
    }
  }
  return out;
}

}  // namespace vantrell::test
