// Times the tool on benchmark models and prints one table row per model:
//   bench_run TOOL BASELINE SCRATCH MODEL...
// Each MODEL is PATH (compared: the tool best of 5, the iostream baseline
// best of 3, copying the report with dd best of 5) or memory:PATH (the tool
// and dd best of 2, for sizes where the baseline takes too long). Peak RSS
// is that of the tool's child process.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Timing {
  double seconds = 1e300;  // the best run
  long peakResidentKiB = 0;
  bool ok = true;
};

// Runs the command with its output streams discarded.
Timing RunOnce(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return {elapsed.count(), usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// Each run writes `output` anew: the file is removed before it, so that no
// run pays for truncating the last one's.
Timing BestOf(int runs, const std::vector<std::string>& command, const fs::path& output) {
  Timing best;
  for (int i = 0; i != runs; ++i) {
    fs::remove(output);
    const Timing run = RunOnce(command);
    best.seconds = std::min(best.seconds, run.seconds);
    best.peakResidentKiB = std::max(best.peakResidentKiB, run.peakResidentKiB);
    best.ok = best.ok && run.ok;
  }
  return best;
}

bool SameBytes(const fs::path& a, const fs::path& b) {
  if (fs::file_size(a) != fs::file_size(b)) return false;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  std::vector<char> ba(1 << 20), bb(1 << 20);
  while (fa && fb) {
    fa.read(ba.data(), std::streamsize(ba.size()));
    fb.read(bb.data(), std::streamsize(bb.size()));
    if (fa.gcount() != fb.gcount() || !std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin()))
      return false;
  }
  return true;
}

constexpr double kMiB = 1024.0 * 1024.0;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fputs("Usage: bench_run TOOL BASELINE SCRATCH [memory:]FileM3...\n", stderr);
    return 1;
  }
  const std::string tool = fs::absolute(argv[1]).string();
  const std::string baseline = fs::absolute(argv[2]).string();
  const fs::path scratch = argv[3];
  fs::create_directories(scratch);
  const std::string report = (scratch / "report.html").string();
  const std::string copy = (scratch / "copy.html").string();
  const std::string baselineReport = (scratch / "baseline.html").string();

  std::printf("%-22s %9s %10s %8s %8s %9s %10s %10s %8s %7s\n", "model", "input MiB", "report MiB",
              "seconds", "MB/s", "peak RSS", "iostream s", "x iostream", "dd s", "x dd");
  bool allOk = true;
  for (int i = 4; i != argc; ++i) {
    std::string model = argv[i];
    const bool memoryOnly = model.starts_with("memory:");
    if (memoryOnly) model.erase(0, 7);
    const int runs = memoryOnly ? 2 : 5;
    const Timing ours = BestOf(runs, {tool, model, report}, report);
    const double reportBytes = double(fs::file_size(report));
    const Timing dd = BestOf(runs, {"dd", "if=" + report, "of=" + copy, "bs=1M"}, copy);
    std::string iostreamSeconds = "-", iostreamRatio = "-";
    bool same = true;
    if (!memoryOnly) {
      const Timing theirs = BestOf(3, {baseline, model, baselineReport}, baselineReport);
      same = theirs.ok && SameBytes(report, baselineReport);
      char text[32];
      std::snprintf(text, sizeof text, "%.3f", theirs.seconds);
      iostreamSeconds = text;
      std::snprintf(text, sizeof text, "%.1f%s", theirs.seconds / ours.seconds, same ? "" : "!");
      iostreamRatio = text;
      fs::remove(baselineReport);
    }
    std::printf("%-22s %9.1f %10.1f %8.3f %8.0f %5.1f MiB %10s %10s %8.3f %7.2f\n",
                fs::path(model).filename().c_str(), double(fs::file_size(model)) / kMiB,
                reportBytes / kMiB, ours.seconds, reportBytes / 1e6 / ours.seconds,
                double(ours.peakResidentKiB) / 1024, iostreamSeconds.c_str(), iostreamRatio.c_str(),
                dd.seconds, ours.seconds / dd.seconds);
    std::fflush(stdout);
    allOk = allOk && ours.ok && dd.ok && same;
    fs::remove(report);
    fs::remove(copy);
  }
  if (!allOk) std::puts("FAILED: a run failed, or the baseline's report differs (marked !)");
  return allOk ? 0 : 1;
}
