#include <cstddef>

#include "sections/field_map_convert.h"
#include "web/page_conversion.h"

// Given by the page. The field map's next piece: whole 32-byte entries, in
// the format that report/field_map.h states. The page copies what it keeps.
extern "C" [[clang::import_module("page"), clang::import_name("field_map")]] void FieldMapPiece(
    const char* data, std::size_t size);

namespace quorbel {
namespace {

class FieldMapSink final : public Sink {
 public:
  bool Write(const char* data, std::size_t size) override {
    FieldMapPiece(data, size);
    return true;
  }
};

}  // namespace

ConversionResult ConvertForPage(Input& input, Sink& sink, Diagnostics* diagnostics) {
  FieldMapSink map;
  return ConvertWithFieldMap(input, sink, map, diagnostics);
}

}  // namespace quorbel
