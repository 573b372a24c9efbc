// Writes a model whose bytes look like markup, to the path given: a file
// magic and tags made of '<', '&' and '>', a CHAR block holding a script
// element, and U8__ bytes '<', '>' and '&'. Its report must show all of it as
// text.
#include <cstdio>
#include <cstring>

#include "m3builder/m3_builder.h"
#include "m3builder/model_file.h"

namespace {

using quorbel::Reference;
using quorbel::builder::Bytes;
using quorbel::builder::M3Builder;

Bytes MakeHostileModel() {
  M3Builder model;
  const std::uint32_t script = model.AddText("<script>alert(1)</script>");
  model.AddBlock("U8__", 3, Bytes{'<', '>', '&'});
  model.AddBlock("<img", 1, Bytes(16, '<'));
  model.AddBlock("</a>", 2, Bytes(16, '>'));
  model.AddBlock("&lt;", 3, Bytes(16, '&'));
  model.AddBlock("<&>'", 4, Bytes(16, 0));
  model.SetRootModel(Reference{1, script});
  Bytes file = model.Build();
  const quorbel::Tag magic = quorbel::builder::TagNamed("<scr");
  std::memcpy(file.data(), &magic, sizeof magic);
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("Usage: make_hostile_model FileM3\n", stderr);
    return 1;
  }
  return quorbel::builder::WriteModelFile(argv[1], MakeHostileModel()) ? 0 : 1;
}
