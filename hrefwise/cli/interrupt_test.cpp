// hrefwise-cli on a terminal: the progress line on standard error, and Ctrl-C (SIGINT)
// stopping a scan as Esc does and a fix after the file being written. The program runs
// with standard error on a pseudo-terminal; the interrupt is sent once the progress line
// shows the work under way, and what was kept is checked against a full run.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "hrefwise/cli/plan.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::cli {
namespace {

struct TerminalRun {
  int status = -1;
  std::string out;       // standard output
  std::string terminal;  // what reached the terminal (standard error)
};

// Runs hrefwise-cli with `arguments`, standard error on a pseudo-terminal and standard
// output into `outFile`. `interruptWhen` is asked with the terminal text seen so far; the
// first time it answers true the program gets `signal` (SIGINT, as Ctrl-C sends it).
TerminalRun RunOnTerminal(const std::vector<std::string>& arguments, const std::string& outFile,
                          const std::function<bool(const std::string&)>& interruptWhen,
                          int signal = SIGINT) {
  TerminalRun run;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) {
    return run;
  }
  if (pid == 0) {
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    std::vector<char*> argv;
    std::string program = HREFWISE_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  bool interrupted = false;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) {
      break;  // EIO once the program has ended and closed the terminal
    }
    run.terminal.append(buffer, static_cast<std::size_t>(n));
    if (!interrupted && interruptWhen(run.terminal)) {
      interrupted = true;
      kill(pid, signal);
    }
  }
  close(master);
  int raw = 0;
  waitpid(pid, &raw, 0);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (FILE* file = std::fopen(outFile.c_str(), "rb")) {
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
      run.out.append(buffer, n);
    }
    std::fclose(file);
  }
  return run;
}

// The largest "files N of" that the progress line showed, or 0.
int FilesShown(const std::string& terminal) {
  int most = 0;
  for (std::size_t at = terminal.find("files "); at != std::string::npos;
       at = terminal.find("files ", at + 1)) {
    most = std::max(most, std::atoi(terminal.c_str() + at + 6));
  }
  return most;
}

// A site whose scan takes a good while: many pages of much text, with a few broken links.
class InterruptTest : public ::testing::Test {
 protected:
  static constexpr int kPages = 1200;
  void SetUp() override { WriteSite(); }
  // Writes every page afresh and removes what a fix left beside them.
  void WriteSite() {
    ASSERT_TRUE(shared::fs::RemoveTree(tree.Path("site")));
    std::string links;
    for (int k = 0; k < 1000; ++k) {
      links += "<p>Some <b>text</b> of the page, to be read<br>and passed over by the scan.\n";
      if (k % 200 == 0) {
        links += "<a href=\"gone" + std::to_string(k) + ".htm\">link</a>\n";
      }
    }
    for (int i = 0; i < kPages; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "site/p%04d.htm", i);
      ASSERT_TRUE(tree.Write(name, "<html><body>\n" + links + "</body></html>\n"));
    }
  }
  // A last page of much text with five links at its end, which a scan or a check is
  // still reading when the interrupt comes, however fast it went through the others.
  void WriteLargeLastPage() {
    std::string filler;
    for (int k = 0; k < 1000000; ++k) {
      filler += "<p>Some <b>text</b> of the page, to be read<br>and passed over by the scan.\n";
    }
    for (int k = 0; k < 5; ++k) {
      filler += "<a href=\"far" + std::to_string(k) + ".htm\">link</a>\n";
    }
    ASSERT_TRUE(tree.Write("site/zz-large.htm", "<html><body>\n" + filler + "</body></html>\n"));
  }
  // A fix over the site with `jobs` stopped by `signal` once it is under way.
  void CheckStoppedFix(int signal, const std::string& jobs);
  shared::fs::TempTree tree;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST_F(InterruptTest, ProgressLineAndCtrlCStopTheScanKeepingItsRecords) {
  const std::string site = tree.Path("site");
  WriteLargeLastPage();
  // Interrupted once a few files are done: "Stopped", exit 130, the records so far. Both
  // runs leave out the saved-from pass, so that the interrupt always falls into the pass
  // that makes records, and the two tables compare record for record; on one job, so that
  // the scan lasts long enough to be interrupted midway.
  const TerminalRun stopped = RunOnTerminal(
      {"scan", "--json", "--no-saved-from", "--jobs=1", site}, tree.Path("stopped.json"),
      [](const std::string& t) { return FilesShown(t) >= 3; });
  EXPECT_EQ(stopped.status, 130);
  // The line shows the files done of all from the first file on (how often it is
  // redrawn is the program's own affair).
  EXPECT_NE(stopped.terminal.find("\r\033[Kfiles 0 of 1201, step 1 of "), std::string::npos)
      << stopped.terminal;
  EXPECT_EQ(stopped.terminal.find(" of 0, step "), std::string::npos) << stopped.terminal;
  // The line is taken away again before the program ends.
  EXPECT_EQ(stopped.terminal.substr(stopped.terminal.size() - 4), "\r\033[K");

  const TerminalRun full =
      RunOnTerminal({"scan", "--json", "--no-saved-from", "--jobs=1", site}, tree.Path("full.json"),
                    [](const std::string&) { return false; });
  EXPECT_EQ(full.status, 1);
  std::string error;
  const std::optional<Plan> part = ReadPlan(stopped.out, error);
  ASSERT_TRUE(part.has_value()) << error;
  const std::optional<Plan> whole = ReadPlan(full.out, error);
  ASSERT_TRUE(whole.has_value()) << error;
  EXPECT_EQ(part->status, "Stopped");
  EXPECT_EQ(whole->status, "Done (6005 change(s) in 1201 file(s))");
  // What the stopped scan kept is the start of the full scan's table, record for record.
  const auto& kept = part->table.records();
  const auto& all = whole->table.records();
  ASSERT_GT(kept.size(), 0u);
  ASSERT_LT(kept.size(), all.size());
  EXPECT_EQ(kept.size() % 5, 0u) << "every page has five records: only whole files are kept";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    ASSERT_EQ(kept[i].fileIndex, all[i].fileIndex) << i;
    ASSERT_EQ(kept[i].valuePos, all[i].valuePos) << i;
    ASSERT_EQ(kept[i].foundText(), all[i].foundText()) << i;
  }

  // Quiet, or standard error not a terminal: no progress line.
  const TerminalRun quiet =
      RunOnTerminal({"scan", "--quiet", "--no-saved-from", site + "/p0000.htm"},
                    tree.Path("quiet.txt"), [](const std::string&) { return false; });
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.terminal, "");
}

