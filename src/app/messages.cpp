/*
 * Words the failures of a run; TemporaryCopyMessage only builds its text, while EndOfRun also
 * writes it.
 */
#include "app/messages.h"

#include "app/platform.h"
#include "report/stop_messages.h"

namespace quorbel {

std::string TemporaryCopyMessage(const std::string& path, const std::string& folder,
                                 const std::string& cause) {
  return "Error: Could not make a temporary copy of '" + path + "' in '" + folder + "': " + cause +
         ".\n";
}

int EndOfRun(const ConversionResult& result, bool closed, const std::string& inputPath,
             const std::string& outputPath) {
  std::string text = StopMessages(result, inputPath);
  // Either failure, or both, adds this one line after any stop messages.
  if (!result.written || !closed) text += "Error: Could not write file '" + outputPath + "'.\n";
  // The text alone decides the status: a stop that StopMessages left unworded would return 0.
  if (text.empty()) return 0;
  app::WriteError(text);
  return kStatusIncomplete;
}

}  // namespace quorbel
