// Checks a report piece by piece: every '<' and '&' in it must begin markup
// that the report writes itself, so that bytes taken from the file can only
// ever show as text.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// The check is test equipment, not code under test: it stays out of the
// fuzzer's coverage and the sanitizers' instrumentation, so that it costs
// little next to the conversion it watches.
#if defined(__clang__)
#define QUORBEL_UNINSTRUMENTED __attribute__((no_sanitize("coverage", "address", "undefined")))
#else
#define QUORBEL_UNINSTRUMENTED
#endif

namespace quorbel::fuzz {

class MarkupCheck {
 public:
  // Takes the next piece of the report.
  void Take(std::string_view piece) {
    if (held_.empty()) {
      Scan(piece);
    } else {
      const std::string joined = std::move(held_) + std::string(piece);
      held_.clear();
      Scan(joined);
    }
  }

  // True if no '<' or '&' so far began anything but markup. The report may
  // end in the middle of markup, where a sink refused the rest.
  bool Safe() const {
    const std::string_view held = held_;
    for (std::size_t at = held.find_first_of("<&"); at != std::string_view::npos;
         at = held.find_first_of("<&", at + 1)) {
      if (!BeginsMarkup(held.data() + at, held.size() - at)) return false;
    }
    return safe_;
  }

 private:
  struct Markup {
    const char* text;
    std::size_t size;
  };
  static constexpr Markup kMarkup[] = {
      {"<a name='", 9}, {"<a href='", 9}, {"</a>", 4},   {"<b>", 3},  {"</b>", 4},
      {"</br>", 5},     {"<div>", 5},     {"</div>", 6}, {"<h3>", 4}, {"</h3>", 5},
      {"<span>", 6},    {"</span>", 7},   {"&amp;", 5},  {"&lt;", 4}, {"&gt;", 4}};
  static constexpr std::size_t kLongestMarkup = 9;

  // Whether `text` begins with markup, or with the start of markup when it
  // is shorter than that markup. Plain loops only: a call from here to
  // instrumented code would not be inlined.
  QUORBEL_UNINSTRUMENTED static bool BeginsMarkup(const char* text, std::size_t size) {
    for (const Markup& markup : kMarkup) {
      const std::size_t common = markup.size < size ? markup.size : size;
      std::size_t i = 0;
      while (i != common && text[i] == markup.text[i]) ++i;
      if (i == common) return true;
    }
    return false;
  }

  QUORBEL_UNINSTRUMENTED static const char* Find(const char* from, const char* end, char c) {
    const void* found = std::memchr(from, c, std::size_t(end - from));
    return found == nullptr ? end : static_cast<const char*>(found);
  }

  // Checks every '<' and '&' of `text` that is followed by enough of it;
  // holds back the rest for the next piece. The two characters are found
  // with memchr: the report is megabytes long.
  QUORBEL_UNINSTRUMENTED void Scan(std::string_view text) {
    const char* const end = text.data() + text.size();
    const char* nextLess = Find(text.data(), end, '<');
    const char* nextAmpersand = Find(text.data(), end, '&');
    for (;;) {
      const char* const at = nextLess < nextAmpersand ? nextLess : nextAmpersand;
      if (std::size_t(end - at) < kLongestMarkup) {
        held_.assign(at, end);
        return;
      }
      if (!BeginsMarkup(at, std::size_t(end - at))) safe_ = false;
      if (at == nextLess) {
        nextLess = Find(at + 1, end, '<');
      } else {
        nextAmpersand = Find(at + 1, end, '&');
      }
    }
  }

  std::string held_;
  bool safe_ = true;
};

}  // namespace quorbel::fuzz
