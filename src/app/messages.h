// The exit status of a run, and what the tool says on the standard error
// stream when it ends; the wording of the run's own lines is in
// report/stop_messages.h and report/missing_bytes_warnings.h.
#pragma once

#include <string>

#include "report/conversion_result.h"

namespace quorbel {

// The exit statuses other than 0.
inline constexpr int kStatusUsage = -1;
inline constexpr int kStatusOpen = -2;
inline constexpr int kStatusIncomplete = -3;

// "Error: Could not make a temporary copy of 'PATH' in 'FOLDER': CAUSE.",
// and a line feed.
std::string TemporaryCopyMessage(const std::string& path, const std::string& folder,
                                 const std::string& cause);

// Says on the error stream what left the report of a finished run
// incomplete, if anything did, and returns the exit status: 0 or
// kStatusIncomplete. `closed` is false if the report's file could not be
// closed in full.
int EndOfRun(const ConversionResult& result, bool closed, const std::string& inputPath,
             const std::string& outputPath);

}  // namespace quorbel
