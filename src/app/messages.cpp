#include "app/messages.h"

#include "app/platform.h"

namespace quorbel {

int EndOfRun(const ConversionResult& result, bool closed, const std::string& inputPath,
             const std::string& outputPath) {
  std::string text = StopMessages(result, inputPath);
  if (!result.written || !closed) text += "Error: Could not write file '" + outputPath + "'.\n";
  if (text.empty()) return 0;
  app::WriteError(text);
  return kStatusIncomplete;
}

}  // namespace quorbel
