// Checks a report piece by piece: every '<' and '&' in it must begin markup
// that the report writes itself, so that bytes taken from the file can only
// ever show as text.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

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
      if (!BeginsMarkup(held.substr(at))) return false;
    }
    return safe_;
  }

 private:
  static constexpr std::array<std::string_view, 15> kMarkup = {
      "<a name='", "<a href='", "</a>",   "<b>",     "</b>",  "</br>", "<div>", "</div>",
      "<h3>",      "</h3>",     "<span>", "</span>", "&amp;", "&lt;",  "&gt;"};
  static constexpr std::size_t kLongestMarkup = 9;

  // Whether `text` begins with markup, or with the start of markup when it
  // is shorter than that markup.
  static bool BeginsMarkup(std::string_view text) {
    return std::any_of(kMarkup.begin(), kMarkup.end(), [text](std::string_view markup) {
      const std::size_t common = std::min(markup.size(), text.size());
      return text.substr(0, common) == markup.substr(0, common);
    });
  }

  // Checks every '<' and '&' of `text` that is followed by enough of it;
  // holds back the rest for the next piece.
  void Scan(std::string_view text) {
    for (std::size_t at = text.find_first_of("<&"); at != std::string_view::npos;
         at = text.find_first_of("<&", at + 1)) {
      const std::string_view rest = text.substr(at);
      if (rest.size() < kLongestMarkup) {
        held_ = rest;
        return;
      }
      if (!BeginsMarkup(rest)) safe_ = false;
    }
  }

  std::string held_;
  bool safe_ = true;
};

}  // namespace quorbel::fuzz
