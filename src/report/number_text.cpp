#include "report/number_text.h"

namespace quorbel {

char* FloatText(char* out, float value) {
  return std::to_chars(out, out + kMaxNumberText, double(value),
                       std::chars_format::general, 6)
      .ptr;
}

}  // namespace quorbel
