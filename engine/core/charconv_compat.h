#pragma once

// Floating-point std::from_chars and std::to_chars where the C++ library lacks them (the browser
// build's libc++ 13), on strtod and snprintf, which the browser's C library keeps in the C
// locale. Elsewhere this includes <charconv> and nothing more.
#include <charconv>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {
namespace charconv_compat {

// As from_chars in the general format: no leading space or plus sign, and no hex ("0x1" reads
// as the 0 alone), which strtod would accept.
template <class T, class Parse>
from_chars_result FromChars(const char* first, const char* last, T& value, Parse parse) {
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || std::isspace(static_cast<unsigned char>(*digits)) || *digits == '+') {
    return {first, errc::invalid_argument};
  }
  std::string text(first, last);  // strtod needs the end marked
  const std::size_t sign = static_cast<std::size_t>(digits - first);
  if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] | 0x20) == 'x') {
    text.resize(sign + 1);
  }
  char* end = nullptr;
  errno = 0;
  const T parsed = parse(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  // strtod says ERANGE for a subnormal result too, which from_chars reads; only a value that
  // ends up infinite or zero is out of range.
  if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) {
    return {stop, errc::result_out_of_range};
  }
  value = parsed;
  return {stop, errc{}};
}

}  // namespace charconv_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return charconv_compat::FromChars(first, last, value,
                                    [](const char* s, char** e) { return std::strtod(s, e); });
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return charconv_compat::FromChars(first, last, value,
                                    [](const char* s, char** e) { return std::strtof(s, e); });
}

// The shortest text that reads back as `value`, fixed or scientific, whichever is shorter
// (fixed on a tie), as to_chars writes it.
inline to_chars_result to_chars(char* first, char* last, float value) {
  char out[64];
  const double wide = static_cast<double>(value);
  if (!std::isfinite(value) || value == 0.0f) {
    std::snprintf(out, sizeof out, "%g", wide);
  } else {
    char sci[32];
    for (int precision = 0; precision < 9; ++precision) {
      std::snprintf(sci, sizeof sci, "%.*e", precision, wide);
      if (std::strtof(sci, nullptr) == value) break;
    }
    // sci is "[-]d[.ddd]e±XX": its digits and exponent lay out the fixed form.
    const bool negative = sci[0] == '-';
    const char* e = std::strchr(sci, 'e');
    std::string digits;
    for (const char* c = sci + (negative ? 1 : 0); c < e; ++c) {
      if (*c != '.') digits += *c;
    }
    const int exponent = std::atoi(e + 1);
    std::string fixed = negative ? "-" : "";
    if (exponent < 0) {
      fixed += "0.";
      fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
      fixed += digits;
    } else {
      const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        // A whole number: the same length, with its exact digits in place of padding zeros.
        char exact[48];
        std::snprintf(exact, sizeof exact, "%.0f", wide);
        fixed = exact;
      } else {
        fixed += digits.substr(0, whole) + "." + digits.substr(whole);
      }
    }
    std::snprintf(out, sizeof out, "%s", fixed.size() <= std::strlen(sci) ? fixed.c_str() : sci);
  }
  const std::size_t length = std::strlen(out);
  if (static_cast<std::size_t>(last - first) < length) return {last, errc::value_too_large};
  std::memcpy(first, out, length);
  return {first + length, errc{}};
}

}  // namespace std

#endif
