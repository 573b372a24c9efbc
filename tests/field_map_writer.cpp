// The host's core built with the field map, run on one model: writes the
// report and the map, for the page's module to be held against.
//   field_map_writer FileM3 FileHTML FileMap
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sections/field_map_convert.h"
#include "string_sink.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "Usage: field_map_writer FileM3 FileHTML FileMap\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> model((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  quorbel::MemoryInput input(model);
  quorbel::testing::StringSink report;
  quorbel::testing::StringSink map;
  quorbel::ConvertWithFieldMap(input, report, map);
  std::ofstream(argv[2], std::ios::binary) << report.text;
  std::ofstream(argv[3], std::ios::binary) << map.text;
  return 0;
}