TEST_F(InterruptTest, CtrlCStopsACheckWithTheFindingsOfTheFilesDone) {
  WriteLargeLastPage();
  const TerminalRun stopped = RunOnTerminal(
      {"check", "--no-saved-from", "--jobs=1", tree.Path("site")}, tree.Path("check.txt"),
      [](const std::string& t) { return FilesShown(t) >= 3; });
  EXPECT_EQ(stopped.status, 130);
  const std::vector<std::string> lines = Lines(stopped.out);
  ASSERT_FALSE(lines.empty());
  const std::size_t findings = lines.size() - 1;  // then the summary
  EXPECT_GT(findings, 0u);
  EXPECT_LT(findings, 6005u);  // the large last page is never done
  EXPECT_EQ(findings % 5, 0u) << "every page has five broken links: only whole files count";
  EXPECT_EQ(lines.back(), std::to_string(findings) + " broken, 0 case, 0 anchor, 0 outside in " +
                              std::to_string(findings / 5) + " file(s); " +
                              std::to_string(findings) + " links checked");
}

TEST_F(InterruptTest, CtrlCTermAndHangUpStopFixAfterTheFileBeingWritten) {
  for (const char* jobs : {"--jobs=1", "--jobs=0"}) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(::testing::Message() << "signal " << signal << " " << jobs);
      WriteSite();
      CheckStoppedFix(signal, jobs);
    }
  }
}

void InterruptTest::CheckStoppedFix(int signal, const std::string& jobs) {
  const std::string site = tree.Path("site");
  const TerminalRun plan =
      RunOnTerminal({"scan", "--json", "--quiet", site}, tree.Path("plan.json"),
                    [](const std::string&) { return false; });
  ASSERT_EQ(plan.status, 1);
  const std::string original = tree.Read("site/p0000.htm").value_or("");

  const TerminalRun fix = RunOnTerminal(
      {"fix", "--text-links=empty", jobs, "--plan=" + tree.Path("plan.json"), site},
      tree.Path("fix.txt"), [](const std::string& t) { return FilesShown(t) >= 1; }, signal);
  EXPECT_EQ(fix.status, 130);
  const std::vector<std::string> lines = Lines(fix.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Stopped");
  std::set<std::string> logged;
  for (const std::string& line : lines) {
    if (line.starts_with("Processing \"")) {
      logged.insert(line.substr(12, line.find('"', 12) - 12));
    }
  }
  // Each file is either rewritten whole with its backup beside it, or untouched, and the
  // rewritten ones are exactly those the log names (with one job, the first of the list);
  // no temporary file is left.
  int rewritten = 0;
  bool untouchedSeen = false;
  for (int i = 0; i < kPages; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "site/p%04d.htm", i);
    const bool backedUp = tree.Exists(std::string(name) + ".bak");
    EXPECT_EQ(backedUp, logged.count(tree.Path(name)) == 1) << name;
    if (backedUp) {
      if (jobs == "--jobs=1") {
        EXPECT_FALSE(untouchedSeen) << name;
      }
      EXPECT_TRUE(tree.Read(std::string(name) + ".bak") == original) << name;
      EXPECT_FALSE(tree.Read(name).value_or(original) == original) << name;
      ++rewritten;
    } else {
      untouchedSeen = true;
      EXPECT_TRUE(tree.Read(name) == original) << name;
    }
  }
  EXPECT_GT(rewritten, 0);
  EXPECT_LT(rewritten, kPages);
  EXPECT_EQ(static_cast<int>(logged.size()), rewritten);
  int entries = 0;
  if (DIR* folder = opendir(site.c_str())) {
    while (const dirent* entry = readdir(folder)) {
      entries += entry->d_name[0] != '.' ? 1 : 0;
      EXPECT_EQ(std::string(entry->d_name).find(".tmp"), std::string::npos) << entry->d_name;
    }
    closedir(folder);
  }
  EXPECT_EQ(entries, kPages + rewritten);
}

}  // namespace
}  // namespace hrefwise::cli
